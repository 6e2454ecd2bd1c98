#pragma once

#include "app/DocumentEdits.h"
#include "app/FileObservingDocument.h"
#include "app/MarkedFilesWrite.h"
#include "platform/Error.h"
#include "project/LocalizationDocument.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class DocumentLoad;
class DocumentWindow;
class FileChangeObservingController;
class FileObserver;
class HeadlessDocumentWindow;
class PersistentStoreCoordinator;
class ReadProgress;
class XRLocalizationController;

inline const QString XRDerevireduvuZurevaDocumentLoadingFinishedNotification
    = QStringLiteral("XRDerevireduvuZurevaDocumentLoadingFinishedNotification");
inline const QString XRCurrentDocumentChangedNotification = QStringLiteral("XRCurrentDocumentChangedNotification");

// One open project folder: opens (scan, read, watch, validate) into an in-memory store,
// writes the edited files back in place on Save, and counts the user's changes.
class DerevireduvuZurevaDocument : public QObject, public LocalizationDocument, private FileObservingDocument
{
    Q_OBJECT

public:
    static const QString ErrorDomain;
    enum ErrorCode { TooManyFilesToWatchError = 805, OutOfMemoryError = 806 };
    // Watching starts one stream per file and language; more pairs than this are not watched.
    static constexpr qsizetype MaximumObservedFileLanguagePairs = 1000;

    explicit DerevireduvuZurevaDocument(QObject *parent = nullptr);
    ~DerevireduvuZurevaDocument() override;

    // Without a window (nullptr: a document opened without display) the document
    // records its calls and keeps its log in a headless one, whose scripted answers it
    // never uses: a source scan asks nothing then.
    DocumentWindow &window() const;
    void setWindow(DocumentWindow *window);
    // Without a presenter nothing is asked (and debug builds stop at the question).
    void setAlertPresenter(AlertPresenter *presenter) { m_alertPresenter = presenter; }
    // Without an observer nothing is watched. Replacing it drops the watches.
    void setFileObserver(std::unique_ptr<FileObserver> observer);
    // Watches through a fresh observer whose streams batch events over the latency
    // (5 s unless a test shortens it); set before opening.
    void setFileObservingLatency(std::chrono::milliseconds latency);

    QString projectDirectoryPath() const override { return m_projectDirectoryPath; }
    // Read from the settings when asked, so that a change in the preferences holds at once.
    ProjectOptions projectOptions() const override;
    // Also makes the document's file URL from the path.
    virtual void setProjectDirectoryPath(const QString &path);
    const QUrl &fileUrl() const { return m_fileUrl; }
    void setFileUrl(const QUrl &url) { m_fileUrl = url; }
    bool documentLoadingFinished() const { return m_documentLoadingFinished; }
    virtual bool hasStructure() const { return m_hasStructure; }
    void setHasStructure(bool hasStructure) override { m_hasStructure = hasStructure; }
    virtual QString displayName() const;
    // The name of the navigation tree's root.
    virtual QString documentFileName() const { return displayName(); }

    ManagedObjectContext *managedObjectContext() const override { return m_context.get(); }
    QSet<QString> allowedFileTypes() const override { return m_allowedFileTypes; }
    // The resource types the scanners register (the application's choice); set before opening.
    void setAllowedFileTypes(const QSet<QString> &types) { m_allowedFileTypes = types; }
    AlertPresenter *alertPresenter() override;
    void ignoreNextChangeOfFile(File *file, Language *language) override;
    void startObservingOfFileAtPath(const QString &path, File *file);
    void stopObservingOfFileAtPath(const QString &path);
    XRLocalizationController &localizationController() const { return *m_localizationController; }
    // The user's edits, each one named undo step; the window and scripts edit through them.
    DocumentEdits &edits() { return m_edits; }

    // Opening. A failed scan is logged and the project opens with what was found. From
    // then on every File whose keys or texts change is marked for the next Save. Opening
    // is no undo step and leaves the document unedited.
    // The project is read on a loading thread; with a window the event loop runs
    // meanwhile and the window's Cancel ends the load (false with no error: the caller
    // closes the document, which then holds half a project).
    bool prepareWithURL(const QUrl &url, Error *error);
    // Whether a load runs; cancelLoading() stops it before the next file.
    bool isLoading() const { return m_load != nullptr; }
    void cancelLoading();
    // Loading thread: fills the store from disk and touches nothing else (no window, no
    // watching); what is to be logged goes into the load's lists.
    struct LoadedProject
    {
        QList<Error> scanErrors;
        QList<Error> readErrors;
        Error validationError;
        bool observing = false;
    };
    virtual bool prepareProjectWithError(LoadedProject &loaded, DocumentLoad &load, Error *error);
    virtual bool processProjectWithError(Error *error);
    void readProject(LoadedProject &loaded, DocumentLoad &load);

