#pragma once

#include "app/FileObservingDocument.h"
#include "project/LocalizationDocument.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class DocumentWindow;
class Error;
class FileChangeObservingController;
class FileObserver;
class HeadlessDocumentWindow;
class PersistentStoreCoordinator;
class ScriptedAlertPresenter;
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
    enum ErrorCode { TooManyFilesToWatchError = 805 };
    // Watching starts one stream per file and language; more pairs than this are not watched.
    static constexpr qsizetype MaximumObservedFileLanguagePairs = 1000;
    // Redoing counts as Done, as it does for the platform's documents.
    enum class ChangeType { Done, Undone, Cleared };

    explicit DerevireduvuZurevaDocument(QObject *parent = nullptr);
    ~DerevireduvuZurevaDocument() override;

    // Without a window (nullptr) the document records its calls in a headless one.
    DocumentWindow &window() const { return *m_window; }
    void setWindow(DocumentWindow *window);
    // Without a presenter (nullptr) every alert takes its default button.
    void setAlertPresenter(AlertPresenter *presenter);
    // Without an observer nothing is watched. Replacing it drops the watches.
    void setFileObserver(std::unique_ptr<FileObserver> observer);
    // Watches through a fresh observer whose streams batch events over the latency
    // (5 s unless a test shortens it); set before opening.
    void setFileObservingLatency(std::chrono::milliseconds latency);

    QString projectDirectoryPath() const override { return m_projectDirectoryPath; }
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
    AlertPresenter &alertPresenter() override { return *m_alertPresenter; }
    void ignoreNextChangeOfFile(File *file, Language *language) override;
    void startObservingOfFileAtPath(const QString &path, File *file);
    void stopObservingOfFileAtPath(const QString &path);
    XRLocalizationController &localizationController() const { return *m_localizationController; }

    // Opening. A failed scan is logged and the project opens with what was found. From
    // then on every File whose keys or texts change is marked for the next Save.
    bool prepareWithURL(const QUrl &url, Error *error);
    virtual bool prepareProjectWithError(Error *error);
    virtual bool processProjectWithError(Error *error);
    void readProject();
    void finishOpenProjectWithErrors(const QList<Error> &errors);

    // Writes the marked languages of each File and unmarks them; a language that could
    // not be written is logged and stays marked. False when a text could not be written.
    virtual bool writeProject();
    // The Save command: write, then save the store; the document counts as unchanged
    // only when everything reached the disk.
    void saveDocument();
    // The other save road: writes the files marked as changed, stopping at the first
    // failure; the URL is not read, the store is not saved.
    virtual bool saveToURL(const QUrl &url, Error *error);
    // The same, showing an alert on failure, then telling didSave the outcome.
    void saveToURL(const QUrl &url, const std::function<void(bool success)> &didSave);

    void showProgressIndicatorWithText(const QString &text);
    void showLoadingProgressIndicator();
    void hideLoadingProgressIndicator();

    bool isDocumentEdited() const { return m_changeCount != 0; }
    void updateChangeCount(ChangeType change);

    // Clean-up, then leaves the document controller.
    void close();

protected:
    // Takes the project folder and the file URL from the URL being opened.
    virtual void adoptURL(const QUrl &url);
    // Stops watching and observing; runs once, from close() or destruction (where a
    // subclass's override no longer runs: its destructor calls it).
    virtual void cleanup();

private:
    void startObservingChanges();
    void stopObservingChanges();
    void undoIndexChanged(int index);
    void contextHasChangesChanged();
    QList<Error> internalParseFile(File *file);
    // The errors of reading files (and the document's own), each as its log entries.
    void logReadErrors(const QList<Error> &errors);
    // Writes the File's marked languages, stopping at the first that fails, and returns
    // those that reached the disk; error holds the failure or a re-encoding notice.
    QList<Language *> writeUnsavedLanguages(File *file, Error &error);
    void observeFile(File *file);
    void startTrackingChanges();

    void refreshNavigation() override;
    void reparseFile(File *file) override;
    void beginAlertSheet(const Alert &alert, AlertDidEnd didEnd) override;
    void updateAlertSheet(const Alert &alert) override;

    std::unique_ptr<PersistentStoreCoordinator> m_coordinator;
    // Declared after the coordinator, so that it goes first.
    std::unique_ptr<ManagedObjectContext> m_context;
    std::unique_ptr<XRLocalizationController> m_localizationController;
    std::unique_ptr<HeadlessDocumentWindow> m_headlessWindow;
    DocumentWindow *m_window;
    std::unique_ptr<ScriptedAlertPresenter> m_defaultAlertPresenter;
    AlertPresenter *m_alertPresenter;
    std::unique_ptr<FileObserver> m_fileObserver;
    std::unique_ptr<FileChangeObservingController> m_fileChangeObservingController;
    QSet<QString> m_allowedFileTypes;
    QString m_projectDirectoryPath;
    QUrl m_fileUrl;
    bool m_documentLoadingFinished = false;
    bool m_hasStructure = false;
    qint64 m_changeCount = 0;
    int m_undoIndex = 0;
    bool m_cleanupDone = false;
};
