#include "app/DerevireduvuZurevaDocument.h"

#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/DocumentFileObserver.h"
#include "app/DocumentLoad.h"
#include "app/DocumentWindow.h"
#include "app/FileChangeObservingController.h"
#include "app/HeadlessDocumentWindow.h"
#include "app/MarkedFilesWrite.h"
#include "app/SaveFailureAlert.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/ProjectModel.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"
#include "platform/NotificationCenter.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/UndoStack.h"
#include "platform/UserDefaults.h"
#include "project/AlertPresenter.h"
#include "project/DocumentLog.h"
#include "project/LoggingObject.h"
#include "project/XRLocalizationController.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <iterator>

const QString DerevireduvuZurevaDocument::ErrorDomain = QStringLiteral("VerbosaDocument");

DerevireduvuZurevaDocument::DerevireduvuZurevaDocument(QObject *parent)
    : QObject(parent),
      m_coordinator(std::make_unique<PersistentStoreCoordinator>(ProjectModel::managedObjectModel())),
      m_context(std::make_unique<ManagedObjectContext>(m_coordinator.get())),
      m_localizationController(std::make_unique<XRLocalizationController>(this)),
      m_edits(m_context.get(), *m_localizationController),
      m_headlessWindow(std::make_unique<HeadlessDocumentWindow>(m_context.get())),
      m_allowedFileTypes(
          { QStringLiteral("strings"), QStringLiteral("xib"), QStringLiteral("storyboard"), QStringLiteral("xliff") })
{
    m_coordinator->setOwner(this);
    // A `DocumentFileObserver` is installed at construction, so file paths can be observed before
    // anyone calls `setFileObserver`.
    setFileObservingLatency(FileEventStream::DefaultLatency);
    startObservingChanges();
}

DerevireduvuZurevaDocument::~DerevireduvuZurevaDocument()
{
    // `cleanup` returns at once if `close` already ran it.
    cleanup();
    DerevireduvuZurevaDocumentController::sharedDocumentController().removeDocument(this);
}

DocumentWindow &DerevireduvuZurevaDocument::window() const
{
    // Loading, logging and the progress calls work without a real window because they fall back to
    // the headless window.
    return m_window ? *m_window : static_cast<DocumentWindow &>(*m_headlessWindow);
}

void DerevireduvuZurevaDocument::setWindow(DocumentWindow *window)
{
    m_window = window;
    // Clearing the window also clears the strings import presenter, so the source scan keeps no
    // pointer into a window that is gone.
    m_localizationController->sourceScan().setStringsImportPresenter(
        window ? &window->stringsImportPresenter() : nullptr);
}

AlertPresenter *DerevireduvuZurevaDocument::alertPresenter()
{
    // Nobody answers on the user's behalf: a question without a presenter is a fault.
    Q_ASSERT_X(m_alertPresenter, "DerevireduvuZurevaDocument", "no alert presenter: set one before asking");
    return m_alertPresenter;
}

void DerevireduvuZurevaDocument::setFileObserver(std::unique_ptr<FileObserver> observer)
{
    m_fileObserver = std::move(observer);
}

void DerevireduvuZurevaDocument::setFileObservingLatency(std::chrono::milliseconds latency)
{
    auto observer = std::make_unique<DocumentFileObserver>(static_cast<FileObservingDocument &>(*this));
    observer->setLatency(latency);
    setFileObserver(std::move(observer));
}

void DerevireduvuZurevaDocument::setProjectDirectoryPath(const QString &path)
{
    m_projectDirectoryPath = path;
    m_fileUrl = QUrl::fromLocalFile(path);
}

ProjectOptions DerevireduvuZurevaDocument::projectOptions() const
{
    return ProjectOptions::fromUserDefaults(UserDefaults::standardUserDefaults());
}

QString DerevireduvuZurevaDocument::displayName() const
{
    // `cleanPath` drops a trailing separator, so "/a/Proj/" yields "Proj" rather than an empty
    // name.
    return QFileInfo(QDir::cleanPath(m_projectDirectoryPath)).fileName();
}

void DerevireduvuZurevaDocument::ignoreNextChangeOfFile(File *file, Language *language)
{
    // The observer is null after `cleanup`; requests made then are dropped.
    if (m_fileObserver)
        m_fileObserver->ignoreNextChangeOfPath(file->absolutePathForLanguage(language));
}