    // Writes the marked languages of each File and unmarks them; a language that could
    // not be written is logged and stays marked. Returns the failures, one for each
    // file and language that did not reach the disk.
    virtual QList<Error> writeProject();
    // The Save command: processes the pending edit, writes, then saves the store; the
    // document counts as unedited only when everything reached the disk, and so
    // returns true. A failure shows the "Error saving project" alert naming each file
    // and language with its reason; a file whose conflict question the user cancelled
    // is left as it is, without alert or log entry, and keeps the document edited.
    // While a question about a file changed on disk waits for the user, the save waits
    // too (false) and goes on once it is answered.
    bool saveDocument();
    // Reads the File again from disk in the language (nullptr: in every language, its
    // keys made anew), as a change by another program or the Reload File command asks:
    // no undo step, the other languages' edits and their undo steps stay, and what the
    // log said about the file is replaced by what reading and checking it say now.
    void reloadFile(File *file, Language *language = nullptr) override;
    // The other save road: processes the pending edit and writes the files marked as
    // changed, each language of each even after one failed, logging every error; the
    // files stay marked, the URL is not read, the store is not saved. Several failures
    // come as one error that SaveFailureAlert::failuresIn() takes apart.
    virtual bool saveToURL(const QUrl &url, Error *error);
    // The same, showing an alert naming every failure, then telling didSave the outcome.
    void saveToURL(const QUrl &url, const std::function<void(bool success)> &didSave);

    void showProgressIndicatorWithText(const QString &text);
    void showLoadingProgressIndicator();
    void hideLoadingProgressIndicator();

    // Whether the files on disk differ from the store: the undo stack is away from its
    // clean index (a pending edit is processed first). Saving sets the clean index;
    // changes that are no undo step (a failed write) leave no index clean.
    bool isDocumentEdited() const;

    // Clean-up, then leaves the document controller; a pending edit is processed first,
    // so that whoever asked isDocumentEdited() before closing saw it.
    void close();

signals:
    // Opening is over: the loading sheet is gone and the store holds the project.
    void loadingFinished();
    void documentEditedChanged(bool edited);
    // A File's texts reached the disk on Save.
    void fileWritten(File *file);
    // A File was read again from disk after a change by another program.
    void fileReloaded(File *file);

protected:
    // Takes the project folder and the file URL from the URL being opened.
    virtual void adoptURL(const QUrl &url);
    // Stops watching and observing; runs once, from close() or destruction (where a
    // subclass's override no longer runs: its destructor calls it).
    virtual void cleanup();
    // Says in the log that a save met the file changed by another program, and applied
    // the user's edits to it as it was.
    void logEditsAppliedToChangedFile(const QString &path);

private:
    void startObservingChanges();
    void stopObservingChanges();
    void undoStackCleanChanged(bool clean);
    void logUndoHistoryCleared();
    // The files on disk match the store at the current step of the history.
    void markSaved();
    // The files on disk match no step of the history.
    void markEditedOutsideHistory();
    // On the window's thread, once the loading thread is done: the window's views hear
    // of the objects read.
    void handOverLoadedStore();
    // The project did not fit in the memory left.
    Error outOfMemoryError() const;
    static constexpr qsizetype AnnouncedObjectsPerPart = 100000;
    // On the window's thread, once the loading thread is done: announces the store,
    // reports what loading found and starts watching.
    void finishOpenProject(const LoadedProject &loaded);
    void showLoadingProgress(qsizetype filesRead, qsizetype fileCount, const QString &currentFile);
    QList<Error> internalParseFile(File *file, ReadProgress *progress = nullptr);
    // The errors of reading files (and the document's own), each as its log entries.
    void logReadErrors(const QList<Error> &errors);
    // Writes every marked File's marked languages (MarkedFilesWrite) into the window's log.
    QList<Error> writeMarkedFiles(const MarkedFilesWrite::DidWrite &didWrite);
    void showSaveFailures(const QList<Error> &failures);
    void observeFile(File *file);
    void startTrackingChanges();

    void refreshNavigation() override;
    bool holdsKnownText(File *file, Language *language) override;
    void reloadQuestionsAnswered() override;
    void beginAlertSheet(const Alert &alert, AlertDidEnd didEnd) override;
    void updateAlertSheet(const Alert &alert) override;

    std::unique_ptr<PersistentStoreCoordinator> m_coordinator;
    // Declared after the coordinator, so that it goes first.
    std::unique_ptr<ManagedObjectContext> m_context;
    std::unique_ptr<XRLocalizationController> m_localizationController;
    DocumentEdits m_edits;
    std::unique_ptr<HeadlessDocumentWindow> m_headlessWindow;
    DocumentWindow *m_window = nullptr;
    AlertPresenter *m_alertPresenter = nullptr;
    std::unique_ptr<FileObserver> m_fileObserver;
    std::unique_ptr<FileChangeObservingController> m_fileChangeObservingController;
    // While the project is read.
    std::unique_ptr<DocumentLoad> m_load;
    QSet<QString> m_allowedFileTypes;
    QString m_projectDirectoryPath;
    QUrl m_fileUrl;
    bool m_documentLoadingFinished = false;
    bool m_hasStructure = false;
    bool m_cleanupDone = false;
    // Save was chosen while a question about a changed file waited for its answer.
    bool m_saveWhenAnswered = false;
};
