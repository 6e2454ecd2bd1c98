/*
 * Counts, for each language of one file, how many of its tokens have a non-empty text, and keeps
 * one flag per token and language that records whether the token counted there. count() rebuilds
 * everything from the file's tokens and remembers each token's position. adjust() re-reads only
 * the given tokens through countToken(), which subtracts the old flag and adds the new one.
 * adjust() depends on the positions and languages that count() captured, so count() must run first
 * and again whenever those change.
 */
#include "model/FileTranslationCounts.h"

#include "model/File.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include <QVarLengthArray>

#include <algorithm>

void FileTranslationCounts::count(const File *file)
{
    m_file = file;
    m_languages = file ? file->languages() : QList<Language *>();
    m_textLanguages = std::make_unique<TextLanguagePositions>(m_languages);
    // fill() with a size resizes as well, so there is one zero per language, and none when there
    // is no file.
    m_counts.fill(0, m_languages.size());
    m_positionOfToken.clear();
    if (!file) {
        m_counted.clear();
        return;
    }
    const QList<Token *> &tokens = file->tokens();
    // Flags are stored token by token: with 3 languages, the token at position 2 uses flags 6, 7
    // and 8.
    m_counted.assign(size_t(tokens.size() * m_languages.size()), char(0));
    m_positionOfToken.reserve(tokens.size());
    for (qsizetype position = 0; position < tokens.size(); ++position) {
        m_positionOfToken.insert(tokens[position], position);
        countToken(tokens[position], position);
    }
}

bool FileTranslationCounts::adjust(const QSet<const Token *> &tokens)
{
    // A different language list or token count makes the stored positions and flags stale, so the
    // caller must run count() instead.
    if (!m_file || m_file->languages() != m_languages || m_file->tokens().size() != m_positionOfToken.size())
        return false;
    for (const Token *token : tokens) {
        const auto found = m_positionOfToken.constFind(token);
        if (found == m_positionOfToken.cend()) {
            // A token of this file that has no stored position was added since count(), so the
            // totals cannot be patched; tokens of other files are skipped.
            if (token->file() == m_file)
                return false;
            continue;
        }
        // The token was counted here but now reports another file.
        if (token->file() != m_file)
            return false;
        countToken(token, *found);
    }
    return true;
}

void FileTranslationCounts::countToken(const Token *token, qsizetype position)
{
    char *counted = m_counted.data() + position * m_languages.size();
    const QList<qsizetype> &positions = m_textLanguages->positionsOf(token);
    // A language counts by its first text, as localizedStringForLanguage() finds it.
    QVarLengthArray<char, 128> filled(m_languages.size(), char(-1));
    // When the token has no empty text and the position table reports
    // lastCoversEachLanguageOnce(), every language is counted as filled without reading the texts.
    if (token->emptyLocalizedStringCount() == 0 && m_textLanguages->lastCoversEachLanguageOnce()) {
        std::fill(filled.begin(), filled.end(), char(1));
    } else {
        const QList<LocalizedString *> &strings = token->localizedStrings();
        for (qsizetype text = 0; text < positions.size(); ++text) {
            const qsizetype language = positions[text];
            // A value of -1 means the language is not set yet, so only its first text decides; a
            // negative position is a text that maps to none of the file's languages.
            if (language >= 0 && filled[language] < 0)
                filled[language] = char(!strings[text]->localizedString().isEmpty());
        }
    }
    for (qsizetype language = 0; language < m_languages.size(); ++language) {
        const char now = filled[language] > 0 ? 1 : 0;
        // Only the difference is applied. For example, a flag of 1 that becomes 0 lowers the count
        // by 1. Re-counting an unchanged token adds 0, so repeated adjust() calls are harmless.
        m_counts[language] += int(now) - int(counted[language]);
        counted[language] = now;
    }
}
