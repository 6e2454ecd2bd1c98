#pragma once

#include <QStringView>

#include <string>

// Texts case-folded one code point at a time (as QString's case-insensitive search
// compares them) and encoded in UTF-8, so that a case-insensitive search becomes a
// plain byte search: the folded term occurs in the folded text exactly where the term
// occurs in the text, ignoring case. A lone surrogate keeps its own three bytes, so it
// matches nothing but itself.
class CaseFoldedText
{
public:
    // Never part of an encoded text: it separates texts that no match may span.
    static constexpr char Separator = char(0xFF);

    static void append(std::string &folded, QStringView text);
    static std::string folded(QStringView text);
};