void DerevireduvuZurevaDocument::startObservingOfFileAtPath(const QString &path, File *file)
{
    if (m_fileObserver)
        m_fileObserver->startObservingOfFileAtPath(path, file);
}

void DerevireduvuZurevaDocument::stopObservingOfFileAtPath(const QString &path)
{
    if (m_fileObserver)
        m_fileObserver->stopObservingOfFileAtPath(path);
}

bool DerevireduvuZurevaDocument::prepareWithURL(const QUrl &url, Error *error)
{
    showLoadingProgressIndicator();
    adoptURL(url);
    LoadedProject loaded;
    bool prepared = false;
    Error prepareError;
    // The lambda fills `loaded`, `prepared` and `prepareError` through references to this frame,
    // which are read after `run` returns.
    m_load = std::make_unique<DocumentLoad>([&](DocumentLoad &load) {
        prepared = prepareProjectWithError(loaded, load, &prepareError);
        // A cancelled load skips validation and closing the held batch.
        if (load.isCancelled())
            return;
        Error validationError;
        if (!m_localizationController->validateProject(&validationError))
            loaded.validationError = validationError;
        // Sorting millions of new objects into one change is the loading thread's work too.
        m_context->closeHeldBatch();
    });
    connect(m_load.get(), &DocumentLoad::progressed, this, &DerevireduvuZurevaDocument::showLoadingProgress);
    // The store is the loading thread's until it is done; the window's views hear of it
    // afterwards.
    m_context->holdAnnouncements();
    // A project too large for the memory left fails to open alone: the other documents
    // and their unsaved edits live on.
    bool outOfMemory = false;
    try {
        // Only `std::bad_alloc` is caught; any other exception leaves this method with `m_load`
        // still set.
        m_load->run(m_window != nullptr);
    } catch (const std::bad_alloc &) {
        outOfMemory = true;
    }
    if (!m_load->isCancelled() && !outOfMemory)
        handOverLoadedStore();
    // Read before the reset below destroys the load.
    const bool cancelled = m_load->isCancelled();
    m_load.reset();
    if (cancelled || outOfMemory) {
        // Half a project: the caller closes the document.
        window().hideLoadingSheet();
        if (outOfMemory)
            return Error::set(error, outOfMemoryError());
        return false;
    }
    // Opening is done without undo, so the first Undo cannot take back the logged errors or the
    // observed files.
    m_context->performWithoutUndo([&] { finishOpenProject(loaded); });
    startTrackingChanges();
    hideLoadingProgressIndicator();
    // Scan failures do not end up here; they are collected in `loaded.scanErrors` and logged.
    if (!prepared)
        return Error::set(error, prepareError);
    emit loadingFinished();
    return true;
}

Error DerevireduvuZurevaDocument::outOfMemoryError() const
{
    return Error(ErrorDomain, OutOfMemoryError,
        { { Error::FilePathKey, m_projectDirectoryPath },
            { Error::LocalizedDescriptionKey,
                tr("%1 could not be opened: there is not enough memory to read it").arg(m_projectDirectoryPath) } });
}

void DerevireduvuZurevaDocument::handOverLoadedStore()
{
    // Without a window nobody waits on the event loop, so everything is announced at once.
    if (!m_window) {
        m_context->releaseAnnouncements();
        return;
    }
    // Millions of new objects are announced in parts, with the event loop running
    // between them.
    QEventLoop loop;
    QTimer nextPart;
    // Each zero-interval timeout announces up to `AnnouncedObjectsPerPart` objects and lets
    // pending events run before the next part. The loop ends once `releaseAnnouncements` reports
    // false or the load is cancelled.
    connect(&nextPart, &QTimer::timeout, &loop, [&] {
        if (m_load->isCancelled() || !m_context->releaseAnnouncements(AnnouncedObjectsPerPart))
            loop.quit();
    });
    nextPart.start(0);
    loop.exec();
    // The loop also ends when the application quits.
    if (!m_load->isCancelled())
        m_context->releaseAnnouncements();
}

void DerevireduvuZurevaDocument::cancelLoading()
{
    // Outside `prepareWithURL` there is no load, and cancelling does nothing.
    if (m_load)
        m_load->cancel();
}

void DerevireduvuZurevaDocument::showLoadingProgress(
    qsizetype filesRead, qsizetype fileCount, const QString &currentFile)
{
    window().updateLoadingProgress(filesRead, fileCount, currentFile);
}

