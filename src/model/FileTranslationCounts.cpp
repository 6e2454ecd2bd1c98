#include "model/FileTranslationCounts.h"

#include "model/File.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include <algorithm>

void FileTranslationCounts::count(const File *file)
{
    m_file = file;
    m_languages = file ? file->languages() : QList<Language *>();
    m_counts.fill(0, m_languages.size());
    m_positionOfToken.clear();
    if (!file) {
        m_counted.clear();
        return;
    }
    const QList<Token *> &tokens = file->tokens();
    m_counted.assign(size_t(tokens.size() * m_languages.size()), char(0));
    m_positionOfToken.reserve(tokens.size());
    for (qsizetype position = 0; position < tokens.size(); ++position) {
        m_positionOfToken.insert(tokens[position], position);
        countToken(tokens[position], position);
    }
}

bool FileTranslationCounts::adjust(const QSet<const Token *> &tokens)
{
    if (!m_file || m_file->languages() != m_languages || m_file->tokens().size() != m_positionOfToken.size())
        return false;
    for (const Token *token : tokens) {
        const auto found = m_positionOfToken.constFind(token);
        if (found == m_positionOfToken.cend()) {
            if (token->file() == m_file)
                return false;
            continue;
        }
        if (token->file() != m_file)
            return false;
        countToken(token, *found);
    }
    return true;
}

void FileTranslationCounts::countToken(const Token *token, qsizetype position)
{
    char *counted = m_counted.data() + position * m_languages.size();
    // Texts read from the files come in the order of the file's languages: then every
    // language counts without a look-up.
    const QList<const Language *> &textLanguages = token->localizedStringLanguages();
    const bool allFilled = token->emptyLocalizedStringCount() == 0
        && std::equal(m_languages.cbegin(), m_languages.cend(), textLanguages.cbegin(), textLanguages.cend());
    for (qsizetype language = 0; language < m_languages.size(); ++language) {
        bool filled = allFilled;
        if (!allFilled) {
            const LocalizedString *string = token->localizedStringForLanguage(m_languages[language]);
            filled = string && !string->localizedString().isEmpty();
        }
        m_counts[language] += int(filled) - int(counted[language]);
        counted[language] = char(filled);
    }
}
