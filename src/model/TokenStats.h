#pragma once

#include <QList>
#include <QtGlobal>

class File;
class Language;

// How many keys of a set of files have a text in one language and how many lack one;
// handed from the export page to the translation-service pages and their order report.
struct TokenStats
{
    // Keys without a non-empty text in the language.
    qint64 missingCount = 0;
    // Keys with at least one non-empty text in the language.
    qint64 translatedCount = 0;

    qint64 totalCount() const { return missingCount + translatedCount; }

    static TokenStats countTokens(const QList<File *> &files, const Language *language);

    friend bool operator==(const TokenStats &, const TokenStats &) = default;
};
