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
    for (const QList<ManagedObject *> *objects : { &change.inserted, &change.updated, &change.deleted }) {
        for (ManagedObject *object : *objects)
            handleManagedObject(object);
    }
}

void FileChangeObservingController::handleManagedObject(ManagedObject *object)
{
    if (const auto *string = dynamic_cast<const LocalizedString *>(object))
        handleLocalizedString(string);
    else if (const auto *token = dynamic_cast<const Token *>(object))
        handleToken(token);
}

void FileChangeObservingController::handleLocalizedString(const LocalizedString *string)
{
    if (string->token())
        handleToken(string->token());
}

void FileChangeObservingController::handleToken(const Token *token)
{
    if (token->file())
        markFile(token->file());
}

void FileChangeObservingController::markFile(File *file)
{
    if (file->hasUnsavedChanges())
        return;
    file->setHasUnsavedChanges(true);
}
