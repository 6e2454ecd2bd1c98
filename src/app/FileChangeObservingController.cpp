/*
 * Listens to the main context's objectsDidChange and marks Files unsaved per language. Inserted,
 * updated and deleted objects are handled alike. A LocalizedString with a language marks that
 * language of its token's File, while a Token, or a string without a language, marks every
 * language of its File. Objects of other types, and those with no token or File, are ignored.
 */
#include "app/FileChangeObservingController.h"

#include "model/File.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"

FileChangeObservingController::FileChangeObservingController(ManagedObjectContext *context, QObject *parent)
    : QObject(parent), m_mainContext(context)
{
    connect(context, &ManagedObjectContext::objectsDidChange, this, &FileChangeObservingController::contextDidChange);
}

void FileChangeObservingController::contextDidChange(const ObjectsChange &change)
{
    // A deleted string still reaches its File through its token, which DocumentEdits::setText
    // keeps for this reason.
    for (const QList<ManagedObject *> *objects : { &change.inserted, &change.updated, &change.deleted }) {
        for (ManagedObject *object : *objects)
            handleManagedObject(object);
    }
}

void FileChangeObservingController::handleManagedObject(ManagedObject *object)
{
    // Strings are tested first; objects that are neither strings nor Tokens are ignored.
    if (const auto *string = dynamic_cast<const LocalizedString *>(object))
        handleLocalizedString(string);
    else if (const auto *token = dynamic_cast<const Token *>(object))
        handleToken(token);
}

void FileChangeObservingController::handleLocalizedString(const LocalizedString *string)
{
    const Token *token = string->token();
    if (!token || !token->file())
        return;
    if (string->language())
        markFile(token->file(), string->language());
    else
        handleToken(token);
}

void FileChangeObservingController::handleToken(const Token *token)
{
    File *file = token->file();
    if (!file)
        return;
    for (const Language *language : file->languages())
        markFile(file, language);
}

void FileChangeObservingController::markFile(File *file, const Language *language)
{
    // Only sets the mark; clearing it is left to saveCurrentFile after a successful save.
    file->setHasUnsavedChangesForLanguage(language, true);
}