void DerevireduvuZurevaDocument::adoptURL(const QUrl &url)
{
    setProjectDirectoryPath(url.toLocalFile());
}

bool DerevireduvuZurevaDocument::prepareProjectWithError(LoadedProject &loaded, DocumentLoad &load, Error *)
{
    // The store comes first: scanning looks up the languages and folders it registered.
    if (!m_coordinator->hasStore())
        m_coordinator->addInMemoryStore();
    Error scanError;
    // A failed scan does not stop the open; its error is kept, and reading goes on with whatever
    // the store holds.
    if (!processProjectWithError(&scanError))
        loaded.scanErrors.append(scanError);
    m_context->save();
    readProject(loaded, load);
    return true;
}

bool DerevireduvuZurevaDocument::processProjectWithError(Error *error)
{
    return m_localizationController->scanDirectory(m_projectDirectoryPath, error);
}

void DerevireduvuZurevaDocument::readProject(LoadedProject &loaded, DocumentLoad &load)
{
    const QList<File *> files = File::findAllFilesInContext(m_context.get());
    // Progress and the observation limit count file–language pairs: 40 files with 3 languages each
    // make 120.
    qsizetype pairCount = 0;
    for (const File *file : files)
        pairCount += file->languages().size();
    load.setFileCount(pairCount);

    // Above the limit no path is observed, and a warning is logged instead of failing the open.
    loaded.observing = pairCount <= MaximumObservedFileLanguagePairs;
    if (!loaded.observing) {
        loaded.readErrors.append(Error(ErrorDomain, TooManyFilesToWatchError,
            { { Error::LocalizedDescriptionKey, tr("Too many files to enable automatic change monitoring") } })
                                     .setSeverity(Error::Severity::Warning));
    }
    m_localizationController->beginReadingFiles(files, &load);
    for (File *file : files) {
        // Cancelling takes effect between files, not inside one.
        if (load.isCancelled())
            break;
        loaded.readErrors.append(internalParseFile(file, &load));
    }
    m_localizationController->endReadingFiles();
    if (!load.isCancelled())
        load.didReadAllFiles();
}

QList<Error> DerevireduvuZurevaDocument::internalParseFile(File *file, ReadProgress *progress)
{
    // Warnings come with a successful read.
    Error error;
    m_localizationController->parseFile(file, &error, progress);
    // A null error means nothing to report, so the list is empty.
    if (error.isNull())
        return {};
    return { error };
}

void DerevireduvuZurevaDocument::observeFile(File *file)
{
    for (const Language *language : file->languages())
        startObservingOfFileAtPath(file->absolutePathForLanguage(language), file);
}

void DerevireduvuZurevaDocument::startTrackingChanges()
{
    m_fileChangeObservingController = std::make_unique<FileChangeObservingController>(m_context.get());
    // Every file starts unmarked once opening is complete, because this runs after
    // `finishOpenProject`.
    for (File *file : File::findAllFilesInContext(m_context.get()))
        file->setHasUnsavedChanges(false);
}

void DerevireduvuZurevaDocument::finishOpenProject(const LoadedProject &loaded)
{
    DocumentLog &log = window().log();
    for (const Error &error : loaded.scanErrors)
        log.logError(error);
    logReadErrors(loaded.readErrors);
    if (loaded.observing) {
        for (File *file : File::findAllFilesInContext(m_context.get()))
            observeFile(file);
    }
    window().refreshNavigation(true);
    // A project with structure gets the default navigation width; otherwise the pane is collapsed.
    if (hasStructure())
        window().setNavigationWidth(DocumentWindow::defaultNavigationWidth);
    else
        window().collapseNavigation();
    NotificationCenter::defaultCenter().post(XRDerevireduvuZurevaDocumentLoadingFinishedNotification, this);
    NotificationCenter::defaultCenter().post(XRCurrentDocumentChangedNotification, this);

    // Opening cannot be undone and leaves the document unedited.
    m_context->processPendingChanges();
    m_context->undoStack()->clear();
    markSaved();

    // The validation finding is logged after the scan and read errors.
    if (!loaded.validationError.isNull())
        log.logError(loaded.validationError);
    log.scrollToTop();
}

QList<Error> DerevireduvuZurevaDocument::writeProject()
{
    return writeMarkedFiles([this](File *file, const QList<Language *> &written) {
        // A language that did not reach the disk stays marked, so that the next Save
        // tries it again.
        for (const Language *language : written)
            file->setHasUnsavedChangesForLanguage(language, false);
        if (!file->hasUnsavedChanges())
            emit fileWritten(file);
    });
}

