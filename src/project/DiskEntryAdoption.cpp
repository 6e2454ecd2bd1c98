#include "project/DiskEntryAdoption.h"

#include "model/File.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"

namespace {

void addKey(ManagedObjectContext *context, File *file, Language *language, const StringsEntry &entry)
{
    Token *token = Token::addTokenWithName(entry.key, file, context);
    token->setComments(entry.comment);
    LocalizedString::addLocalizedString(entry.value, token, language, context);
}

void removeText(ManagedObjectContext *context, Token *token, Language *language)
{
    for (LocalizedString *text : token->localizedStringsForLanguage(language))
        context->deleteObject(text);
    if (token->localizedStrings().isEmpty())
        context->deleteObject(token);
}

void adoptEntry(Token *token, Language *language, const StringsEntry &entry)
{
    LocalizedString *text = token->singleLocalizedStringForLanguage(language);
    if (text->localizedString() != entry.value)
        text->setLocalizedString(entry.value);
    // The name stays the key's in every language: a file holds it under that name.
    token->setCommentForLanguage(language, entry.comment);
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
            if (kept.token.isNull()) {
                if (kept.entry)
                    addKey(context, file, language, *kept.entry);
                continue;
            }
            // A deleted key stays deleted: the file's entry of it comes as a new key's.
            auto *token = static_cast<Token *>(context->objectWithID(kept.token));
            if (!token || !token->isAttached() || token->file() != file)
                continue;
            if (kept.entry)
                adoptEntry(token, language, *kept.entry);
            else
                removeText(context, token, language);
        }
    });
    // A comment is the key's in every language: the other languages' files are as they were.
    for (Language *other : file->languages()) {
        if (other != language && !unsavedBefore.contains(other))
            file->setHasUnsavedChangesForLanguage(other, false);
    }
}
