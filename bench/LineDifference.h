#pragma once

#include <QString>

// How many lines a write took out of a text and put in: the lines outside the longest
// common subsequence of the two texts' lines. One changed line counts as one out, one in.
struct LineDifference
{
    qsizetype removed = 0;
    qsizetype added = 0;

    static LineDifference between(const QString &before, const QString &after);
};
