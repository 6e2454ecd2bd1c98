#pragma once

#include <QStringList>

#include <cstdio>

// Prints, to the fuzzer's log, each item that the editor held and the saved file did not
// read back, and each one the other way round, as often as one side holds it more.
inline void printReadBackDifference(const QStringList &expected, const QStringList &reread)
{
    QStringList edited = expected;
    QStringList back = reread;
    edited.sort();
    back.sort();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < edited.size() || j < back.size()) {
        if (j == back.size() || (i < edited.size() && edited[i] < back[j])) {
            std::fprintf(stderr, "edited, not read back: %s\n", qPrintable(edited[i++]));
        } else if (i == edited.size() || back[j] < edited[i]) {
            std::fprintf(stderr, "read back, not edited: %s\n", qPrintable(back[j++]));
        } else {
            ++i;
            ++j;
        }
    }
}
