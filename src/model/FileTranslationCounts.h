#pragma once

#include <QHash>
#include <QList>
#include <QSet>

#include "model/TextLanguagePositions.h"

#include <memory>
#include <vector>

class File;
class Language;
class Token;

// For one file, how many of its keys have a non-empty text in each of its languages.
// It remembers which key counted in which language, so that a change of a few keys
// adjusts the counts without reading the other keys again.
class FileTranslationCounts
{
public:
    // Counts every key of the file (nullptr: nothing).
    void count(const File *file);
    const File *file() const { return m_file; }
    // The counted file's languages, in its order.
    const QList<Language *> &languages() const { return m_languages; }
    int countForLanguage(qsizetype languagePosition) const { return m_counts[languagePosition]; }
    qsizetype tokenCount() const { return m_positionOfToken.size(); }

    // Reads the keys again; false when one of them was not counted or the file's keys
    // or languages changed otherwise, and count() must run again.
    bool adjust(const QSet<const Token *> &tokens);

private:
    void countToken(const Token *token, qsizetype position);

    const File *m_file = nullptr;
    QList<Language *> m_languages;
    QList<int> m_counts;
    std::unique_ptr<TextLanguagePositions> m_textLanguages;
    QHash<const Token *, qsizetype> m_positionOfToken;
    // For each key, a flag per language: whether it counted there.
    std::vector<char> m_counted;
};