QList<Error> DerevireduvuZurevaDocument::writeMarkedFiles(const MarkedFilesWrite::DidWrite &didWrite)
{
    return MarkedFilesWrite(m_context.get(), *m_localizationController, window().log()).writeAll(didWrite);
}

void DerevireduvuZurevaDocument::logEditsAppliedToChangedFile(const QString &path)
{
    window().log().addLoggingObjects({ LoggingObject::loggingObjectWithEditsAppliedToChangedFile(path) });
}

bool DerevireduvuZurevaDocument::saveDocument()
{
    // What the user answers (reload the file or not) decides what the save writes.
    if (m_fileObserver && m_fileObserver->isAskingAboutChanges()) {
        m_saveWhenAnswered = true;
        return false;
    }
    m_context->processPendingChanges();
    // Marked files are written before the store is saved. A store save failure is logged and
    // leaves the clean state as it was.
    const QList<Error> failures = writeProject();
    Error error;
    if (!m_context->save(&error)) {
        window().log().logError(error);
        return false;
    }
    // A text that did not reach the disk keeps the document edited, so that closing
    // still asks about it; after a partial write no step of the history is on disk.
    if (failures.isEmpty()) {
        markSaved();
        return true;
    }
    // `resetClean` leaves no point in the history marked clean, so even undoing back to the last
    // save still counts as edited.
    markEditedOutsideHistory();
    showSaveFailures(failures);
    return false;
}

bool DerevireduvuZurevaDocument::saveToURL(const QUrl &, Error *error)
{
    m_context->processPendingChanges();
    // Writing without a `didWrite` callback leaves the per-language marks that `writeProject`'s
    // callback would clear, and emits no `fileWritten`.
    const QList<Error> failures = writeMarkedFiles({});
    // All failures are combined into one error for the caller.
    return failures.isEmpty() || Error::set(error, SaveFailureAlert::combined(failures));
}

void DerevireduvuZurevaDocument::saveToURL(const QUrl &url, const std::function<void(bool success)> &didSave)
{
    Error error;
    const bool saved = saveToURL(url, &error);
    // The combined error is split back into separate failures for the alert.
    if (!saved)
        showSaveFailures(SaveFailureAlert::failuresIn(error));
    if (didSave)
        didSave(saved);
}

void DerevireduvuZurevaDocument::showSaveFailures(const QList<Error> &failures)
{
    QList<Error> reported;
    // Failures the user cancelled are dropped; if none remain, no alert appears.
    std::copy_if(failures.begin(), failures.end(), std::back_inserter(reported),
        [](const Error &failure) { return !XRLocalizationController::isCancelledByUser(failure); });
    if (reported.isEmpty())
        return;
    // `alertPresenter` asserts in debug builds; this check still guards builds without assertions.
    if (AlertPresenter *presenter = alertPresenter())
        presenter->runModal(SaveFailureAlert::alert(reported));
}

void DerevireduvuZurevaDocument::showProgressIndicatorWithText(const QString &text)
{
    window().showLoadingSheet(text);
}

void DerevireduvuZurevaDocument::showLoadingProgressIndicator()
{
    showProgressIndicatorWithText(tr("Loading..."));
}

void DerevireduvuZurevaDocument::hideLoadingProgressIndicator()
{
    window().hideLoadingSheet();
    // Only the successful open sets this flag; the cancel and out-of-memory paths hide the sheet
    // directly.
    m_documentLoadingFinished = true;
}

bool DerevireduvuZurevaDocument::isDocumentEdited() const
{
    // Pending edits are processed first so that the latest change counts.
    m_context->processPendingChanges();
    return !m_context->undoStack()->isClean();
}

void DerevireduvuZurevaDocument::markSaved()
{
    m_context->undoStack()->setClean();
}

void DerevireduvuZurevaDocument::markEditedOutsideHistory()
{
    m_context->undoStack()->resetClean();
}

void DerevireduvuZurevaDocument::close()
{
    m_context->processPendingChanges();
    cleanup();
    DerevireduvuZurevaDocumentController::sharedDocumentController().removeDocument(this);
}

