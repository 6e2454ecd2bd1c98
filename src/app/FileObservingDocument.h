#pragma once

#include "project/Alert.h"
#include "project/AlertPresenter.h"

#include <functional>

class File;
class Language;

// What the file observer asks of the document whose files it watches.
class FileObservingDocument
{
public:
    using AlertDidEnd = std::function<void(const AlertPresenter::Response &response)>;

    virtual ~FileObservingDocument() = default;

    // A watched file is gone from the disk.
    virtual void refreshNavigation() = 0;
    // Replaces the File's texts in the language (nullptr: its keys and texts in every
    // language) with what is on disk, reporting what reading finds. No undo step: the
    // File matches the disk again, and the edits of its other languages stay.
    virtual void reloadFile(File *file, Language *language) = 0;
    // Shows the alert as a sheet on the document's window; didEnd gets the answer later.
    virtual void beginAlertSheet(const Alert &alert, AlertDidEnd didEnd) = 0;
    // Changes the alert that is on screen (its check box).
    virtual void updateAlertSheet(const Alert &alert) = 0;
    // Whether the File's file in the language holds exactly the text the document last
    // read from it or wrote to it: then nothing changed that the document does not know,
    // whoever touched the file.
    virtual bool holdsKnownText(File *, Language *) { return false; }
    // The last question about a changed file was answered.
    virtual void reloadQuestionsAnswered() { }
};
