/*
 * Tests the source scan of an Xcode project: ScanFixture writes a project folder with sources and
 * a two-language Localizable.strings, and a test opens it through the controller before calling
 * sourceScan().scanProject. The scan talks to a scripted presenter, which records its calls and
 * may leave a sheet open, and logs to RecordedLog. The tests then compare the presenter calls, the
 * log messages and errors and the keys of the Resources strings file. They also check that the
 * scanner is dropped and that the redirected temporary directory is left empty.
 */
#include "ScriptedAlertPresenter.h"
#include "ScriptedStringsImportPresenter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/ProjectModel.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/UndoStack.h"
#include "platform/UserDefaults.h"
#include "project/DocumentLog.h"
#include "project/LocalizationDocument.h"
#include "project/XRLocalizationController.h"

#include "TemporaryDirectoryRedirect.h"
#include "TestDefaults.h"

#include <QtTest>

namespace {

const QString ProjectFileName = QStringLiteral("Demo.xcodeproj/project.pbxproj");
// Expected because Alert.swift names table "Errors", for which the project has no strings file.
const QString MissingTableWarning
    = QStringLiteral("Cannot import tokens for table 'Errors.strings' , strings file is not found in project. "
                     "Please create the missing files in Xcode and try again.");

// An Xcode project on disk: sources in "Sources" (one file of a type that is not
// scanned), Localizable.strings in en and de in "Resources", and optionally a second
// Localizable.strings in "Extras".
QByteArray projectFile(bool secondLocalizable)
{
    // P0's main group G0 gains G3 only when a second Localizable.strings is wanted.
    QByteArray text = "// !$*UTF8*$!\n{\n archiveVersion = 1;\n objects = {\n"
                      "  P0 = {isa = PBXProject; mainGroup = G0; };\n";
    text += secondLocalizable ? "  G0 = {isa = PBXGroup; children = (G1, G2, G3); sourceTree = \"<group>\"; };\n"
                              : "  G0 = {isa = PBXGroup; children = (G1, G2); sourceTree = \"<group>\"; };\n";
    // Info.plist carries no lastKnownFileType; V1 groups the en and de copies, while L3 in Extras
    // has no language name.
    text += "  G1 = {isa = PBXGroup; children = (S1, S2, S3); path = Sources; sourceTree = \"<group>\"; };\n"
            "  S1 = {isa = PBXFileReference; lastKnownFileType = sourcecode.c.objc; path = View.m; "
            "sourceTree = \"<group>\"; };\n"
            "  S2 = {isa = PBXFileReference; lastKnownFileType = sourcecode.swift; path = Alert.swift; "
            "sourceTree = \"<group>\"; };\n"
            "  S3 = {isa = PBXFileReference; path = Info.plist; sourceTree = \"<group>\"; };\n"
            "  G2 = {isa = PBXGroup; children = (V1); path = Resources; sourceTree = \"<group>\"; };\n"
            "  V1 = {isa = PBXVariantGroup; children = (L1, L2); name = Localizable.strings; "
            "sourceTree = \"<group>\"; };\n"
            "  L1 = {isa = PBXFileReference; name = en; path = en.lproj/Localizable.strings; "
            "sourceTree = \"<group>\"; };\n"
            "  L2 = {isa = PBXFileReference; name = de; path = de.lproj/Localizable.strings; "
            "sourceTree = \"<group>\"; };\n"
            "  G3 = {isa = PBXGroup; children = (L3); path = Extras; sourceTree = \"<group>\"; };\n"
            "  L3 = {isa = PBXFileReference; path = en.lproj/Localizable.strings; sourceTree = \"<group>\"; };\n"
            " };\n rootObject = P0;\n}\n";
    return text;
}

// Only "Hello", which both strings files already hold, so the scan finds nothing new.
const QByteArray KnownKeysSource = "- (void)show\n{\n"
                                   "    self.title = NSLocalizedString(@\"Hello\", @\"Greeting\");\n"
                                   "}\n";
// Adds "Goodbye" with comment "Farewell" as the one new key.
const QByteArray MissingKeySource = "- (void)show\n{\n"
                                    "    self.title = NSLocalizedString(@\"Hello\", @\"Greeting\");\n"
                                    "    self.detail = NSLocalizedString(@\"Goodbye\", @\"Farewell\");\n"
                                    "}\n";
// A table the project has no file for.
const QByteArray SwiftSource
    = "let title = NSLocalizedString(\"Disk full\", tableName: \"Errors\", comment: \"Saving failed\")\n";

// Keeps what the scan logs: entry messages and errors apart.
class RecordedLog : public DocumentLog
{
public:
    // Keeps only each error's description text.
    void logError(const Error &error) override { errors.append(error.localizedDescription()); }
    void addLoggingObjects(const QList<LoggingObject> &entries) override
    {
        for (const LoggingObject &entry : entries)
            messages.append(entry.message());
    }
    void clearLog() override
    {
        messages.clear();
        errors.clear();
    }
    void removeEntriesOfFile(const File *) override { }
    void scrollToTop() override { }

