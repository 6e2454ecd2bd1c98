/*
 * Counts each token of the files as translated when it has a non-empty text whose language is the
 * given one (compared by pointer), and as missing otherwise, so the two counts sum to the number
 * of tokens.
 */
#include "model/TokenStats.h"

#include "model/File.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include <algorithm>

namespace {
bool hasTextInLanguage(const Token *token, const Language *language)
{
    const QList<LocalizedString *> &texts = token->localizedStrings();
    return std::any_of(texts.cbegin(), texts.cend(), [language](const LocalizedString *text) {
        return text->language() == language && !text->localizedString().isEmpty();
    });
}
} // namespace

TokenStats TokenStats::countTokens(const QList<File *> &files, const Language *language)
{
    TokenStats stats;
    for (const File *file : files) {
        const QList<Token *> &tokens = file->tokens();
        const auto translated = std::count_if(tokens.cbegin(), tokens.cend(),
            [language](const Token *token) { return hasTextInLanguage(token, language); });
        stats.translatedCount += translated;
        // Example: a file of 10 tokens with 7 translated adds 7 to translatedCount and 3 to
        // missingCount.
        stats.missingCount += tokens.size() - translated;
    }
    return stats;
}
