#include "project/DiskEntryAdoption.h"

#include "formats/FileEditTracker.h"
#include "formats/StringsFileDifferences.h"
#include "formats/StringsFileLayout.h"
#include "model/File.h"
#include "model/LocalizedString.h"
#include "model/ProjectDocumentInterface.h"
#include "model/Token.h"
#include "platform/Exception.h"
#include "platform/ManagedObjectContext.h"
#include "project/XRLocalizationValidator.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

class Adoption
{
public:
    Adoption(ManagedObjectContext *context, DiskEntryAdoption::Comments comments)
        : m_context(context), m_comments(comments)
    { }

    void adopt(File *file, Language *language, const StringsEntryOnDisk &kept)
    {
        if (kept.token.isNull()) {
            if (kept.entry)
                setEntry(newKey(file, kept), language, *kept.entry);
            return;
        }
        // A deleted key stays deleted: the file's entry of it comes as a new key's.
        auto *token = static_cast<Token *>(m_context->objectWithID(kept.token));
        if (!token || !token->isAttached() || token->file() != file)
            return;
        if (kept.entry)
            setEntry(token, language, *kept.entry);
        else
            removeText(token, language);
    }

private:
    Token *newKey(File *file, const StringsEntryOnDisk &kept)
    {
        QList<Token *> &added = m_added[{ file, kept.entry->key }];
        if (kept.newKey >= added.size())
            added.resize(kept.newKey + 1);
        Token *&token = added[kept.newKey];
        if (!token) {
            token = Token::addTokenWithName(kept.entry->key, file, m_context);
            token->setComments(kept.entry->comment);
        }
        return token;
    }

    void removeText(Token *token, Language *language)
    {
        for (LocalizedString *text : token->localizedStringsForLanguage(language))
            m_context->deleteObject(text);
        if (token->localizedStrings().isEmpty())
            m_context->deleteObject(token);
    }

    void setEntry(Token *token, Language *language, const StringsEntry &entry)
    {
        LocalizedString *text = token->singleLocalizedStringForLanguage(language);
        if (text->localizedString() != entry.value)
            text->setLocalizedString(entry.value);
        // The name stays the key's in every language: a file holds it under that name.
        if (m_comments == DiskEntryAdoption::Comments::OfKey)
            token->setComments(entry.comment);
        else
            token->setCommentForLanguage(language, entry.comment);
    }

    ManagedObjectContext *m_context;
    DiskEntryAdoption::Comments m_comments;
    // The keys added for entries without token, by File and name.
    QHash<std::pair<File *, QString>, QList<Token *>> m_added;
};

} // namespace

DiskEntryAdoption::DiskEntryAdoption(
    ManagedObjectContext *context, FileEditTracker &tracker, XRLocalizationValidator &validator)
    : m_context(context), m_tracker(tracker), m_validator(validator)
{ }

void DiskEntryAdoption::adopt(const QList<LanguageEntriesOnDisk> &changed, Comments comments)
{
    if (std::all_of(changed.begin(), changed.end(), [](const auto &each) { return each.entries.isEmpty(); }))
        return;
    {
        const FileEditTracker::Pause adopting(m_tracker);
        takeIntoStore(changed, comments);
    }
    // Keys came or went, texts were emptied or filled: the warning marks follow.
    QList<File *> validated;
    for (const LanguageEntriesOnDisk &each : changed) {
        if (!each.entries.isEmpty() && !validated.contains(each.file)) {
            validated.append(each.file);
            m_validator.validateTranslationsOfFile(each.file);
        }
    }
}

void DiskEntryAdoption::adoptText(File *file, Language *language, const QString &text)
{
    // The text was patched from one that parsed; should it not parse, the next save says so.
    std::optional<StringsFileLayout> layout;
    try {
        layout.emplace(text);
    } catch (const Exception &) {
        return;
    }
    const bool convertUnicode
        = ProjectDocumentInterface::projectOptionsOf(m_context->persistentStoreCoordinator()).convertUnicodeCharacters;
    adopt({ { file, language, StringsFileDifferences::between(file, language, layout->allEntries(convertUnicode)) } });
}

void DiskEntryAdoption::takeIntoStore(const QList<LanguageEntriesOnDisk> &changed, Comments comments)
{
    QHash<File *, QList<Language *>> unsavedBefore;
    QHash<File *, QSet<Language *>> adopted;
    for (const LanguageEntriesOnDisk &each : changed) {
        if (each.entries.isEmpty())
            continue;
        if (!unsavedBefore.contains(each.file))
            unsavedBefore.insert(each.file, each.file->unsavedLanguages());
        adopted[each.file].insert(each.language);
    }
    m_context->performBeyondUndo([&] {
        Adoption adoption(m_context, comments);
        // Texts come before any goes, so that a key keeping a text in one language stays.
        for (const bool removals : { false, true }) {
            for (const LanguageEntriesOnDisk &each : changed) {
                for (const StringsEntryOnDisk &kept : each.entries) {
                    if (kept.entry.has_value() != removals)
                        adoption.adopt(each.file, each.language, kept);
                }
            }
        }
    });
    // A comment is the key's in every language: the other languages' files are as they were.
    for (auto file = adopted.cbegin(); file != adopted.cend(); ++file) {
        for (Language *other : file.key()->languages()) {
            if (!file->contains(other) && !unsavedBefore.value(file.key()).contains(other))
                file.key()->setHasUnsavedChangesForLanguage(other, false);
        }
    }
}