    QStringList messages;
    QStringList errors;
};

// The project document with its store in memory over the project folder.
class XcodeProjectDocument : public LocalizationDocument
{
public:
    XcodeProjectDocument() : m_coordinator(ProjectModel::managedObjectModel()), m_context(&m_coordinator)
    {
        m_coordinator.setOwner(this);
        m_coordinator.addInMemoryStore();
    }

    // Unlike the controller tests, the project folder is the temporary directory itself.
    QString projectDirectoryPath() const override { return m_dir.path(); }

    // The settings, as the document reads them.
    ProjectOptions projectOptions() const override
    {
        return ProjectOptions::fromUserDefaults(UserDefaults::standardUserDefaults());
    }
    ManagedObjectContext *managedObjectContext() const override
    {
        return const_cast<ManagedObjectContext *>(&m_context);
    }
    QSet<QString> allowedFileTypes() const override { return { QStringLiteral("strings") }; }
    AlertPresenter *alertPresenter() override { return &m_alerts; }
    void ignoreNextChangeOfFile(File *, Language *) override { }
    void setHasStructure(bool) override { }

    QString pathOf(const QString &relativePath) const { return m_dir.filePath(relativePath); }
    void write(const QString &relativePath, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(pathOf(relativePath)).path());
        QFile file(pathOf(relativePath));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QTemporaryDir m_dir;
    PersistentStoreCoordinator m_coordinator;
    ManagedObjectContext m_context;
    ScriptedAlertPresenter m_alerts;
};

// The project opened as a document, with a controller whose window answers from a
// script, and a temporary directory of its own for the scans' folders.
struct ScanFixture
{
    // The defaults set the primary language before the document and controller exist, since
    // members are built in declaration order.
    explicit ScanFixture(const QByteArray &viewSource, bool secondLocalizable = false,
        const QString &primaryLanguage = QStringLiteral("en"))
        : defaults({ { QStringLiteral("defaultImportLanguage"), primaryLanguage } })
    {
        document.write(ProjectFileName, projectFile(secondLocalizable));
        document.write(QStringLiteral("Sources/View.m"), viewSource);
        document.write(QStringLiteral("Sources/Alert.swift"), SwiftSource);
        document.write(QStringLiteral("Resources/en.lproj/Localizable.strings"), "\"Hello\" = \"Hello\";\n");
        document.write(QStringLiteral("Resources/de.lproj/Localizable.strings"), "\"Hello\" = \"Hallo\";\n");
        // The second file has the same name as the Resources one, in another folder.
        if (secondLocalizable)
            document.write(QStringLiteral("Extras/en.lproj/Localizable.strings"), "\"Other\" = \"Other\";\n");
        // Runs in the body, after the controller member is built.
        controller.sourceScan().setStringsImportPresenter(&presenter);
    }

    // Registers and reads the project's .strings files as opening the document does.
    bool open()
    {
        // Registers the files listed in the project, then parses each Localizable.strings, both
        // when two share the name; the first failure stops opening.
        if (!controller.processXcodeProjectFileWithPath(xcodeProjectPath(), nullptr))
            return false;
        for (File *file : File::findAllFilesWithPath(QStringLiteral("Localizable.strings"), context())) {
            if (!controller.parseFile(file, nullptr))
                return false;
        }
        return true;
    }

