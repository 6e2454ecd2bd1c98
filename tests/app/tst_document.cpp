/*
 * Qt Test suite for the document's open, save, undo and close behaviour. Each test writes a
 * ProjectFolder to disk and opens it through OpenDocument, which sits on a headless window with
 * scripted alerts and a file observer that records calls. Each test then checks what the document
 * did to the texts, the window's calls and log, the files on disk and the observer. TestDefaults
 * is created first in each test and lives for the whole test.
 */
#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/FileObserver.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoStack.h"
#include "project/XRLocalizationController.h"

#include "DocumentTexts.h"
#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// What the document asked of its file observer; outlives the observer, which the
// document owns.
struct ObserverRecord
{
    QStringList started;
    QStringList stopped;
    QStringList ignored;
    int stopAllCount = 0;
};

class RecordingFileObserver : public FileObserver
{
public:
    // The record is shared, so the test keeps reading it through its own pointer while the
    // document holds the observer.
    explicit RecordingFileObserver(std::shared_ptr<ObserverRecord> record) : m_record(std::move(record)) { }
    void startObservingOfFileAtPath(const QString &path, File *) override { m_record->started.append(path); }
    void stopObservingOfFileAtPath(const QString &path) override { m_record->stopped.append(path); }
    void ignoreNextChangeOfPath(const QString &path) override { m_record->ignored.append(path); }
    void stopObservingAll() override { ++m_record->stopAllCount; }

private:
    std::shared_ptr<ObserverRecord> m_record;
};

// A document on a headless window, alerts and observer of the test's own.
struct OpenDocument
{
    // window is built from the document's context, so document has to be declared before window;
    // the member order below keeps that.
    OpenDocument() : window(document.managedObjectContext()), record(std::make_shared<ObserverRecord>())
    {
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        document.setFileObserver(std::make_unique<RecordingFileObserver>(record));
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
    }
    bool open(const ProjectFolder &folder)
    {
        // True when opening succeeded; the tests check the window's log for the messages it
        // produced.
        return document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr);
    }

    // Gathers the window log's messages of one type, in the order they were logged.
    QStringList messages(LoggingObject::LoggingType type)
    {
        QStringList found;
        for (const LoggingObject &entry : window.log().entries()) {
            if (entry.loggingType() == type)
                found.append(entry.message());
        }
        return found;
    }
    DerevireduvuZurevaDocument document;
    DocumentTexts texts { document };
    HeadlessDocumentWindow window;
    ScriptedAlertPresenter alerts;
    std::shared_ptr<ObserverRecord> record;
};

// Each test's project has both files in en, de and fr.
const QString Localizable = QStringLiteral("Localizable.strings");
const QString Other = QStringLiteral("Other.strings");
} // namespace

class TestDocument : public QObject
{
    Q_OBJECT

private:
    // fr lacks "bye", which produces the one missing-translation warning. Two files in three
    // languages give the six observed paths.
    static void writeThreeLanguages(const ProjectFolder &folder)
    {
        folder.writeStrings(QStringLiteral("en"), Localizable, { { "hello", "Hello" }, { "bye", "Bye" } });
        folder.writeStrings(QStringLiteral("de"), Localizable, { { "hello", "Hallo" }, { "bye", "Tschüss" } });
        folder.writeStrings(QStringLiteral("fr"), Localizable, { { "hello", "Bonjour" } });
        for (const char *language : { "en", "de", "fr" })
            folder.writeStrings(QLatin1String(language), Other, { { "ok", QStringLiteral("OK %1").arg(language) } });
    }

private Q_SLOTS:
    void openingReadsValidatesAndFinishesInOrder()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeThreeLanguages(folder);
        OpenDocument open;
        QStringList notifications;
        auto &center = NotificationCenter::defaultCenter();
        for (const QString &name :
            { XRDerevireduvuZurevaDocumentLoadingFinishedNotification, XRCurrentDocumentChangedNotification }) {
            // Only notifications sent by this document are recorded, in the order they arrive.
            center.addObserver(
                this, name, &open.document, [&](const Notification &n) { notifications.append(n.name()); });
        }

        QSignalSpy finished(&open.document, &DerevireduvuZurevaDocument::loadingFinished);
        QVERIFY(open.open(folder));
        // Removed at once, so that the lambdas, which hold references to locals, never fire after
        // the test returns.
        center.removeObserver(this);

