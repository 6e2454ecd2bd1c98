/*
 * Opens and saves one translation file for subclasses that supply its reader and its parse-failure
 * text. Opening makes sure the context has a store and saves pending changes. It then hands
 * projectDirectoryPath() to readTranslationFile. A failed read goes into the load's read errors
 * and becomes an error in ErrorDomain. Saving runs only when some File is marked unsaved, goes
 * through saveToURL on the document's URL, and clears every File's mark only after that call
 * succeeds.
 */
#include "app/DerevireduvuZurevaTranslationDocument.h"

#include "app/DocumentWindow.h"
#include "model/File.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"
#include "project/DocumentLog.h"
#include "project/LoggingObject.h"
#include "project/XRLocalizationController.h"

#include <algorithm>

const QString DerevireduvuZurevaTranslationDocument::ErrorDomain
    = QStringLiteral("DerevireduvuZurevaTranslationDocumentError");

bool DerevireduvuZurevaTranslationDocument::prepareProjectWithError(LoadedProject &loaded, DocumentLoad &, Error *error)
{
    ManagedObjectContext *context = managedObjectContext();
    // A document opened without a backing store gets an in-memory one, so the reader has a store
    // to fill.
    if (!context->persistentStoreCoordinator()->hasStore())
        context->persistentStoreCoordinator()->addInMemoryStore();
    // Saved before the read, so the reader starts from a context with no pending changes.
    if (context->hasChanges())
        context->save();

    Error readError;
    if (readTranslationFile(projectDirectoryPath(), &readError))
        return true;
    // A reader may fail without filling readError; only a non-null one joins the load's list.
    if (!readError.isNull())
        loaded.readErrors.append(readError);
    // Where and why, as the log would say it: the alert is all the user sees of a failed open.
    QString description = parseErrorDescription();
    // The logging object's message is appended on a line of its own only when it is non-empty;
    // otherwise the kind's description stands alone.
    if (const QString message = LoggingObject::loggingObjectWithError(readError).message(); !message.isEmpty())
        description += QLatin1Char('\n') + message;
    // Code 0 in ErrorDomain; the value Error::set gives back is this method's result.
    return Error::set(error, Error(ErrorDomain, 0, { { Error::LocalizedDescriptionKey, description } }));
}

QList<Error> DerevireduvuZurevaTranslationDocument::writeProject()
{
    const QList<File *> files = File::findAllFilesInContext(managedObjectContext());
    // When no File is marked unsaved, the file is left untouched and no errors come back.
    if (std::none_of(files.begin(), files.end(), [](const File *file) { return file->hasUnsavedChanges(); }))
        return {};
    return saveCurrentFile();
}

QList<Error> DerevireduvuZurevaTranslationDocument::saveCurrentFile()
{
    Error error;
    if (!saveToURL(fileUrl(), &error)) {
        // A save the user cancelled still returns its error, but it stays out of the log.
        if (!XRLocalizationController::isCancelledByUser(error))
            window().log().logError(error);
        return { error };
    }
    // Reached only after saveToURL succeeded; the marks of every File in the context are cleared
    // together.
    for (File *file : File::findAllFilesInContext(managedObjectContext()))
        file->setHasUnsavedChanges(false);
    return {};
}
