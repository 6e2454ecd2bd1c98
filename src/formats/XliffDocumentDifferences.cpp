/*
 * Compares a parsed XLIFF document with the object context and lists, per file and language, the
 * entries on disk that differ from the store. DocumentKeys matches each unit by its id and
 * occurrence to an existing token, or else to a numbered new key. Units from several file elements
 * that reach the same key merge their texts. addDifferences then compares each key's texts and
 * comment with the token's current entries. Tokens that no unit reaches are listed with no entry
 * in each language where they have text.
 */
#include "formats/XliffDocumentDifferences.h"

#include "formats/FileEditTracker.h"
#include "formats/XliffFileReader.h"
#include "formats/XliffUnitPairing.h"
#include "model/File.h"
#include "model/Token.h"

#include <QHash>

namespace {

// A key as the document holds it.
struct KeyOnDisk
{
    File *file = nullptr;
    // None for a key the store lacks: the newKey-th of its name.
    Token *token = nullptr;
    // The index among the new keys of this name in the file, counted from zero.
    qsizetype newKey = 0;
    QString name;
    QString comment;
    // A key has a text in few languages: a list beats a hash.
    QList<std::pair<const Language *, QString>> texts;

    const QString *textIn(const Language *language) const
    {
        // A linear search, returning null when the key has no text in the language.
        for (const auto &[each, text] : texts) {
            if (each == language)
                return &text;
        }
        return nullptr;
    }
};

// The keys of a document, read as the reader reads them into a store that has them.
class DocumentKeys
{
public:
    explicit DocumentKeys(ManagedObjectContext *context) : m_context(context) { }

    void read(const XliffContent &content)
    {
        Language *source = nullptr;
        Language *target = nullptr;
        XliffUnitPairing pairing;
        for (const XliffContent::FileElement &element : content.files) {
            // An absent language attribute keeps the previous element's language.
            const QString sourceName = XliffFileReader::sourceLanguageName(element, XliffFileReader::Mode::Document);
            if (!sourceName.isNull())
                source = XliffFileReader::findLanguageWithTag(sourceName, m_context);
            if (!element.targetLanguage.isNull())
                target = XliffFileReader::findLanguageWithTag(element.targetLanguage, m_context);
            // An element whose original names no file is skipped together with all its units.
            File *file = XliffFileReader::findFileForOriginal(element.original, m_context);
            if (!file)
                continue;
            const XliffUnitPairing::Group group { file, source, target };
            for (const XliffContent::Unit &unit : element.units) {
                // The pairing gives this unit's occurrence of the id within its group, and keyFor
                // turns that number into a token or a new key.
                KeyOnDisk &key = keyFor(file, unit.id, pairing.next(group, unit.id));
                // A later unit that reaches the same key replaces its comment, and a missing note
                // clears it.
                key.comment = unit.note.value_or(QString());
                setText(key, source, unit.source);
                setText(key, target, unit.target);
            }
        }
    }

    const QList<KeyOnDisk> &keys() const { return m_keys; }
    bool holds(const Token *token) const { return m_keyOfToken.contains(token); }

private:
    KeyOnDisk &keyFor(File *file, const QString &id, qsizetype occurrence)
    {
        QList<Token *> tokens = file->tokensWithName(id);
        // Sorted by index, so occurrence n picks the n-th token of that name.
        XliffUnitPairing::sortByIndex(tokens);
        if (occurrence < tokens.size()) {
            Token *token = tokens[occurrence];
            const auto found = m_keyOfToken.constFind(token);
            // A second file element, such as one for another language pair, that reaches the same
            // token merges into the existing key.
            if (found != m_keyOfToken.cend())
                return m_keys[*found];
            m_keyOfToken.insert(token, m_keys.size());
            return m_keys.emplace_back(KeyOnDisk { file, token, 0, id, {}, {} });
        }
        // Each group meets the new keys of a name in the same order, from the first.
        const qsizetype newKey = occurrence - tokens.size();
        QList<qsizetype> &added = m_newKeys[{ file, id }];
        if (newKey < added.size())
            return m_keys[added[newKey]];
        added.append(m_keys.size());
        return m_keys.emplace_back(KeyOnDisk { file, nullptr, newKey, id, {}, {} });
    }

    static void setText(KeyOnDisk &key, const Language *language, const std::optional<QString> &text)
    {
        // A missing element leaves the key's text as the units before left it.
        if (!language || !text || !key.file->languages().contains(language))
            return;
        for (auto &[each, held] : key.texts) {
            if (each == language) {
                // A later unit's text for the same language replaces the earlier one.
                held = *text;
                return;
            }
        }
        key.texts.emplace_back(language, *text);
    }

    ManagedObjectContext *m_context;
    QList<KeyOnDisk> m_keys;
    QHash<const Token *, qsizetype> m_keyOfToken;
    QHash<std::pair<File *, QString>, QList<qsizetype>> m_newKeys;
};

// Differences grouped by File and language, each group in the order it was first met.
class Differences
{
public:
    void add(File *file, Language *language, StringsEntryOnDisk entry)
    {
        // Groups are found by hash, but the list keeps their first-met order.
        const auto found = m_groups.constFind({ file, language });
        if (found != m_groups.cend()) {
            m_differences[*found].entries.append(std::move(entry));
            return;
        }
        m_groups.insert({ file, language }, m_differences.size());
        m_differences.append({ file, language, { std::move(entry) } });
    }

    QList<LanguageEntriesOnDisk> take() { return std::move(m_differences); }

private:
    QList<LanguageEntriesOnDisk> m_differences;
    QHash<std::pair<File *, Language *>, qsizetype> m_groups;
};

void addDifferences(const KeyOnDisk &key, Differences &differences)
{
    for (Language *language : key.file->languages()) {
        const QString *text = key.textIn(language);
        const std::optional<StringsEntry> onDisk
            = text ? std::optional(StringsEntry { key.name, *text, key.comment }) : std::nullopt;
        if (!key.token) {
            // A new key is reported only in languages where it has a text.
            if (onDisk)
                differences.add(key.file, language, { {}, onDisk, key.newKey });
        } else if (onDisk != FileEditTracker::entryOf(key.token, language)
            || (onDisk && key.token->comments() != key.comment)) {
            differences.add(key.file, language, { key.token->objectID(), onDisk });
        }
    }
}

} // namespace

QList<LanguageEntriesOnDisk> XliffDocumentDifferences::between(
    ManagedObjectContext *context, const XliffContent &content)
{
    DocumentKeys document(context);
    document.read(content);
    Differences differences;
    for (const KeyOnDisk &key : document.keys())
        addDifferences(key, differences);
    for (File *file : File::findAllFilesInContext(context)) {
        for (const Token *token : file->tokens()) {
            // Tokens the document reached were already compared.
            if (document.holds(token))
                continue;
            bool hadText = false;
            for (Language *language : file->languages()) {
                if (token->localizedStringForLanguage(language)) {
                    differences.add(file, language, { token->objectID(), std::nullopt });
                    hadText = true;
                }
            }
            // A key without texts goes too.
            if (!hadText && !file->languages().isEmpty())
                differences.add(file, file->languages().constFirst(), { token->objectID(), std::nullopt });
        }
    }
    return differences.take();
}
