#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/DocumentDisplay.h"
#include "app/DocumentLoad.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Language.h"
#include "platform/ManagedObjectContext.h"
#include "platform/NotificationCenter.h"

#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

struct Progress
{
    qsizetype filesRead;
    qsizetype fileCount;
    QString currentFile;
};

// A window that records the loading progress and may answer it.
class ProgressWindow : public HeadlessDocumentWindow
{
public:
    using HeadlessDocumentWindow::HeadlessDocumentWindow;
    void updateLoadingProgress(qsizetype filesRead, qsizetype fileCount, const QString &currentFile) override
    {
        progress.append({ filesRead, fileCount, currentFile });
        if (onProgress)
            onProgress();
    }
    QList<Progress> progress;
    std::function<void()> onProgress;
};

// A folder document whose scan, on the loading thread, waits until the window's thread
// opens the gate: what the window's thread did meanwhile happened during the load.
class GatedDocument : public DerevireduvuZurevaDocument
{
public:
    bool processProjectWithError(Error *error) override
    {
        gateWasOpened = gate.tryAcquire(1, 10000);
        return DerevireduvuZurevaDocument::processProjectWithError(error);
    }
    QSemaphore gate;
    bool gateWasOpened = false;
};

// Gives each document a recording window, as the application gives it a real one.
class RecordingDisplay : public DocumentDisplay
{
public:
    void makeWindowControllers(DerevireduvuZurevaDocument &document) override
    {
        window = std::make_unique<ProgressWindow>(document.managedObjectContext());
        window->onProgress = [&document] { document.cancelLoading(); };
        document.setWindow(window.get());
    }
    void showWindows(DerevireduvuZurevaDocument &) override { }
    void closeWindows(DerevireduvuZurevaDocument &document) override
    {
        document.setWindow(nullptr);
        ++closed;
    }
    std::unique_ptr<ProgressWindow> window;
    int closed = 0;
};

const QString Localizable = QStringLiteral("Localizable.strings");

void writeProject(const ProjectFolder &folder)
{
    for (const char *language : { "en", "de", "fr" })
        folder.writeStrings(QLatin1String(language), Localizable, { { "hello", QLatin1String(language) } });
    folder.writeStrings(QStringLiteral("en"), QStringLiteral("Other.strings"), { { "ok", "OK" } });
}

} // namespace

class TestDocumentLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progressCountsEachFileInEachLanguage()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeProject(folder);
        DerevireduvuZurevaDocument document;
        ProgressWindow window(document.managedObjectContext());
        document.setWindow(&window);
        QVERIFY(document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr));

        // Each of the four files on disk once, before it is read; then all of them.
        QCOMPARE(window.progress.size(), 5);
        QStringList current;
        for (qsizetype index = 0; index < window.progress.size(); ++index) {
            QCOMPARE(window.progress[index].filesRead, index);
            QCOMPARE(window.progress[index].fileCount, 4);
            current.append(window.progress[index].currentFile);
        }
        QCOMPARE(current.takeLast(), QString());
        current.sort();
        QCOMPARE(current,
            QStringList({ "de.lproj/Localizable.strings", "en.lproj/Localizable.strings", "en.lproj/Other.strings",
                "fr.lproj/Localizable.strings" }));
        QCOMPARE(Language::findLanguagesInContext(document.managedObjectContext()).size(), 3);
    }

    void eventLoopRunsWhileTheProjectIsRead()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeProject(folder);
        GatedDocument document;
        ProgressWindow window(document.managedObjectContext());
        document.setWindow(&window);
        // The window's views hear of the store only once every file is read.
        int announcementsWhileReading = 0;
        int announcements = 0;
        connect(document.managedObjectContext(), &ManagedObjectContext::objectsDidChange, this, [&] {
            ++announcements;
            if (window.progress.isEmpty() || !window.progress.constLast().currentFile.isEmpty())
                ++announcementsWhileReading;
        });
        // Fires only if the event loop runs while the loading thread waits for it.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(document.isLoading());
            document.gate.release();
        });
        QSignalSpy finished(&document, &DerevireduvuZurevaDocument::loadingFinished);
        QVERIFY(document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr));
        QVERIFY(document.gateWasOpened);
        QCOMPARE(finished.size(), 1);
        QVERIFY(announcements > 0);
        QCOMPARE(announcementsWhileReading, 0);
        QCOMPARE(File::findAllFilesInContext(document.managedObjectContext()).size(), 2);
    }

    void cancelledLoadClosesTheDocument()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeProject(folder);
        DerevireduvuZurevaDocumentController controller;
        RecordingDisplay display;
        controller.setDocumentDisplay(&display);
        QStringList notifications;
        NotificationCenter::defaultCenter().addObserver(this, XRDerevireduvuZurevaDocumentLoadingFinishedNotification,
            nullptr, [&](const Notification &notification) { notifications.append(notification.name()); });

        bool completed = false;
        DerevireduvuZurevaDocument *opened = nullptr;
        Error openError;
        controller.openDocumentWithContentsOfURL(QUrl::fromLocalFile(folder.path()), true,
            [&](DerevireduvuZurevaDocument *document, bool, const Error &error) {
                completed = true;
                opened = document;
                openError = error;
            });
        NotificationCenter::defaultCenter().removeObserver(this);

        QVERIFY(completed);
        QCOMPARE(opened, nullptr);
        // Cancelling is no failure to alert about.
        QVERIFY(openError.isNull());
        QVERIFY(controller.documents().isEmpty());
        QCOMPARE(display.closed, 1);
        QVERIFY(notifications.isEmpty());
        // The window heard of the load's start, never of a navigation to show.
        QVERIFY(!display.window->calls().contains("refreshNavigation withLastScan"));
        QVERIFY(controller.recentDocumentURLs().isEmpty());
        // The document goes with the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cancelBeforeReadingStopsAtTheNextFile()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeProject(folder);
        GatedDocument document;
        ProgressWindow window(document.managedObjectContext());
        document.setWindow(&window);
        QTimer::singleShot(0, this, [&] {
            document.cancelLoading();
            document.gate.release();
        });
        QSignalSpy finished(&document, &DerevireduvuZurevaDocument::loadingFinished);
        Error error;
        QVERIFY(!document.prepareWithURL(QUrl::fromLocalFile(folder.path()), &error));
        QVERIFY(error.isNull());
        QCOMPARE(finished.size(), 0);
        QVERIFY(!document.isLoading());
        QVERIFY(window.progress.isEmpty());
        QCOMPARE(window.calls(), (QStringList { "showLoadingSheet Loading...", "hideLoadingSheet" }));
        document.close();
    }

    // An allocation that fails on the loading thread fails the opening of that document
    // alone, with an error naming its project: the process and its other documents live.
    void allocationFailureOnTheLoadingThreadFailsTheOpening()
    {
        class ExhaustingDocument : public DerevireduvuZurevaDocument
        {
        public:
            bool processProjectWithError(Error *) override { throw std::bad_alloc(); }
        };
        TestDefaults defaults;
        ProjectFolder folder;
        writeProject(folder);
        ExhaustingDocument document;
        ProgressWindow window(document.managedObjectContext());
        document.setWindow(&window);
        QSignalSpy finished(&document, &DerevireduvuZurevaDocument::loadingFinished);
        Error error;
        QVERIFY(!document.prepareWithURL(QUrl::fromLocalFile(folder.path()), &error));
        QCOMPARE(error.code(), int(DerevireduvuZurevaDocument::OutOfMemoryError));
        QVERIFY2(error.localizedDescription().contains(folder.path()), qPrintable(error.localizedDescription()));
        QCOMPARE(finished.size(), 0);
        QVERIFY(!document.isLoading());
        document.close();
    }

    // The loading sheet moves while the files are read, not only once all are: a report
    // reaches the window's thread while the loading thread waits for it to arrive.
    void reportsReachTheWindowWhileTheLoadRuns()
    {
        QSemaphore delivered;
        bool deliveredWhileRunning = false;
        DocumentLoad load([&](DocumentLoad &running) {
            running.didReadAllFiles();
            deliveredWhileRunning = delivered.tryAcquire(1, 10000);
        });
        connect(&load, &DocumentLoad::progressed, this, [&] { delivered.release(); });
        load.run(true);
        QVERIFY(deliveredWhileRunning);
    }

    // Each thread allocates from a malloc arena of its own: a project opened again on a
    // new thread would not reuse the memory that closing it freed.
    void successiveLoadsRunOnOneThread()
    {
        static thread_local int loadsOnThisThread = 0;
        QList<int> loadsBefore;
        for (const bool keepEventLoop : { true, false }) {
            DocumentLoad load([&](DocumentLoad &) { loadsBefore.append(loadsOnThisThread++); });
            load.run(keepEventLoop);
        }
        QCOMPARE(loadsOnThisThread, 0);
        QCOMPARE(loadsBefore.size(), 2);
        QCOMPARE(loadsBefore.last(), loadsBefore.first() + 1);
    }
};

QTEST_GUILESS_MAIN(TestDocumentLoad)
#include "tst_documentload.moc"
