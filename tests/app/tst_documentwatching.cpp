/*
 * Tests how an open document reacts when its strings files change on disk. Each test opens a
 * WatchedProject of two files in en and de with a short observing latency. It writes a file in
 * place from outside, waits up to a timeout for an alert or a reload signal, then checks the
 * texts, the undo history, the log and what the next Save writes. SheetPresenter keeps one sheet
 * pending until the test answers it. ScriptedAlertPresenter answers modal alerts from a queue
 * filled before the project opens.
 */
#include "FileWrites.h"
#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/UndoStack.h"
#include "project/AlertPresenter.h"

#include "DocumentTexts.h"
#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QSaveFile>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace std::chrono_literals;

namespace {
// Passed to setFileObservingLatency; kept well below timeoutMs so a report arrives inside every
// wait.
constexpr auto latency = 100ms;
// Long enough for an event to be reported, should one be on its way.
constexpr int settleMs = 600;
// Upper bound for each QTRY wait on an alert, a sheet or a signal.
constexpr int timeoutMs = 3000;

// The values are the button indices sent back in a response; they match buttonTitles, index 0 "Do
// Not Reload" and 1 "Reload from Disk".
enum class Button { DoNotReload = 0, ReloadFromDisk = 1 };

// Keeps each sheet on screen until the test answers it, as a window does.
class SheetPresenter : public AlertPresenter
{
public:
    // Only sheets are expected here, so a modal request gets a default response.
    Response runModal(const Alert &) override { return {}; }
    // Records the alert and holds its completion until answer() is called.
    void beginSheet(const Alert &alert, SheetDidEnd didEnd) override
    {
        QVERIFY2(!m_didEnd, "a second sheet began while one was on screen");
        sheets.append(alert);
        m_didEnd = std::move(didEnd);
    }
    void updateSheet(const Alert &alert) override { sheets.last() = alert; }

    // True while a completion is held, i.e. a sheet waits for its answer.
    bool onScreen() const { return bool(m_didEnd); }
    void answer(Button button, bool applyToAll)
    {
        QVERIFY(m_didEnd);
        // The completion is taken out before it runs, so it may begin the next queued sheet
        // without tripping the one-sheet check in beginSheet.
        const SheetDidEnd didEnd = std::exchange(m_didEnd, {});
        didEnd({ int(button), applyToAll });
    }

    // Every sheet begun, as last shown.
    QList<Alert> sheets;

private:
    SheetDidEnd m_didEnd;
};

const QString Localizable = QStringLiteral("Localizable.strings");
const QString Other = QStringLiteral("Other.strings");

// A project of two files in en and de, open in a document that watches with a short latency.
struct WatchedProject
{
    // The window takes the document's context, which works because document is declared, and so
    // constructed, before window.
    explicit WatchedProject(AlertPresenter &presenter) : window(document.managedObjectContext())
    {
        folder.writeStrings(QStringLiteral("en"), Localizable, { { "hello", "Hello" } });
        folder.writeStrings(QStringLiteral("de"), Localizable, { { "hello", "Hallo" } });
        folder.writeStrings(QStringLiteral("en"), Other, { { "ok", "OK" } });
        folder.writeStrings(QStringLiteral("de"), Other, { { "ok", "Gut" } });
        document.setWindow(&window);
        document.setAlertPresenter(&presenter);
        document.setFileObservingLatency(latency);
        // Files are written and the document registered before prepareWithURL, which reads the
        // folder.
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
        // Kept for each test to verify rather than checked here.
        opened = document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr);
    }

    // Counts the calls the headless window recorded under this label, to measure navigation
    // refreshes.
    int navigationRefreshes() const { return window.calls().count(QStringLiteral("refreshNavigation withLastScan")); }

    // Declared before the document, so defaults and folder outlive it on destruction.
    TestDefaults defaults;
    ProjectFolder folder;
    DerevireduvuZurevaDocument document;
    // Built after document, in declaration order, since it wraps that document.
    DocumentTexts texts { document };
    HeadlessDocumentWindow window;
    bool opened = false;
};
} // namespace

Q_DECLARE_METATYPE(Button)

