#pragma once

#include "platform/Error.h"

#include <QList>

#include <functional>

class DocumentLog;
class File;
class Language;
class ManagedObjectContext;
class XRLocalizationController;

// Writes the languages marked as changed of every File of a project, each on its own:
// one failing (unreadable, read-only, a full disk) holds back no other, and languages the
// user did not edit stay as they are. Every error goes to the log but a question the
// user cancelled, which is the user's choice; so does each write that met the file
// changed by another program.
class MarkedFilesWrite
{
public:
    using DidWrite = std::function<void(File *file, const QList<Language *> &written)>;

    MarkedFilesWrite(ManagedObjectContext *context, XRLocalizationController &controller, DocumentLog &log);

    // Tells didWrite (when given) the languages of each File that reached the disk;
    // returns the failures, one for each file and language that did not.
    QList<Error> writeAll(const DidWrite &didWrite) const;

private:
    // Writes every marked language of the File and returns those that reached the disk;
    // errors gets each failure and re-encoding notice.
    QList<Language *> writeUnsavedLanguages(File *file, QList<Error> &errors) const;

    ManagedObjectContext *m_context;
    XRLocalizationController &m_controller;
    DocumentLog &m_log;
};
