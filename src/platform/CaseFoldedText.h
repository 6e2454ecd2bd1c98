#pragma once

#include <QStringView>

#include <string>

// Texts case-folded one code point at a time (as QString's case-insensitive search
// compares them) and encoded in UTF-8, so that a case-insensitive search becomes a
// plain byte search: the folded term occurs in the folded text exactly where the term
// occurs in the text, ignoring case. A lone surrogate keeps its own three bytes, so it
// matches nothing but itself. Safe on any thread.
class CaseFoldedText
{
public:
    // Never part of an encoded text: it separates texts that no match may span.
    static constexpr char Separator = char(0xFF);

    // The most bytes a text of that many UTF-16 units folds to: three per unit (a pair
    // of surrogates takes four).
    static constexpr qsizetype maximumSize(qsizetype units) { return 3 * units; }
    // Writes the folded text to out, which has room for maximumSize(text.size()) bytes,
    // and returns the end of what it wrote. Runs of ASCII fold without the Unicode tables.
    static char *fold(QStringView text, char *out);

    static std::string folded(QStringView text);
};