class TestDocumentWatching : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Our save is announced and swallowed, also when it replaced the file; the next
    // change by another program is reported again.
    void ownSaveRaisesNoAlert()
    {
        // The project does not write anything until the test saves.
        SheetPresenter sheets;
        WatchedProject project(sheets);
        QVERIFY(project.opened);
        project.texts.edit(Localizable, "hello", "de", QStringLiteral("Servus"));

        // The document's own write must pass without a sheet.
        project.document.saveDocument();
        QVERIFY(project.folder.read("de.lproj/Localizable.strings").contains("\"Servus\""));
        // Waits long enough for a report of the save to arrive if one were coming.
        QTest::qWait(settleMs);
        QVERIFY(sheets.sheets.isEmpty());

        // A write by another program after the own save must be reported again.
        QVERIFY(writeInPlace(project.folder.pathOf("de.lproj/Localizable.strings"), "\"hello\" = \"Moin\";\n"));
        QTRY_VERIFY_WITH_TIMEOUT(sheets.onScreen(), timeoutMs);
        QCOMPARE(sheets.sheets.first().messageText,
            QStringLiteral("\"Localizable.strings\" (de) has been changed on disk."));
    }

    // The answer decides whether the store takes the file's new texts; a reloaded File
    // matches the disk again and is not written by the next Save.
    void outsideWriteIsReported_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("reload from disk") << Button::ReloadFromDisk << "Moin";
        QTest::newRow("do not reload") << Button::DoNotReload << "Servus";
    }

    void outsideWriteIsReported()
    {
        // Queued before the project opens, so the modal question is answered at once.
        QFETCH(Button, button);
        // Without sheets the question is asked modally.
        ScriptedAlertPresenter alerts;
        // The response pairs the button index with the apply-to-all flag; a single file needs no
        // flag.
        alerts.enqueueResponse({ int(button), false });
        WatchedProject project(alerts);
        QVERIFY(project.opened);
        project.texts.edit(Localizable, "hello", "de", QStringLiteral("Servus"));

        QVERIFY(writeInPlace(project.folder.pathOf("de.lproj/Localizable.strings"), "\"hello\" = \"Moin\";\n"));
        QTRY_COMPARE_WITH_TIMEOUT(alerts.shownAlerts().size(), 1, timeoutMs);

        const Alert &alert = alerts.shownAlerts().first();
        QCOMPARE(alert.buttonTitles, (QStringList { "Do Not Reload", "Reload from Disk" }));
        // With one changed file the alert offers no apply-to-all check box.
        QVERIFY(alert.suppressionButtonTitle.isEmpty());
        // Reloading takes the disk's "Moin"; not reloading keeps the unsaved "Servus".
        QTEST(project.texts.value(Localizable, "hello", "de"), "expected");
        // The en text of the same file is untouched either way.
        QCOMPARE(project.texts.value(Localizable, "hello", "en"), QStringLiteral("Hello"));
        // After a reload the File matches the disk and is no longer marked; after "Do Not Reload"
        // the edited file stays marked.
        QCOMPARE(project.texts.markedFiles().isEmpty(), button == Button::ReloadFromDisk);
    }

    // A reload that fails is logged, and the file it could not read is not written over
    // by the next Save.
    void failedReloadKeepsTheFileOutOfSaves()
    {
        ScriptedAlertPresenter alerts;
        alerts.enqueueResponse({ int(Button::ReloadFromDisk), false });
        WatchedProject project(alerts);
        QVERIFY(project.opened);
        const QByteArray broken = "\"hello\" = \"Moin\"\n\"bye\" = \"Tschüss\";\n";
        QVERIFY(writeInPlace(project.folder.pathOf("de.lproj/Localizable.strings"), broken));
        QTRY_COMPARE_WITH_TIMEOUT(alerts.shownAlerts().size(), 1, timeoutMs);
        // The de text shows neither the old nor the disk's value after the failed reload.
        QCOMPARE(project.texts.value(Localizable, "hello", "de"), QStringLiteral("<none>"));
        QVERIFY(project.window.log().errorCount() > 0);
        // The file is checked again too: its unread texts count as missing.
        const QList<LoggingObject> &entries = project.window.log().entries();
        // Finds the first entry that counts as an error.
        const auto logged = std::find_if(
            entries.begin(), entries.end(), [](const LoggingObject &entry) { return entry.countsAsError(); });
        QVERIFY(logged != entries.end());
        QCOMPARE(logged->message(),
            QStringLiteral("Error parsing de.lproj/Localizable.strings: line 2 at position 1: expected ';' after the "
                           "key \"hello\""));

        // An en edit makes the file due for saving; the Save must leave the unreadable de file
        // byte for byte as found.
        project.texts.edit(Localizable, "hello", "en", QStringLiteral("Hi"));
        project.document.saveDocument();
        QCOMPARE(project.folder.read("de.lproj/Localizable.strings"), broken);
        QVERIFY(project.folder.read("en.lproj/Localizable.strings").contains("\"Hi\""));
    }

    // Reloading is no edit: no undo step, and the reloaded file matches the disk. Only
    // the changed language is read again: the edits of the File's other languages and
    // their steps stay. A history whose steps refer to the replaced texts is cleared (the
    // log says so); any other history is kept and undoes only the user's edits.
    void reloadIsNoUndoStep_data()
    {
        // The edit lands in another file, in the reloaded file's other language, or in the
        // reloaded language itself; only the last clears the history.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("original");
        QTest::addColumn<bool>("historyCleared");
        QTest::newRow("edit in another file") << Other << "en"
                                              << "ok"
                                              << "OK" << false;
        QTest::newRow("edit in another language of the reloaded file") << Localizable << "en"
                                                                       << "hello"
                                                                       << "Hello" << false;
        QTest::newRow("edit in the reloaded file") << Localizable << "de"
                                                   << "hello"
                                                   << "Hallo" << true;
    }

    void reloadIsNoUndoStep()
    {
        QFETCH(QString, file);
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, original);
        QFETCH(bool, historyCleared);
        ScriptedAlertPresenter alerts;
        alerts.enqueueResponse({ int(Button::ReloadFromDisk), false });
        WatchedProject project(alerts);
        QVERIFY(project.opened);
        // The undo stack of the document's context, checked after the reload.
        UndoStack *undoStack = project.document.managedObjectContext()->undoStack();
        // Waits on the reload signal rather than on the alert, which is answered from the queue.
        QSignalSpy reloaded(&project.document, &DerevireduvuZurevaDocument::fileReloaded);
        // The user's edit is made before the outside write, so it is in the history when the
        // reload happens.
        project.texts.edit(file, key, language, QStringLiteral("Edited"));

        QVERIFY(writeInPlace(project.folder.pathOf("de.lproj/Localizable.strings"), "\"hello\" = \"Moin\";\n"));
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 1, timeoutMs);

        QCOMPARE(project.texts.value(Localizable, "hello", "de"), QStringLiteral("Moin"));
        // When the history is cleared, the edited de text is replaced by the disk's value, so it
        // reads "Moin".
        QCOMPARE(project.texts.value(file, key, language),
            historyCleared ? QStringLiteral("Moin") : QStringLiteral("Edited"));
        // The edit's one step stays unless the history was cleared; the reload itself adds none.
        QCOMPARE(undoStack->count(), historyCleared ? 0 : 1);
        // With the history cleared nothing is left unsaved, so the document is not edited.
        QCOMPARE(project.document.isDocumentEdited(), !historyCleared);
        const QString cleared
            = QStringLiteral("The undo history was cleared: texts it refers to were read again from disk.");
        QStringList messages;
        for (const LoggingObject &entry : project.window.log().entries())
            messages.append(entry.message());
        QCOMPARE(messages.contains(cleared), historyCleared);
        // Snapshot after the reload, so only the Save's writes count.
        const auto before = project.folder.snapshot();
        project.document.saveDocument();
        // Only the edited language's file is written; with the history cleared nothing is written,
        // since the reloaded file already matches the disk.
        QCOMPARE(project.folder.changedSince(before),
            historyCleared ? QStringList() : QStringList { language + QStringLiteral(".lproj/") + file });
        QVERIFY(!project.document.isDocumentEdited());
        if (historyCleared)
            return;

        // Undo takes back the user's edit, never the reload.
        undoStack->undo();
        // Undo restores the original text, e.g. "OK" for the edit in Other.strings.
        QCOMPARE(project.texts.value(file, key, language), original);
        File *localizable = project.texts.file(Localizable);
        // Undo must not bring back a second "hello" token next to the reloaded one.
        QCOMPARE(
            Token::findTokensWithName(QStringLiteral("hello"), localizable, localizable->managedObjectContext()).size(),
            1);
        // The reloaded de value survives the undo.
        QCOMPARE(project.texts.value(Localizable, "hello", "de"), QStringLiteral("Moin"));
    }

    // Two files changed at once: one sheet on screen, the other queued behind it; the
    // check box carries the answer to both.
    void severalFilesChangedAtOnce_data()
    {
        // "reload none" sends the check box set, so both files keep their texts and no second
        // sheet appears.
        QTest::addColumn<Button>("button");
        QTest::addColumn<bool>("applyToAll");
        QTest::newRow("reload all") << Button::ReloadFromDisk << true;
        QTest::newRow("reload the first only") << Button::ReloadFromDisk << false;
        QTest::newRow("reload none") << Button::DoNotReload << true;
    }

    void severalFilesChangedAtOnce()
    {
        QFETCH(Button, button);
        QFETCH(bool, applyToAll);
        SheetPresenter sheets;
        WatchedProject project(sheets);
        QVERIFY(project.opened);

        QVERIFY(writeInPlace(project.folder.pathOf("de.lproj/Localizable.strings"), "\"hello\" = \"Moin\";\n"));
        QVERIFY(writeInPlace(project.folder.pathOf("en.lproj/Other.strings"), "\"ok\" = \"Okay\";\n"));
        // value(0) yields a default Alert while no sheet exists, so the wait can poll before the
        // first sheet; the title names one more file queued behind it.
        QTRY_COMPARE_WITH_TIMEOUT(sheets.sheets.value(0).suppressionButtonTitle,
            QStringLiteral("Apply action to all files (1 more)."), timeoutMs);
        const QStringList messages = { QStringLiteral("\"Localizable.strings\" (de) has been changed on disk."),
            QStringLiteral("\"Other.strings\" (en) has been changed on disk.") };
        // The two reports may come in either order, so the test finds which file came first.
        const bool localizableFirst = sheets.sheets.first().messageText == messages.first();
        QCOMPARE(sheets.sheets.first().messageText, messages.value(localizableFirst ? 0 : 1));

        sheets.answer(button, applyToAll);
        // Without apply-to-all, the queued file's sheet comes up next.
        QCOMPARE(sheets.onScreen(), !applyToAll);
        if (sheets.onScreen()) {
            QCOMPARE(sheets.sheets.last().messageText, messages.value(localizableFirst ? 1 : 0));
            // The last queued sheet has no other files to apply to, so it has no check box.
            QVERIFY(sheets.sheets.last().suppressionButtonTitle.isEmpty());
            // The second file is always left unreloaded, so only the first answer can reload it.
            sheets.answer(Button::DoNotReload, false);
        }

        // E.g. "reload the first only" with Localizable first: localizableReloaded is true and
        // otherReloaded false.
        const bool reloadFirst = button == Button::ReloadFromDisk;
        const bool reloadBoth = reloadFirst && applyToAll;
        const bool localizableReloaded = reloadBoth || (reloadFirst && localizableFirst);
        const bool otherReloaded = reloadBoth || (reloadFirst && !localizableFirst);
        QCOMPARE(project.texts.value(Localizable, "hello", "de"), localizableReloaded ? "Moin" : "Hallo");
        QCOMPARE(project.texts.value(Other, "ok", "en"), otherReloaded ? "Okay" : "OK");
    }

    // A file that another program deleted, or one that is no longer watched, raises no alert.
    void noAlertWithoutAChangedFile_data()
    {
        // A deleted file is expected to cause one navigation refresh; a file no longer watched
        // causes none.
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("deleted") << true << false << 1;
        QTest::newRow("watching stopped") << false << true << 0;
    }

    void noAlertWithoutAChangedFile()
    {
        QFETCH(bool, deleted);
        QFETCH(bool, stopped);
        SheetPresenter sheets;
        WatchedProject project(sheets);
        QVERIFY(project.opened);
        // Baseline, since opening already refreshes the navigation.
        const int refreshesAfterOpening = project.navigationRefreshes();
        const QString path = project.folder.pathOf("de.lproj/Localizable.strings");
        if (stopped)
            project.document.stopObservingOfFileAtPath(path);

        // Deletes the file or writes it in place, depending on the row.
        QVERIFY(deleted ? QFile::remove(path) : writeInPlace(path, "\"hello\" = \"Moin\";\n"));

        QFETCH(int, refreshes);
        // Waits for the expected refresh only when one is due.
        if (refreshes > 0)
            QTRY_COMPARE_WITH_TIMEOUT(project.navigationRefreshes(), refreshesAfterOpening + refreshes, timeoutMs);
        // Then waits out any late event, so an extra refresh or sheet would show up in the checks
        // below.
        QTest::qWait(settleMs);
        QCOMPARE(project.navigationRefreshes(), refreshesAfterOpening + refreshes);
        QVERIFY(sheets.sheets.isEmpty());
        // Neither case changes the stored text.
        QCOMPARE(project.texts.value(Localizable, "hello", "de"), QStringLiteral("Hallo"));
    }

    // A closed document watches nothing, even with a change on its way.
    void closingStopsWatching()
    {
        SheetPresenter sheets;
        WatchedProject project(sheets);
        QVERIFY(project.opened);
        // The write happens before closing, so its report may still be pending when the document
        // closes.
        QVERIFY(writeInPlace(project.folder.pathOf("de.lproj/Localizable.strings"), "\"hello\" = \"Moin\";\n"));

        project.document.close();

        // Gives a pending report time to arrive; none must reach the presenter.
        QTest::qWait(settleMs);
        QVERIFY(sheets.sheets.isEmpty());
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestDocumentWatching)
#include "tst_documentwatching.moc"
