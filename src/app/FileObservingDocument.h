#pragma once

#include "project/Alert.h"
#include "project/AlertPresenter.h"

#include <QString>

#include <functional>

class File;

// What the file observer asks of the document whose files it watches.
class FileObservingDocument
{
public:
    using AlertDidEnd = std::function<void(const AlertPresenter::Response &response)>;

    virtual ~FileObservingDocument() = default;

    // A watched file is gone from the disk.
    virtual void refreshNavigation() = 0;
    // Replaces the File's keys and texts with what is on disk; reading errors are
    // dropped. No undo step: the File matches the disk again.
    virtual void reloadFile(File *file) = 0;
    // Shows the alert as a sheet on the document's window; didEnd gets the answer later.
    virtual void beginAlertSheet(const Alert &alert, AlertDidEnd didEnd) = 0;
    // Changes the alert that is on screen (its check box).
    virtual void updateAlertSheet(const Alert &alert) = 0;
    // Whether the file at the path (the File's in one of its languages) holds exactly the
    // text the document last read from it or wrote to it: then nothing changed that the
    // document does not know, whoever touched the file.
    virtual bool holdsKnownText(File *, const QString &) { return false; }
    // The last question about a changed file was answered.
    virtual void reloadQuestionsAnswered() { }
};
