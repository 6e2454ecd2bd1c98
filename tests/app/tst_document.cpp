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
#include "project/ScriptedAlertPresenter.h"

#include "DocumentTexts.h"
#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QUndoStack>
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
    OpenDocument() : window(document.managedObjectContext()), record(std::make_shared<ObserverRecord>())
    {
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        document.setFileObserver(std::make_unique<RecordingFileObserver>(record));
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
    }
    bool open(const ProjectFolder &folder)
    {
        return document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr);
    }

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

const QString Localizable = QStringLiteral("Localizable.strings");
const QString Other = QStringLiteral("Other.strings");
} // namespace

class TestDocument : public QObject
{
    Q_OBJECT

private:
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
            center.addObserver(
                this, name, &open.document, [&](const Notification &n) { notifications.append(n.name()); });
        }

        QVERIFY(open.open(folder));
        center.removeObserver(this);

        QCOMPARE(notifications,
            (QStringList {
                XRDerevireduvuZurevaDocumentLoadingFinishedNotification, XRCurrentDocumentChangedNotification }));
        QCOMPARE(open.window.calls(),
            (QStringList { "showLoadingSheet Loading...", "refreshNavigation withLastScan", "collapseNavigation",
                "hideLoadingSheet" }));
        QVERIFY(open.document.documentLoadingFinished());
        QCOMPARE(open.document.displayName(), QStringLiteral("App"));
        QCOMPARE(open.texts.text(Localizable, "bye", "de")->localizedString(), QStringLiteral("Tschüss"));
        QCOMPARE(open.texts.text(Other, "ok", "fr")->localizedString(), QStringLiteral("OK fr"));
        QCOMPARE(open.messages(LoggingObject::LoggingType::Warning),
            QStringList { "Missing 'French (fr)' translation for token: 'bye' in Localizable.strings" });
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
            QCOMPARE(hello == nullptr, broken.contains(language));
            QVERIFY(open.texts.text(Other, "ok", language));
        }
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
        QCOMPARE(folder.changedSince(before), QStringList());
        QCOMPARE(open.window.log().entries().size(), loggedAfterOpening);

        open.texts.edit(Localizable, "hello", "de", QStringLiteral("Servus"));
        QVERIFY(open.document.isDocumentEdited());
        before = folder.snapshot();
        open.document.saveDocument();
        QCOMPARE(folder.changedSince(before), QStringList { "de.lproj/Localizable.strings" });
        QVERIFY(folder.read("de.lproj/Localizable.strings").contains("\"hello\" = \"Servus\";"));
        QVERIFY(!open.texts.file(Localizable)->hasUnsavedChanges());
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

        open.document.saveDocument();

        QCOMPARE(open.window.log().errorCount(), errorsAfterOpening + 1);
        QVERIFY(folder.read("en.lproj/Other.strings").contains("\"ok\" = \"Okay\";"));
        QVERIFY(open.document.isDocumentEdited());
        QCOMPARE(open.texts.text(Localizable, "hello", "de")->localizedString(), QStringLiteral("Servus"));

        // The failed File stays marked: once the way is clear, the next Save writes it.
        QVERIFY(open.texts.file(Localizable)->hasUnsavedChanges());
        QVERIFY(!open.texts.file(Other)->hasUnsavedChanges());
        QVERIFY(QDir().rmdir(blocked));
        open.document.saveDocument();
        QVERIFY(folder.read("de.lproj/Localizable.strings").contains("\"hello\" = \"Servus\";"));
        QVERIFY(!open.document.isDocumentEdited());
    }

    void changeCountFollowsEditsUndoAndSave()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeThreeLanguages(folder);
        OpenDocument open;
        QVERIFY(open.open(folder));
        QUndoStack *undoStack = open.document.managedObjectContext()->undoStack();
        QVERIFY(!open.document.isDocumentEdited());
        QCOMPARE(undoStack->count(), 0);

        open.texts.edit(Localizable, "hello", "en", QStringLiteral("Hi"));
        QVERIFY(open.document.isDocumentEdited());
        undoStack->undo();
        QVERIFY(!open.document.isDocumentEdited());
        QCOMPARE(open.texts.text(Localizable, "hello", "en")->localizedString(), QStringLiteral("Hello"));
        undoStack->redo();
        QVERIFY(open.document.isDocumentEdited());
        open.document.saveDocument();
        QVERIFY(!open.document.isDocumentEdited());
        undoStack->undo();
        QVERIFY(open.document.isDocumentEdited());
        // Undoing a saved edit is an edit of its own: the next Save writes it back.
        QCOMPARE(open.texts.markedFiles(), QStringList { Localizable });
        open.document.saveDocument();
        QVERIFY(folder.read("en.lproj/Localizable.strings").contains("\"hello\" = \"Hello\";"));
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

        open.document.saveToURL(open.document.fileUrl(), [&](bool success) { outcomes.append(success); });
        QCOMPARE(folder.changedSince(before), QStringList { "en.lproj/Other.strings" });
        QVERIFY(open.alerts.shownAlerts().isEmpty());
        QVERIFY(open.texts.file(Other)->hasUnsavedChanges());

        const QString blocked = folder.pathOf("fr.lproj/Other.strings");
        QVERIFY(QFile::remove(blocked) && QDir().mkdir(blocked));
        open.texts.edit(Other, "ok", "fr", QStringLiteral("D'accord"));
        open.document.saveToURL(open.document.fileUrl(), [&](bool success) { outcomes.append(success); });
        QCOMPARE(outcomes, (QList<bool> { true, false }));
        QCOMPARE(open.alerts.shownAlerts().size(), 1);
        QCOMPARE(open.alerts.shownAlerts().first().messageText, QStringLiteral("Error saving project"));
    }

    void cleanupRunsOnce()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        writeThreeLanguages(folder);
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
        QCOMPARE(record->stopAllCount, 1);
    }
};

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