    QString xcodeProjectPath() const { return document.pathOf(QStringLiteral("Demo.xcodeproj")); }
    ManagedObjectContext *context() const { return document.managedObjectContext(); }
    Language *language(const QString &name) const { return Language::findLanguageWithName(name, context()); }
    // The Localizable.strings of "Resources".
    File *localizable() const
    {
        for (File *file : File::findAllFilesWithPath(QStringLiteral("Localizable.strings"), context())) {
            // The Resources file is the one expected to carry both en and de.
            if (file->languages().size() == 2)
                return file;
        }
        return nullptr;
    }
    QStringList keys() const
    {
        QStringList names;
        // Assumes open succeeded: localizable() returns null when no file has two languages.
        for (const Token *token : localizable()->tokens())
            names.append(token->name());
        // Sorted, so comparisons do not depend on token order: after the missing-key scan,
        // {"Goodbye", "Hello"}.
        names.sort();
        return names;
    }
    QStringList leftInTemporaryDirectory() const
    {
        // Hidden entries count too, so any leftover of a scan shows.
        return QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TestDefaults defaults;
    XcodeProjectDocument document;
    // Made after the project folder, so that only the scans' folders land in it.
    QTemporaryDir temporary;
    // Built from temporary's path, so it must stay declared after temporary.
    TemporaryDirectoryRedirect redirect { temporary.path() };
    RecordedLog log;
    // Takes the log, which is therefore declared first; the controller, declared last, is built
    // after everything it is given.
    ScriptedStringsImportPresenter presenter { log };
    XRLocalizationController controller { &document };
};

QString textOf(const Token *token, const Language *language)
{
    const LocalizedString *text = token->localizedStringForLanguage(language);
    return text ? text->localizedString() : QStringLiteral("<none>");
}

} // namespace

class TestSourceScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A scan that needs no sheet merges at once and reports with a message; in every
    // case the scanner and its temporary folder are gone when it is over.
    void scanMergesAtOnce_data()
    {
        QTest::addColumn<QByteArray>("viewSource");
        QTest::addColumn<bool>("secondLocalizable");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("keys");

        // The new key is merged, imported strings are passed on and columns rebuilt before the HUD
        // reports one token; the missing-table warning is logged in every successful scan.
        QTest::newRow("missing key") << MissingKeySource << false
                                     << QStringList { "setLastImportedStrings", "rebuildLanguageColumns",
                                            "showHUDMessage check_message_icon.png: Imported 1 tokens" }
                                     << QStringList { MissingTableWarning, "New token inserted: 'Goodbye'" }
                                     << QStringList() << QStringList { "Goodbye", "Hello" };
        QTest::newRow("known keys only") << KnownKeysSource << false
                                         << QStringList { "showHUDMessage check_message_icon.png: No new tokens found" }
                                         << QStringList { MissingTableWarning } << QStringList()
                                         << QStringList { "Hello" };
        // Two files named Localizable.strings make the merge fail: one logged error, a failure HUD
        // and no new key.
        QTest::newRow("two files of one name")
            << MissingKeySource << true << QStringList { "showHUDMessage error_message_icon.png: Import failed" }
            << QStringList()
            << QStringList { "Error importing new tokens, multiple files 'Localizable.strings' found in project" }
            << QStringList { "Hello" };
    }

    void scanMergesAtOnce()
    {
        QFETCH(QByteArray, viewSource);
        QFETCH(bool, secondLocalizable);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, keys);

        ScanFixture fixture(viewSource, secondLocalizable);
        QVERIFY(fixture.open());
        QCOMPARE(fixture.keys(), QStringList { "Hello" });

