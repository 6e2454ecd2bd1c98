#pragma once

#include <QList>
#include <QStringView>

// A range [start, end) of a .strings text in UTF-16 units; absent when start < 0.
struct StringsSpan
{
    qsizetype start = -1;
    qsizetype end = -1;

    bool isAbsent() const { return start < 0; }
    QStringView in(QStringView text) const { return text.sliced(start, end - start); }
};

// A block ("/* */") or line ("//") comment; the span holds its markers.
struct StringsComment
{
    StringsSpan span;
    bool block = true;

    // The text between the markers, untrimmed.
    QStringView content(QStringView text) const
    {
        return text.sliced(span.start + 2, span.end - span.start - (block ? 4 : 2));
    }
};

// One statement of a .strings text ("key" = "value"; or "key";) with the comments that
// belong to it: those since the statement before and those inside it.
struct StringsStatement
{
    QList<StringsComment> comments; // before the key
    QList<StringsComment> innerComments; // between the key and the semicolon
    StringsSpan key;
    StringsSpan equals; // absent, with the value, for a key that stands alone
    StringsSpan value;
    StringsSpan semicolon;

    qsizetype start() const { return comments.isEmpty() ? key.start : comments.first().span.start; }
    qsizetype end() const { return semicolon.end; }
};
