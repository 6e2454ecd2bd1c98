/*
 * Maps each of a file's languages to its position once, then gives a key the position of each of
 * its texts' languages. The answer for the last language list is kept and returned again while the
 * next key's list is equal. Each computation also records whether that list names every file
 * language exactly once.
 */
#include "model/TextLanguagePositions.h"

#include "model/Token.h"

#include <vector>

TextLanguagePositions::TextLanguagePositions(const QList<Language *> &fileLanguages)
{
    m_positionOfLanguage.reserve(fileLanguages.size());
    for (qsizetype position = 0; position < fileLanguages.size(); ++position)
        m_positionOfLanguage.insert(fileLanguages[position], position);
}

const QList<qsizetype> &TextLanguagePositions::positionsOf(const Token *token)
{
    const QList<const Language *> &languages = token->localizedStringLanguages();
    // An empty list is always worked out again, so the first call with one still sets
    // m_lastCoversEachOnce.
    if (languages == m_lastLanguages && !m_lastLanguages.isEmpty())
        return m_lastPositions;
    m_lastLanguages = languages;
    m_lastPositions.resize(languages.size());
    std::vector<bool> seen(size_t(m_positionOfLanguage.size()), false);
    qsizetype covered = 0;
    bool repeated = false;
    for (qsizetype text = 0; text < languages.size(); ++text) {
        const qsizetype position = m_positionOfLanguage.value(languages[text], -1);
        m_lastPositions[text] = position;
        if (position < 0)
            continue;
        repeated = repeated || seen[size_t(position)];
        covered += seen[size_t(position)] ? 0 : 1;
        seen[size_t(position)] = true;
    }
    // Example with file languages {en, de}: texts [en, de] give covered 2 and true; [en, en] give
    // repeated and false; [en, fr] give fr -1, covered 1 and false.
    m_lastCoversEachOnce = !repeated && covered == m_positionOfLanguage.size();
    return m_lastPositions;
}
