/*
 * Tests the observer that watches a document's localized files on disk and, through an alert
 * sheet, asks the document whether to reload files changed by other programs. init builds a store
 * with one directory, two languages and two files, writes one text per file and language, and
 * registers every path with the observer. RecordingDocument stands in for the document: it counts
 * navigation refreshes and sheets, records reload requests, and keeps the sheet's completion so
 * each test can answer it. The checks rely on real file-system events, so they wait with timeouts
 * and settle pauses. cleanup frees the observer before the document it was built with, then the
 * store.
 */
#include "app/DocumentFileObserver.h"
#include "app/FileObservingDocument.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/Token.h"

#include "FileWrites.h"
#include "StoreFixture.h"

#include <QtTest>

using namespace std::chrono_literals;
using Button = ReloadAlertQueue::Button;

namespace {
// Passed to the observer in init.
constexpr auto latency = 100ms;
// Long enough for an event to be reported, should one be on its way.
constexpr int settleMs = 500;
// Upper bound for each QTRY wait, well above the latency.
constexpr int timeoutMs = 3000;

using Reloads = QList<std::pair<File *, Language *>>;

// Records what the observer asks of its document; the test answers the sheet.
class RecordingDocument : public FileObservingDocument
{
public:
    void refreshNavigation() override { ++navigationRefreshes; }
    void reloadFile(File *file, Language *language) override { reloads.append({ file, language }); }
    // Holding a completion means a sheet is on screen; a second sheet while one is shown fails the
    // test.
    void beginAlertSheet(const Alert &alert, AlertDidEnd didEnd) override
    {
        QVERIFY2(!m_didEnd, "a second sheet began while one was on screen");
        ++sheetsBegun;
        onScreen = alert;
        m_didEnd = std::move(didEnd);
    }
    // Replaces the alert on screen without counting a new sheet; valid only while a sheet is
    // shown.
    void updateAlertSheet(const Alert &alert) override
    {
        QVERIFY(m_didEnd);
        onScreen = alert;
    }

    bool sheetOnScreen() const { return bool(m_didEnd); }
    void answer(Button button, bool applyToAll)
    {
        QVERIFY(m_didEnd);
        // The completion is cleared before it runs, so the observer can begin the next queued
        // sheet from inside it without tripping the check in beginAlertSheet.
        const AlertDidEnd didEnd = std::exchange(m_didEnd, {});
        didEnd({ int(button), applyToAll });
    }

    int navigationRefreshes = 0;
    int sheetsBegun = 0;
    Alert onScreen;
    Reloads reloads;

private:
    AlertDidEnd m_didEnd;
};
} // namespace

Q_DECLARE_METATYPE(Button)

