#pragma once

#include <QString>

class File;

// Watches a document's resource files for changes made by other programs and asks the
// user about them; the document hands it every file-and-language path it reads.
class FileObserver
{
public:
    virtual ~FileObserver() = default;

    virtual void startObservingOfFileAtPath(const QString &path, File *file) = 0;
    virtual void stopObservingOfFileAtPath(const QString &path) = 0;
    // The program is about to write the path: the one change this causes is not reported.
    virtual void ignoreNextChangeOfPath(const QString &path) = 0;
    virtual void stopObservingAll() = 0;
    // Whether a question about a changed file waits for the user's answer.
    virtual bool isAskingAboutChanges() const { return false; }
};
