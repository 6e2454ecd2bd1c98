#pragma once

#include "project/LocalizationDocument.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>

class DocumentWindow;
class Error;
class FileObserver;
class HeadlessDocumentWindow;
class PersistentStoreCoordinator;
class ScriptedAlertPresenter;
class XRLocalizationController;

inline const QString XRDerevireduvuZurevaDocumentLoadingFinishedNotification
    = QStringLiteral("XRDerevireduvuZurevaDocumentLoadingFinishedNotification");
inline const QString XRCurrentDocumentChangedNotification = QStringLiteral("XRCurrentDocumentChangedNotification");

// One open project folder: opens (scan, read, watch, validate) into an in-memory store,
// writes the changed texts back in place on Save, and counts the user's changes.
class DerevireduvuZurevaDocument : public QObject, public LocalizationDocument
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
    // Without an observer nothing is watched.
    void setFileObserver(std::unique_ptr<FileObserver> observer);
    void setAllowedFileTypes(const QSet<QString> &types) { m_allowedFileTypes = types; }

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
    AlertPresenter &alertPresenter() override { return *m_alertPresenter; }
    void ignoreNextChangeOfFile(File *file, Language *language) override;
    XRLocalizationController &localizationController() const { return *m_localizationController; }

    // Opening. A failed scan is logged and the project opens with what was found.
    virtual bool prepareWithURL(const QUrl &url, Error *error);
    virtual bool prepareProjectWithError(Error *error);
    virtual bool processProjectWithError(Error *error);
    void readProject();
    void finishOpenProjectWithErrors(const QList<Error> &errors);

    // Writes every file (each write changes the disk only where the text changed);
    // failures are logged. False when a file's text could not be written.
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
    // Stops watching and observing; runs once, from close() or destruction (where a
    // subclass's override no longer runs: its destructor calls it).
    virtual void cleanup();

private:
    void startObservingChanges();
    void stopObservingChanges();
    void undoIndexChanged(int index);
    void contextHasChangesChanged();
    QList<Error> internalParseFile(File *file);
    void observeFile(File *file);

    std::unique_ptr<PersistentStoreCoordinator> m_coordinator;
    // Declared after the coordinator, so that it goes first.
    std::unique_ptr<ManagedObjectContext> m_context;
    std::unique_ptr<XRLocalizationController> m_localizationController;
    std::unique_ptr<HeadlessDocumentWindow> m_headlessWindow;
    DocumentWindow *m_window;
    std::unique_ptr<ScriptedAlertPresenter> m_defaultAlertPresenter;
    AlertPresenter *m_alertPresenter;
    std::unique_ptr<FileObserver> m_fileObserver;
    QSet<QString> m_allowedFileTypes;
    QString m_projectDirectoryPath;
    QUrl m_fileUrl;
    bool m_documentLoadingFinished = false;
    bool m_hasStructure = false;
    qint64 m_changeCount = 0;
    int m_undoIndex = 0;
    bool m_observingStarted = false;
    bool m_cleanupDone = false;
};