void DerevireduvuZurevaDocument::cleanup()
{
    if (m_cleanupDone)
        return;
    m_cleanupDone = true;
    // The change controller is dropped before the signals and the observer are disconnected.
    m_fileChangeObservingController.reset();
    stopObservingChanges();
    m_projectDirectoryPath.clear();
    if (m_fileObserver) {
        m_fileObserver->stopObservingAll();
        m_fileObserver.reset();
    }
}

void DerevireduvuZurevaDocument::startObservingChanges()
{
    connect(m_context->undoStack(), &UndoStack::cleanChanged, this, &DerevireduvuZurevaDocument::undoStackCleanChanged);
    connect(m_context.get(), &ManagedObjectContext::undoHistoryCleared, this,
        &DerevireduvuZurevaDocument::logUndoHistoryCleared);
}

void DerevireduvuZurevaDocument::stopObservingChanges()
{
    disconnect(m_context->undoStack(), nullptr, this, nullptr);
    disconnect(m_context.get(), nullptr, this, nullptr);
}

void DerevireduvuZurevaDocument::undoStackCleanChanged(bool clean)
{
    // A clean stack means the document is unedited.
    emit documentEditedChanged(!clean);
}

void DerevireduvuZurevaDocument::logUndoHistoryCleared()
{
    LoggingObject entry;
    entry.setLoggingType(LoggingObject::LoggingType::Info);
    entry.setMessage(tr("The undo history was cleared: texts it refers to were read again from disk."));
    window().log().addLoggingObjects({ entry });
}

void DerevireduvuZurevaDocument::refreshNavigation()
{
    // The "Last Scan" node stays included once opening has included it.
    window().refreshNavigation(true);
}

void DerevireduvuZurevaDocument::logReadErrors(const QList<Error> &errors)
{
    DocumentLog &log = window().log();
    for (const Error &error : errors) {
        if (error.domain() == ErrorDomain)
            log.logError(error);
        for (const QVariant &parseError : error.userInfoValue(XRLocalizationController::ParsingErrorsKey).toList())
            log.logError(parseError.value<Error>());
    }
}

void DerevireduvuZurevaDocument::reloadFile(File *file, Language *language)
{
    // Reading replaces what the store holds of the file; the languages not read again
    // keep their marks, so that their edits are still saved.
    const QList<Language *> unsaved = file->unsavedLanguages();
    QList<Error> errors;
    m_context->performWithoutUndo([&] {
        Error error;
        if (language)
            m_localizationController->parseFile(file, language, &error);
        else
            m_localizationController->parseFile(file, &error);
        if (!error.isNull())
            errors.append(error);
    });
    // What the log said about the file is replaced by what reading and checking it say now.
    DocumentLog &log = window().log();
    log.removeEntriesOfFile(file);
    logReadErrors(errors);
    Error findings;
    if (!m_localizationController->validateFile(file, &findings))
        log.logError(findings);
    // The keys' warning marks reach the table.
    m_context->processPendingChanges();
    // Reloading one language clears its mark and keeps the others' previous marks. For example,
    // with en, de and fr, unsaved {de, fr}, reloading de gives en false, de false and fr true. A
    // whole-file reload clears every mark.
    for (const Language *each : file->languages())
        file->setHasUnsavedChangesForLanguage(each, language && each != language && unsaved.contains(each));
    const QList<File *> files = File::findAllFilesInContext(m_context.get());
    // With no marked file left, the document is marked saved.
    if (std::none_of(files.begin(), files.end(), [](const File *each) { return each->hasUnsavedChanges(); }))
        markSaved();
    emit fileReloaded(file);
}

bool DerevireduvuZurevaDocument::holdsKnownText(File *file, Language *language)
{
    return m_localizationController->holdsTextLastReadOrWritten(file, language);
}

void DerevireduvuZurevaDocument::reloadQuestionsAnswered()
{
    // The flag is reset before saving, so a save deferred once runs once.
    if (std::exchange(m_saveWhenAnswered, false))
        saveDocument();
}

void DerevireduvuZurevaDocument::beginAlertSheet(const Alert &alert, AlertDidEnd didEnd)
{
    if (AlertPresenter *presenter = alertPresenter())
        presenter->beginSheet(alert, std::move(didEnd));
}

void DerevireduvuZurevaDocument::updateAlertSheet(const Alert &alert)
{
    // Unlike `beginAlertSheet`, this does not assert: an update without a presenter does nothing.
    if (m_alertPresenter)
        m_alertPresenter->updateSheet(alert);
}