        QCOMPARE(finished.size(), 1);
        // Reading the files is not an edit: opening leaves no undo steps.
        QCOMPARE(open.document.managedObjectContext()->undoStack()->count(), 0);

        QCOMPARE(notifications,
            (QStringList {
                XRDerevireduvuZurevaDocumentLoadingFinishedNotification, XRCurrentDocumentChangedNotification }));
        // The loading sheet brackets the navigation refresh and collapse.
        QCOMPARE(open.window.calls(),
            (QStringList { "showLoadingSheet Loading...", "refreshNavigation withLastScan", "collapseNavigation",
                "hideLoadingSheet" }));
        QVERIFY(open.document.documentLoadingFinished());
        QCOMPARE(open.document.displayName(), QStringLiteral("App"));
        QCOMPARE(open.texts.text(Localizable, "bye", "de")->localizedString(), QStringLiteral("Tschüss"));
        QCOMPARE(open.texts.text(Other, "ok", "fr")->localizedString(), QStringLiteral("OK fr"));
        QCOMPARE(open.messages(LoggingObject::LoggingType::Warning),
            QStringList { "Missing 'French (fr)' translation for token: 'bye' in Localizable.strings" });
        // One started observation per file and language pair: 2 files times 3 languages.
        QCOMPARE(open.record->started.size(), 6);
        QVERIFY(open.record->started.contains(folder.pathOf("de.lproj/Other.strings")));
        QCOMPARE(DerevireduvuZurevaDocumentController::documentWithPersistentStoreCoordinator(
                     open.document.managedObjectContext()->persistentStoreCoordinator()),
            &open.document);
    }

    void parseErrorsAreLoggedPerLanguageAndKeepTheOtherTexts_data()
    {
        QTest::addColumn<QStringList>("broken");
        QTest::addColumn<QStringList>("errors");
        const QString message = QStringLiteral(
            "Error parsing %1.lproj/Localizable.strings: line 2 at position 7: expected translated string after the "
            "key \"b\"");
        QTest::newRow("one language") << QStringList { "de" } << QStringList { message.arg("de") };
        QTest::newRow("primary language first")
            << QStringList { "fr", "en" } << QStringList { message.arg("en"), message.arg("fr") };
        QTest::newRow("then by name") << QStringList { "fr", "de" }
                                      << QStringList { message.arg("de"), message.arg("fr") };
    }

    void parseErrorsAreLoggedPerLanguageAndKeepTheOtherTexts()
    {
        QFETCH(QStringList, broken);
        TestDefaults defaults;
        ProjectFolder folder;
        writeThreeLanguages(folder);
        for (const QString &language : broken)
            folder.write(language + QStringLiteral(".lproj/Localizable.strings"), "\"a\" = \"A\";\n\"b\" = ;\n");
        OpenDocument open;

        QVERIFY(open.open(folder));

        QTEST(open.messages(LoggingObject::LoggingType::Error), "errors");
        for (const QString language : { "en", "de", "fr" }) {
            LocalizedString *hello = open.texts.text(Localizable, "hello", language);
            // hello is absent exactly in the broken languages, while Other keeps its text in all
            // three.
            QCOMPARE(hello == nullptr, broken.contains(language));
            QVERIFY(open.texts.text(Other, "ok", language));
        }
        // Parse errors are logged without marking the document edited.
        QVERIFY(!open.document.isDocumentEdited());
    }

    void watchingStopsAboveAThousandFileLanguagePairs_data()
    {
        QTest::addColumn<bool>("oneMore");
        QTest::newRow("1000 pairs") << false;
        QTest::newRow("1001 pairs") << true;
    }

    void watchingStopsAboveAThousandFileLanguagePairs()
    {
        QFETCH(bool, oneMore);
        TestDefaults defaults;
        ProjectFolder folder;
        // 500 files in two languages make 1000 pairs; Extra.strings in en alone makes 1001.
        for (int index = 0; index < 500; ++index) {
            for (const char *language : { "en", "de" })
                folder.writeStrings(
                    QLatin1String(language), QStringLiteral("F%1.strings").arg(index), { { "k", "v" } });
        }
        if (oneMore)
            folder.writeStrings(QStringLiteral("en"), QStringLiteral("Extra.strings"), { { "k", "v" } });
        OpenDocument open;

        QVERIFY(open.open(folder));

        const QStringList warnings = open.messages(LoggingObject::LoggingType::Warning);
        const QString tooMany = QStringLiteral("Too many files to enable automatic change monitoring");
        // At the limit every pair is observed; one pair over it, none is observed and one warning
        // is logged.
        QCOMPARE(open.record->started.size(), oneMore ? 0 : 1000);
        QCOMPARE(warnings.count(tooMany), oneMore ? 1 : 0);
    }

    void saveWritesOnlyEditedFiles()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeThreeLanguages(folder);
        // Written back, this file would lose its trailing comment and merge the two
        // comments above its key.
        folder.write(
            QStringLiteral("de.lproj/Odd.strings"), "/* first */\n/* second */\n\"a\" = \"A\";\n/* trailing */\n");
        OpenDocument open;
        QVERIFY(open.open(folder));
        const qsizetype loggedAfterOpening = open.window.log().entries().size();

        auto before = folder.snapshot();
        open.document.saveDocument();
        // A save without edits writes no file, not even Odd.strings, and adds nothing to the log.
        QCOMPARE(folder.changedSince(before), QStringList());
        QCOMPARE(open.window.log().entries().size(), loggedAfterOpening);

        open.texts.edit(Localizable, "hello", "de", QStringLiteral("Servus"));
        QVERIFY(open.document.isDocumentEdited());
        before = folder.snapshot();
        QSignalSpy written(&open.document, &DerevireduvuZurevaDocument::fileWritten);
        open.document.saveDocument();
        // Only the edited file and language pair is rewritten; the other languages of
        // Localizable.strings keep their bytes and times.
        QCOMPARE(folder.changedSince(before), QStringList { "de.lproj/Localizable.strings" });
        QCOMPARE(written.size(), 1);
        // fileWritten carries the File that was written.
        QCOMPARE(written.at(0).at(0).value<File *>(), open.texts.file(Localizable));
        QVERIFY(folder.read("de.lproj/Localizable.strings").contains("\"hello\" = \"Servus\";"));
        QVERIFY(!open.texts.file(Localizable)->hasUnsavedChanges());
        // The written path is announced to the observer before the write, so the document's own
        // write is not taken for an outside change.
        QVERIFY(open.record->ignored.contains(folder.pathOf("de.lproj/Localizable.strings")));
        QVERIFY(!open.document.isDocumentEdited());
        QCOMPARE(open.window.log().entries().size(), loggedAfterOpening);
    }

    void failedWriteIsLoggedAndKeepsTheDocumentEdited()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeThreeLanguages(folder);
        OpenDocument open;
        QVERIFY(open.open(folder));
        const qsizetype errorsAfterOpening = open.window.log().errorCount();
        // A folder where the file was: no write can replace it.
        const QString blocked = folder.pathOf("de.lproj/Localizable.strings");
        QVERIFY(QFile::remove(blocked) && QDir().mkdir(blocked));
        open.texts.edit(Localizable, "hello", "de", QStringLiteral("Servus"));
        open.texts.edit(Other, "ok", "en", QStringLiteral("Okay"));

        // The save goes on past the failed file: Other.strings is written and exactly one error is
        // logged.
        open.document.saveDocument();

        QCOMPARE(open.window.log().errorCount(), errorsAfterOpening + 1);
        QVERIFY(folder.read("en.lproj/Other.strings").contains("\"ok\" = \"Okay\";"));
        QVERIFY(open.document.isDocumentEdited());
        QCOMPARE(open.texts.text(Localizable, "hello", "de")->localizedString(), QStringLiteral("Servus"));

        // The failed File stays marked: once the way is clear, the next Save writes it.
        QVERIFY(open.texts.file(Localizable)->hasUnsavedChanges());
        QVERIFY(!open.texts.file(Other)->hasUnsavedChanges());
        // Half of it is on disk: undoing back to the opened state is no saved state either.
        UndoStack *undoStack = open.document.managedObjectContext()->undoStack();
        QVERIFY(!undoStack->isClean());
        // Two undos return to the texts as opened, yet the document stays edited because part of
        // the edits is already on disk.
        undoStack->undo();
        undoStack->undo();
        QVERIFY(open.document.isDocumentEdited());
        // Redone, so that the retried save has both edits to write.
        undoStack->redo();
        undoStack->redo();
        QVERIFY(QDir().rmdir(blocked));
        // The file it was read from is gone: made again only when the user says so.
        open.alerts.enqueueResponse({ 1 });
        open.document.saveDocument();
        QCOMPARE(open.alerts.shownAlerts().last().buttonTitles.last(), QStringLiteral("Create Again"));
        QVERIFY(folder.read("de.lproj/Localizable.strings").contains("\"hello\" = \"Servus\";"));
        QVERIFY(!open.document.isDocumentEdited());
    }

    // One truth: the document is edited exactly when the undo stack is away from its
    // clean index, and says so when that changes.
    void editedStateFollowsEditsUndoAndSave()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeThreeLanguages(folder);
        OpenDocument open;
        QVERIFY(open.open(folder));
        UndoStack *undoStack = open.document.managedObjectContext()->undoStack();
        QSignalSpy editedChanges(&open.document, &DerevireduvuZurevaDocument::documentEditedChanged);
        // Drains the spy and returns the reported states in order, so each comparison sees only
        // the changes since the last one.
        const auto reported = [&] {
            QList<bool> states;
            for (const QVariantList &arguments : std::as_const(editedChanges))
                states.append(arguments.at(0).toBool());
            editedChanges.clear();
            return states;
        };
        QVERIFY(!open.document.isDocumentEdited());
        QCOMPARE(undoStack->count(), 0);

        open.texts.edit(Localizable, "hello", "en", QStringLiteral("Hi"));
        QVERIFY(open.document.isDocumentEdited());
        undoStack->undo();
        QVERIFY(!open.document.isDocumentEdited());
        QCOMPARE(open.texts.text(Localizable, "hello", "en")->localizedString(), QStringLiteral("Hello"));
        undoStack->redo();
        QVERIFY(open.document.isDocumentEdited());
        // One report each for the edit, the undo and the redo.
        QCOMPARE(reported(), (QList<bool> { true, false, true }));
        open.document.saveDocument();
        QVERIFY(!open.document.isDocumentEdited());
        QVERIFY(undoStack->isClean());
        undoStack->undo();
        QVERIFY(open.document.isDocumentEdited());
        // Saving reports false, and the undo past the new clean point reports true.
        QCOMPARE(reported(), (QList<bool> { false, true }));
        // Undoing a saved edit is an edit of its own: the next Save writes it back.
        QCOMPARE(open.texts.markedFiles(), QStringList { Localizable });
        open.document.saveDocument();
        QVERIFY(folder.read("en.lproj/Localizable.strings").contains("\"hello\" = \"Hello\";"));
        // Redo leaves the saved point, undo comes back to it.
        undoStack->redo();
        undoStack->undo();
        QVERIFY(!open.document.isDocumentEdited());
        QCOMPARE(reported(), (QList<bool> { false, true, false }));
    }

    // An edit not yet processed into an undo step still counts: asking whether the
    // document is edited, saving and closing process it first.
    void pendingEditIsPartOfSaveAndEditedState_data()
    {
        QTest::addColumn<bool>("askFirst");
        QTest::newRow("save at once") << false;
        QTest::newRow("asked before saving") << true;
    }

    void pendingEditIsPartOfSaveAndEditedState()
    {
        QFETCH(bool, askFirst);
        TestDefaults defaults;
        ProjectFolder folder;
        writeThreeLanguages(folder);
        OpenDocument open;
        QVERIFY(open.open(folder));
        // Set without processPendingChanges, so no undo step exists yet.
        open.texts.text(Localizable, "hello", "de")->setLocalizedString(QStringLiteral("Servus"));

        if (askFirst)
            QVERIFY(open.document.isDocumentEdited());
        open.document.saveDocument();

        QVERIFY(folder.read("de.lproj/Localizable.strings").contains("\"hello\" = \"Servus\";"));
        QVERIFY(!open.document.isDocumentEdited());
        // Exactly one undo step in either row: the pending edit is processed once, whether the
        // edited check or the save processes it first.
        QCOMPARE(open.document.managedObjectContext()->undoStack()->count(), 1);
    }

    // An import is one named undo step: undoing it takes the imported texts back and
    // leaves the document as saved; redone and saved, they reach the disk.
    void importIsOneNamedUndoStep()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeThreeLanguages(folder);
        folder.write(QStringLiteral("import.xliff"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\">\n"
            "<file original=\"Localizable.strings\" source-language=\"en\" target-language=\"de\" "
            "datatype=\"plaintext\"><body>\n"
            "<trans-unit id=\"bye\"><source>Bye</source><target>Ciao</target></trans-unit>\n"
            "</body></file></xliff>\n");
        OpenDocument open;
        QVERIFY(open.open(folder));
        UndoStack *undoStack = open.document.managedObjectContext()->undoStack();
        // Edited and saved first, so the import lands on a stack that already holds a clean step
        // below it.
        open.texts.edit(Other, "ok", "en", QStringLiteral("Okay"));
        open.document.saveDocument();
        QVERIFY(!open.document.isDocumentEdited());

        Error error;
        QVERIFY(open.document.edits().importTranslationFile(folder.pathOf("import.xliff"), &error));

        QCOMPARE(open.texts.value(Localizable, "bye", "de"), QStringLiteral("Ciao"));
        // The earlier edit plus the import, taken as a single step.
        QCOMPARE(undoStack->count(), 2);
        QCOMPARE(undoStack->undoText(), QStringLiteral("Import Translations"));
        QVERIFY(open.document.isDocumentEdited());
        undoStack->undo();
        // Undoing the import lands on the clean index, so the document is as saved.
        QVERIFY(!open.document.isDocumentEdited());
        QCOMPARE(open.texts.value(Localizable, "bye", "de"), QStringLiteral("Tschüss"));
        undoStack->redo();
        QVERIFY(open.document.isDocumentEdited());
        open.document.saveDocument();
        QVERIFY(folder.read("de.lproj/Localizable.strings").contains("\"bye\" = \"Ciao\";"));
        QVERIFY(!open.document.isDocumentEdited());
    }

    void platformSaveRoadWritesMarkedFilesAndAlertsOnFailure()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeThreeLanguages(folder);
        OpenDocument open;
        QVERIFY(open.open(folder));
        open.texts.edit(Other, "ok", "en", QStringLiteral("Okay"));
        auto before = folder.snapshot();
        QList<bool> outcomes;

        // This save path writes only the edited pair and shows no alert. Afterwards the File still
        // reports unsaved changes, which saveDocument clears.
        open.document.saveToURL(open.document.fileUrl(), [&](bool success) { outcomes.append(success); });
        QCOMPARE(folder.changedSince(before), QStringList { "en.lproj/Other.strings" });
        QVERIFY(open.alerts.shownAlerts().isEmpty());
        QVERIFY(open.texts.file(Other)->hasUnsavedChanges());

        const QString blocked = folder.pathOf("fr.lproj/Other.strings");
        QVERIFY(QFile::remove(blocked) && QDir().mkdir(blocked));
        open.texts.edit(Other, "ok", "fr", QStringLiteral("D'accord"));
        open.document.saveToURL(open.document.fileUrl(), [&](bool success) { outcomes.append(success); });
        // The callback runs once per save: success first, then failure for the blocked path.
        QCOMPARE(outcomes, (QList<bool> { true, false }));
        QCOMPARE(open.alerts.shownAlerts().size(), 1);
        // A failure on this path shows one alert, titled as checked here.
        QCOMPARE(open.alerts.shownAlerts().first().messageText, QStringLiteral("Error saving project"));
    }

    void cleanupRunsOnce()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeThreeLanguages(folder);
        // Kept outside the scope so that the count can be read after OpenDocument is destroyed.
        std::shared_ptr<ObserverRecord> record;
        {
            OpenDocument open;
            record = open.record;
            QVERIFY(open.open(folder));
            open.document.close();
            QVERIFY(
                !DerevireduvuZurevaDocumentController::sharedDocumentController().documents().contains(&open.document));
            QCOMPARE(record->stopAllCount, 1);
        }
        // Destroying the closed document does not stop observing a second time.
        QCOMPARE(record->stopAllCount, 1);
    }
};

// Runs the suite with a GUI-less application object, which the headless window allows.
QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
