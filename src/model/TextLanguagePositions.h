#pragma once

#include <QHash>
#include <QList>

class Language;
class Token;

// Where each text of a key stands among its file's languages. Keys read from the files
// list their texts in one order, so the positions of the last order seen are kept and
// reused while the next key's languages are the same, pointer for pointer.
class TextLanguagePositions
{
public:
    explicit TextLanguagePositions(const QList<Language *> &fileLanguages);

    // For each of the token's texts, the position of its language among the file's,
    // -1 for a language the file does not have.
    const QList<qsizetype> &positionsOf(const Token *token);
    // Whether the texts of the last positionsOf() are in each of the file's languages once.
    bool lastCoversEachLanguageOnce() const { return m_lastCoversEachOnce; }

private:
    QHash<const Language *, qsizetype> m_positionOfLanguage;
    QList<const Language *> m_lastLanguages;
    QList<qsizetype> m_lastPositions;
    bool m_lastCoversEachOnce = false;
};
