/*
 * Pairs the on-disk entries of one language with the store's tokens by name and position, and
 * reports where they differ. KeysByName sorts each name's tokens once and caches them, so both
 * passes of between() share one order. The first pass walks the file and counts each name's
 * entries. The second pass uses those counts to find tokens with text that no entry reaches.
 */
#include "formats/StringsFileDifferences.h"

#include "formats/FileEditTracker.h"
#include "model/File.h"
#include "model/Token.h"

#include <QHash>

#include <algorithm>

namespace {

// The keys of one name in the order the file's entries of that name land on them.
class KeysByName
{
public:
    KeysByName(const File *file, const Language *language) : m_file(file), m_language(language) { }

    const QList<Token *> &withName(const QString &name)
    {
        auto keys = m_keys.find(name);
        if (keys == m_keys.end())
            keys = m_keys.insert(name, sorted(m_file->tokensWithName(name)));
        return *keys;
    }

private:
    QList<Token *> sorted(QList<Token *> tokens) const
    {
        if (tokens.size() > 1) {
            // Tokens with text in the language come first, then by index, so file entries land on
            // translated keys before untranslated ones.
            std::sort(tokens.begin(), tokens.end(), [this](const Token *a, const Token *b) {
                const bool aHasText = a->localizedStringForLanguage(m_language);
                const bool bHasText = b->localizedStringForLanguage(m_language);
                return aHasText != bHasText ? aHasText : a->index() < b->index();
            });
        }
        return tokens;
    }

    const File *m_file;
    const Language *m_language;
    QHash<QString, QList<Token *>> m_keys;
};

} // namespace

QList<StringsEntryOnDisk> StringsFileDifferences::between(
    const File *file, const Language *language, const QList<StringsEntry> &onDisk)
{
    KeysByName keys(file, language);
    // How many entries of each name the file holds.
    QHash<QString, qsizetype> held;
    QList<StringsEntryOnDisk> differences;
    for (const StringsEntry &entry : onDisk) {
        const QList<Token *> &named = keys.withName(entry.key);
        // The n-th entry of a key on disk has occurrence n-1, counted over the file's order.
        const qsizetype occurrence = held[entry.key]++;
        // Surplus entries get a null token and their rank among the unmatched ones: with two keys
        // named x, the third x on disk gives 2 - 2 = 0.
        if (occurrence >= named.size())
            differences.append({ {}, entry, occurrence - named.size() });
        else if (const Token *token = named[occurrence]; FileEditTracker::entryOf(token, language) != entry)
            differences.append({ token->objectID(), entry });
    }
    // A token with text whose rank in its name's order is at or past the number of entries of that
    // name is no longer in the file: with two translated x keys and one x entry, the second key is
    // reported as missing.
    for (const Token *token : file->tokens()) {
        if (token->localizedStringForLanguage(language)
            && keys.withName(token->name()).indexOf(token) >= held.value(token->name()))
            differences.append({ token->objectID(), std::nullopt });
    }
    return differences;
}