class TestDocumentFileObserver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The directory belongs to the test object and is reused by every test; cleanup empties
        // it.
        QVERIFY(m_dir.isValid());
        m_store = std::make_unique<StoreFixture>(m_dir.path());
        ManagedObjectContext *context = m_store->main();
        // The empty relative path puts each file at <dir>/<language>.lproj/<name>, the path pathOf
        // rebuilds.
        auto *directory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QString(), context);
        const QList<Language *> languages = { Language::addLanguageWithName(QStringLiteral("en"), context),
            Language::addLanguageWithName(QStringLiteral("de"), context) };
        m_localizable = File::addFileWithPath(QStringLiteral("Localizable.strings"), directory, context);
        m_main = File::addFileWithPath(QStringLiteral("Main.strings"), directory, context);
        m_document = std::make_unique<RecordingDocument>();
        m_observer = std::make_unique<DocumentFileObserver>(*m_document);
        m_observer->setLatency(latency);
        // Two files in two languages give four observed paths, each holding one "greeting" key.
        for (File *file : { m_localizable, m_main }) {
            Token::addTokenWithName(QStringLiteral("greeting"), file, context);
            for (Language *language : languages) {
                file->addLanguage(language);
                const QString path = file->absolutePathForLanguage(language);
                QVERIFY(QDir().mkpath(QFileInfo(path).path()));
                QVERIFY(writeInPlace(path, "\"greeting\" = \"Hello\";\n"));
                // Observation starts only after the file is written.
                m_observer->startObservingOfFileAtPath(path, file);
            }
        }
        context->processPendingChanges();
    }

    void cleanup()
    {
        // The observer is built with the document, so it goes first; the store goes last.
        m_observer.reset();
        m_document.reset();
        m_store.reset();
        QVERIFY(QDir(m_dir.path()).removeRecursively());
        // Recreates the emptied directory so the next init can use the same path.
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    // The announced write is swallowed; the next change by another program is not, also
    // after the announced write replaced the file.
    void ownWriteIsSwallowedOnly_data()
    {
        QTest::addColumn<bool>("atomic");
        QTest::newRow("write in place") << false;
        QTest::newRow("atomic save") << true;
    }
    void ownWriteIsSwallowedOnly()
    {
        QFETCH(bool, atomic);
        const QString path = pathOf(QStringLiteral("de"), QStringLiteral("Localizable.strings"));
        // Announces the observer's own coming write to this path.
        m_observer->ignoreNextChangeOfPath(path);
        const QByteArray text = "\"greeting\" = \"Hallo\";\n";
        QVERIFY(atomic ? writeAtomically(path, text) : writeInPlace(path, text));
        // Waits long enough for the swallowed event to show up had it not been swallowed.
        QTest::qWait(settleMs);
        QCOMPARE(m_document->sheetsBegun, 0);

        // A second write, not announced, must raise the reload sheet.
        QVERIFY(writeInPlace(path, "\"greeting\" = \"Servus\";\n"));
        QTRY_COMPARE_WITH_TIMEOUT(m_document->sheetsBegun, 1, timeoutMs);
        QCOMPARE(
            m_document->onScreen.messageText, QStringLiteral("\"Localizable.strings\" (de) has been changed on disk."));
    }

    // Announcing a write that leaves the text as it was (no event) must not hide the next
    // change by another program.
    void announcementWithoutWriteLapses()
    {
        const QString path = pathOf(QStringLiteral("en"), QStringLiteral("Main.strings"));
        m_observer->ignoreNextChangeOfPath(path);
        // Waits out the settle time with no write, so the announcement meets no event.
        QTest::qWait(settleMs);
        QVERIFY(writeAtomically(path, "\"greeting\" = \"Hi\";\n"));
        QTRY_COMPARE_WITH_TIMEOUT(m_document->sheetsBegun, 1, timeoutMs);
    }

    void outsideWriteAsksToReload_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("do not reload") << Button::DoNotReload << false;
        QTest::newRow("reload from disk") << Button::ReloadFromDisk << true;
    }
    void outsideWriteAsksToReload()
    {
        QFETCH(Button, button);
        QFETCH(bool, reloaded);
        // An atomic write to a path no other test row touches first.
        QVERIFY(writeAtomically(pathOf(QStringLiteral("en"), QStringLiteral("Main.strings")), "\"a\" = \"b\";\n"));
        QTRY_COMPARE_WITH_TIMEOUT(m_document->sheetsBegun, 1, timeoutMs);
        const Alert &alert = m_document->onScreen;
        QCOMPARE(alert.messageText, QStringLiteral("\"Main.strings\" (en) has been changed on disk."));
        QCOMPARE(alert.informativeText,
            QStringLiteral(
                "Do you want to reload the file?\n\n(Reloading overwrites any changes you made since the last save.)"));
        QCOMPARE(
            alert.buttonTitles, QStringList({ QStringLiteral("Do Not Reload"), QStringLiteral("Reload from Disk") }));
        // A single change offers no apply-to-all choice.
        QCOMPARE(alert.suppressionButtonTitle, QString());

        m_document->answer(button, false);
        // Only the language whose file changed.
        Language *english = Language::findLanguageWithName(QStringLiteral("en"), m_store->main());
        const Reloads expected = reloaded ? Reloads { { m_main, english } } : Reloads {};
        QCOMPARE(m_document->reloads, expected);
        // The observer does not touch the model itself; reloading is left to the document, which
        // only records the request.
        QCOMPARE(m_localizable->tokens().size(), 1);
        QVERIFY(!m_document->sheetOnScreen());
    }

    // Three outside writes: one alert on screen offering its answer for the two behind it.
    void outsideWritesQueueOneAlertAtATime_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<bool>("applyToAll");
        QTest::addColumn<int>("reloads");
        QTest::newRow("reload all") << Button::ReloadFromDisk << true << 3;
        QTest::newRow("do not reload all") << Button::DoNotReload << true << 0;
        QTest::newRow("reload the first only") << Button::ReloadFromDisk << false << 1;
    }
    void outsideWritesQueueOneAlertAtATime()
    {
        QFETCH(Button, button);
        QFETCH(bool, applyToAll);
        QFETCH(int, reloads);
        // Three writes to three different observed paths.
        QVERIFY(writeInPlace(pathOf(QStringLiteral("en"), QStringLiteral("Localizable.strings")), "\"a\" = \"1\";\n"));
        QVERIFY(writeInPlace(pathOf(QStringLiteral("de"), QStringLiteral("Localizable.strings")), "\"a\" = \"2\";\n"));
        QVERIFY(writeInPlace(pathOf(QStringLiteral("de"), QStringLiteral("Main.strings")), "\"a\" = \"3\";\n"));
        // "2 more" shows all three changes queued; the count of one sheet shows later changes
        // update the shown alert instead of opening new ones.
        QTRY_COMPARE_WITH_TIMEOUT(m_document->onScreen.suppressionButtonTitle,
            QStringLiteral("Apply action to all files (2 more)."), timeoutMs);
        QCOMPARE(m_document->sheetsBegun, 1);

        // Each file is read again in its language.
        m_document->answer(button, applyToAll);
        // Apply-to-all answers every queued change at once: three reloads or none; otherwise only
        // the first is reloaded.
        QCOMPARE(m_document->reloads.size(), reloads);
        if (applyToAll) {
            QVERIFY(!m_document->sheetOnScreen());
            QCOMPARE(m_document->sheetsBegun, 1);
            return;
        }
        // Without apply-to-all, the next queued change opens its own sheet from inside the answer,
        // and the count behind it drops.
        QCOMPARE(m_document->sheetsBegun, 2);
        QCOMPARE(m_document->onScreen.suppressionButtonTitle, QStringLiteral("Apply action to all files (1 more)."));
        m_document->answer(Button::DoNotReload, false);
        QCOMPARE(m_document->sheetsBegun, 3);
        // The last change has none behind it, so it shows no suppression button.
        QCOMPARE(m_document->onScreen.suppressionButtonTitle, QString());
        m_document->answer(Button::DoNotReload, false);
        QVERIFY(!m_document->sheetOnScreen());
        QCOMPARE(m_document->reloads.size(), 1);
    }

    void deletionOnlyRefreshesNavigation()
    {
        // Deleting an observed file must refresh navigation once and raise no reload sheet; the
        // extra wait catches a late second refresh.
        QVERIFY(QFile::remove(pathOf(QStringLiteral("de"), QStringLiteral("Main.strings"))));
        QTRY_COMPARE_WITH_TIMEOUT(m_document->navigationRefreshes, 1, timeoutMs);
        QTest::qWait(settleMs);
        QCOMPARE(m_document->navigationRefreshes, 1);
        QCOMPARE(m_document->sheetsBegun, 0);
    }

    void stoppedPathsAreNotReported()
    {
        const QString stopped = pathOf(QStringLiteral("en"), QStringLiteral("Main.strings"));
        // A stopped path goes unreported while the other paths stay observed; then nothing is
        // reported after everything is stopped.
        m_observer->stopObservingOfFileAtPath(stopped);
        QVERIFY(writeInPlace(stopped, "\"a\" = \"b\";\n"));
        QTest::qWait(settleMs);
        QCOMPARE(m_document->sheetsBegun, 0);

        m_observer->stopObservingAll();
        QVERIFY(writeInPlace(pathOf(QStringLiteral("de"), QStringLiteral("Main.strings")), "\"a\" = \"b\";\n"));
        QTest::qWait(settleMs);
        QCOMPARE(m_document->sheetsBegun, 0);
    }

    // The document closes while a reload alert is on screen; its late answer reloads nothing.
    void answerAfterCloseIsIgnored()
    {
        QVERIFY(writeInPlace(pathOf(QStringLiteral("en"), QStringLiteral("Main.strings")), "\"a\" = \"b\";\n"));
        QTRY_VERIFY_WITH_TIMEOUT(m_document->sheetOnScreen(), timeoutMs);
        // The observer goes away while the document still holds the sheet's completion; answering
        // afterwards must not request a reload.
        m_observer.reset();
        m_document->answer(Button::ReloadFromDisk, false);
        QVERIFY(m_document->reloads.isEmpty());
    }

private:
    QString pathOf(const QString &language, const QString &fileName) const
    {
        return m_dir.filePath(language + QStringLiteral(".lproj/") + fileName);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<RecordingDocument> m_document;
    std::unique_ptr<DocumentFileObserver> m_observer;
    File *m_localizable = nullptr;
    File *m_main = nullptr;
};

QTEST_GUILESS_MAIN(TestDocumentFileObserver)
#include "tst_documentfileobserver.moc"
