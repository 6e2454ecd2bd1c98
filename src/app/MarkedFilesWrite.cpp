/*
 * Writes each File of the context that has unsaved changes, one unsaved language at a time,
 * through the controller. Errors and changed-on-disk notices go to the log. Errors of languages
 * that did not reach the disk are returned as failures.
 */
#include "app/MarkedFilesWrite.h"

#include "model/File.h"
#include "project/DocumentLog.h"
#include "project/LoggingObject.h"
#include "project/XRLocalizationController.h"

MarkedFilesWrite::MarkedFilesWrite(
    ManagedObjectContext *context, XRLocalizationController &controller, DocumentLog &log)
    : m_context(context), m_controller(controller), m_log(log)
{ }

QList<Error> MarkedFilesWrite::writeAll(const DidWrite &didWrite) const
{
    QList<Error> failures;
    for (File *file : File::findAllFilesInContext(m_context)) {
        if (!file->hasUnsavedChanges())
            continue;
        QList<Error> errors;
        const QList<Language *> languages = writeUnsavedLanguages(file, errors);
        for (const Error &error : errors) {
            // A cancelled question is the user's choice, not an error; the file stays edited.
            if (!XRLocalizationController::isCancelledByUser(error))
                m_log.logError(error);
            // An error of a language that was written anyway is logged but is not returned as a
            // failure.
            if (!XRLocalizationController::isWrittenDespite(error))
                failures.append(error);
        }
        // didWrite runs for each edited File, even when none of its languages reached the disk; it
        // then gets an empty list.
        if (didWrite)
            didWrite(file, languages);
    }
    return failures;
}

QList<Language *> MarkedFilesWrite::writeUnsavedLanguages(File *file, QList<Error> &errors) const
{
    QList<Language *> written;
    for (Language *language : file->unsavedLanguages()) {
        Error error;
        // A write that reports an error yet counts as written (isWrittenDespite) goes on as a
        // success; its error is appended below as a notice.
        if (!m_controller.writeFile(file, language, &error) && !XRLocalizationController::isWrittenDespite(error)) {
            errors.append(error);
            continue;
        }
        written.append(language);
        // lastWriteMetChangesOnDisk describes the write just made, so it is checked before the
        // next language is written.
        if (m_controller.lastWriteMetChangesOnDisk()) {
            m_log.addLoggingObjects({ LoggingObject::loggingObjectWithEditsAppliedToChangedFile(
                file->absolutePathForLanguage(language), file, language) });
        }
        if (!error.isNull())
            errors.append(error);
    }
    return written;
}
