#include "project/DiskEntryAdoption.h"

#include "model/File.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"

namespace {

void adoptEntry(
    ManagedObjectContext *context, Token *token, Language *language, const std::optional<StringsEntry> &entry)
{
    if (!entry) {
        for (LocalizedString *text : token->localizedStringsForLanguage(language))
            context->deleteObject(text);
        return;
    }
    LocalizedString *text = token->singleLocalizedStringForLanguage(language);
    if (text->localizedString() != entry->value)
        text->setLocalizedString(entry->value);
    // The name stays the key's in every language: a file holds it under that name.
    token->setCommentForLanguage(language, entry->comment);
}

} // namespace

void DiskEntryAdoption::adopt(
    ManagedObjectContext *context, File *file, Language *language, const QList<StringsEntryOnDisk> &entries)
{
    if (entries.isEmpty())
        return;
    const QList<Language *> unsavedBefore = file->unsavedLanguages();
    context->performBeyondUndo([&] {
        for (const StringsEntryOnDisk &kept : entries) {
            // A key the user deleted stays deleted in the store; the file keeps theirs.
            auto *token = static_cast<Token *>(context->objectWithID(kept.token));
            if (token && token->isAttached() && token->file() == file)
                adoptEntry(context, token, language, kept.entry);
        }
    });
    // A comment is the key's in every language: the other languages' files are as they were.
    for (Language *other : file->languages()) {
        if (other != language && !unsavedBefore.contains(other))
            file->setHasUnsavedChangesForLanguage(other, false);
    }
}