        Error error;
        // scanProject returns true in every row, the failing merge included; the outcome shows in
        // presenter calls and the log.
        QVERIFY(fixture.controller.sourceScan().scanProject(fixture.xcodeProjectPath(), &error));
        QCOMPARE(fixture.presenter.calls(), calls);
        QCOMPARE(fixture.log.messages, messages);
        QCOMPARE(fixture.log.errors, errors);
        QCOMPARE(fixture.keys(), keys);
        // Whatever the row, the scanner is released and the scan's folders removed.
        QVERIFY(!fixture.controller.sourceScan().projectScanner());
        QCOMPARE(fixture.leftInTemporaryDirectory(), QStringList());
    }

    // The new key takes its own text in the primary translation language only and is
    // listed under the last scan with every language of its file.
    void newKeyGoesToThePrimaryLanguage_data()
    {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("other");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("de");
        QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("en");
    }

    void newKeyGoesToThePrimaryLanguage()
    {
        QFETCH(QString, primary);
        QFETCH(QString, other);

        // The primary language reaches the scan through defaultImportLanguage.
        ScanFixture fixture(MissingKeySource, false, primary);
        QVERIFY(fixture.open());
        QVERIFY(fixture.controller.sourceScan().scanProject(fixture.xcodeProjectPath(), nullptr));

        Token *goodbye = Token::findTokenWithName(QStringLiteral("Goodbye"), fixture.localizable(), fixture.context());
        QVERIFY(goodbye);
        QCOMPARE(goodbye->comments(), QStringLiteral("Farewell"));
        // The key's own text goes in the primary language; the other gets no localized string.
        QCOMPARE(textOf(goodbye, fixture.language(primary)), QStringLiteral("Goodbye"));
        QCOMPARE(textOf(goodbye, fixture.language(other)), QStringLiteral("<none>"));
        QCOMPARE(fixture.presenter.lastImportedTokens(), QSet<Token *> { goodbye });
        QCOMPARE(fixture.presenter.lastImportedLanguages(),
            (QSet<Language *> { fixture.language(primary), fixture.language(other) }));
        // The merge is one named undo step, which takes the key back.
        UndoStack *history = fixture.context()->undoStack();
        QCOMPARE(history->undoText(), QStringLiteral("Add Scanned Keys"));
        // One undo removes the merged key.
        history->undo();
        QVERIFY(!Token::findTokenWithName(QStringLiteral("Goodbye"), fixture.localizable(), fixture.context()));
    }

    // A scan that could not even make its folder shows why on the sheet; whatever the
    // answer, nothing is merged and the scanner is dropped when the sheet ends.
    void failedScanShowsItsErrorOnASheet_data()
    {
        QTest::addColumn<int>("returnCode");
        QTest::newRow("Continue") << int(StringsImportPresenter::ContinueReturnCode);
        QTest::newRow("Cancel") << int(StringsImportPresenter::CancelReturnCode);
    }

    void failedScanShowsItsErrorOnASheet()
    {
        QFETCH(int, returnCode);

        ScanFixture fixture(MissingKeySource);
        QVERIFY(fixture.open());
        // With no scripted answer the sheet stays open until the test ends it.
        fixture.presenter.setReturnCode(std::nullopt);
        // A temporary directory that is a plain file takes no folder.
        fixture.document.write(QStringLiteral("not-a-folder"), "x");
        TemporaryDirectoryRedirect blocked(fixture.document.pathOf(QStringLiteral("not-a-folder")));

        Error error;
        // Returns true although the scan failed; the error carries the scanner's domain.
        QVERIFY(fixture.controller.sourceScan().scanProject(fixture.xcodeProjectPath(), &error));
        QCOMPARE(error.domain(), QStringLiteral("XRXcodeProjectStringsScanner"));
        const QString description = error.localizedDescription();
        QVERIFY2(
            description.startsWith(QStringLiteral("Error creating temporary directory '")), qPrintable(description));
        // The loading sheet is hidden and the warning sheet opened with the description followed
        // by two newlines.
        QCOMPARE(fixture.presenter.calls(),
            (QStringList { "hideLoadingSheet", "beginImportSheet StringsImportWarningView: " + description + "\n\n" }));
        QVERIFY(fixture.presenter.isSheetOpen());
        // The scanner is kept while the sheet is open.
        QVERIFY(fixture.controller.sourceScan().projectScanner());

        // Either answer drops the scanner, adds no presenter call, logs nothing and merges no key.
        fixture.presenter.endSheet(returnCode);
        QVERIFY(!fixture.controller.sourceScan().projectScanner());
        QCOMPARE(fixture.presenter.calls().size(), 2);
        QVERIFY(fixture.log.messages.isEmpty());
        QVERIFY(fixture.log.errors.isEmpty());
        QCOMPARE(fixture.keys(), QStringList { "Hello" });
    }

    // Without a list of sources there is no scan: no scanner, no folder, no sheet.
    void unreadableProjectStopsTheScan_data()
    {
        QTest::addColumn<QByteArray>("projectText");
        QTest::addColumn<bool>("removed");
        // An empty text marks the row where the project file is deleted instead of rewritten.
        QTest::newRow("project file gone") << QByteArray() << true;
        QTest::newRow("malformed project file") << QByteArray("{ objects = ( P0 = ;") << false;
    }

    void unreadableProjectStopsTheScan()
    {
        QFETCH(QByteArray, projectText);
        QFETCH(bool, removed);

        ScanFixture fixture(MissingKeySource);
        QVERIFY(fixture.open());
        if (removed)
            QVERIFY(QFile::remove(fixture.document.pathOf(ProjectFileName)));
        else
            fixture.document.write(ProjectFileName, projectText);

        Error error;
        // No source list means no scan: false with the controller's code-0 error, no presenter
        // call, no scanner, nothing in the temporary directory and the keys unchanged.
        QVERIFY(!fixture.controller.sourceScan().scanProject(fixture.xcodeProjectPath(), &error));
        QCOMPARE(error.domain(), QStringLiteral("XRLocalizationController"));
        QCOMPARE(error.code(), 0);
        QCOMPARE(error.localizedDescription(), QStringLiteral("Error scanning project for source files"));
        QVERIFY(fixture.presenter.calls().isEmpty());
        QVERIFY(!fixture.controller.sourceScan().projectScanner());
        QCOMPARE(fixture.leftInTemporaryDirectory(), QStringList());
        QCOMPARE(fixture.keys(), QStringList { "Hello" });
    }
};

QTEST_GUILESS_MAIN(TestSourceScan)
#include "tst_sourcescan.moc"
