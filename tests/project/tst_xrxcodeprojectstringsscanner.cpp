/*
 * Drives the Xcode project strings scanner end to end against a small project: each test writes
 * Objective-C or Swift sources to disk, runs importMissingTokenWithFilePaths and then
 * mergeStringsFilesWithError, and checks the tokens, comments, texts and identifiers that land in
 * the project's strings files. The two calls are made in that order because the merge works from
 * what the import scanned into the scanner's temporary folder. ScanFixture ties the project, the
 * settings, the source folder and a redirected temporary directory together, so a test can also
 * check which folders a scanner leaves behind and when they go. Warnings, errors and the
 * localization macro and import language settings each get their own test.
 */
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "project/XRXcodeProjectStringsScanner.h"

#include "StringsTestProject.h"
#include "TemporaryDirectoryRedirect.h"
#include "TestDefaults.h"

#include <QtTest>

namespace {

// A project with a folder of sources, whose scans make their folders in a temporary
// directory of their own, so that a test sees every folder a scanner leaves behind.
struct ScanFixture
{
    // The settings go to defaults, the first member initialized, so they are in place before the
    // project, the folders and any scanner are made.
    explicit ScanFixture(const QVariantMap &settings = {}) : defaults(settings) { }

    // Writes the text as UTF-8 into the sources folder; the path is returned whether or not the
    // file could be opened and written.
    QString source(const QString &name, const QString &text)
    {
        const QString path = sources.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(text.toUtf8());
        return path;
    }

    // Each call makes a fresh scanner bound to this project's context, so it reads this project's
    // strings files and the identifiers it reports resolve through that same context.
    std::unique_ptr<XRXcodeProjectStringsScanner> scanner()
    {
        auto scanner = XRXcodeProjectStringsScanner::projectScanner();
        scanner->setContext(project.context());
        return scanner;
    }

    // Lists everything left in the redirected temporary directory, hidden entries included but not
    // the dot entries, so an empty list means nothing a scanner made has survived.
    QStringList leftInTemporaryDirectory() const
    {
        return QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TestDefaults defaults;
    StringsTestProject project;
    QTemporaryDir sources;
    // Made last, so that only the scanners' folders land in it.
    QTemporaryDir temporary;
    // Initialized from temporary.path(), which works only because temporary is declared above it;
    // as the last member it is also the first one destroyed, before temporary removes its folder.
    TemporaryDirectoryRedirect redirect { temporary.path() };
};

// Keeps the order of the tokens, so the comparisons below check order as well as names.
QStringList namesOf(const QList<Token *> &tokens)
{
    QStringList names;
    for (const Token *token : tokens)
        names.append(token->name());
    return names;
}

// Of its four calls only the first two count: the third sits in a line comment and the fourth
// inside a string literal, so a scan yields Hello and the key %@ of %@ joined from two adjacent
// literals.
const QString ObjectiveCSource = QStringLiteral(
    "NSString *a = NSLocalizedString(@\"Hello\", @\"Greeting\");\n"
    "NSString *b = [NSString stringWithFormat:NSLocalizedString(@\"%@ of \" @\"%@\", @\"Progress\"), x, y];\n"
    "// NSLocalizedString(@\"Commented out\", nil)\n"
    "NSLog(@\"NSLocalizedString(@\\\"In a literal\\\", nil)\");\n");
// A Swift call with tableName Errors, so its key goes to Errors.strings rather than
// Localizable.strings, carrying the comment argument with it.
const QString SwiftSource = QStringLiteral(
    "let title = NSLocalizedString(\"Disk full\", tableName: \"Errors\", comment: \"Shown when saving fails\")\n");

} // namespace

class TestXcodeProjectStringsScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // From Objective-C and Swift sources to new tokens in the primary language of the
    // files named after their tables; keys the project has keep their texts.
    void missingKeysBecomeTokensOfTheirTables()
    {
        ScanFixture fixture;
        StringsTestProject &project = fixture.project;
        File *localizable = project.addFile(QStringLiteral("Localizable.strings"), { "en", "de" });
        File *errors = project.addFile(QStringLiteral("Errors.strings"), { "en", "de" });
        project.addToken(localizable, QStringLiteral("Hello"), { { "en", "Hello there" }, { "de", "Hallo" } });
        // Both sources go into one import; their keys are sorted into files by table.
        const QStringList sources { fixture.source(QStringLiteral("View.m"), ObjectiveCSource),
            fixture.source(QStringLiteral("Alert.swift"), SwiftSource) };

        auto scanner = fixture.scanner();
        Error error;
        QVERIFY(scanner->importMissingTokenWithFilePaths(sources, &error));
        QVERIFY(scanner->mergeStringsFilesWithError(&error));
        // No warning here, because both tables, Localizable and Errors, have a file in the
        // project.
        QVERIFY(scanner->warnings().isEmpty());

        Language *en = project.language(QStringLiteral("en"));
        Language *de = project.language(QStringLiteral("de"));
        const QList<Token *> tokens = StringsTestProject::tokens(localizable);
        // Hello is in the source too, but the existing token is kept and not duplicated; the
        // joined key is the only new entry in this file.
        QCOMPARE(namesOf(tokens), QStringList({ "Hello", "%@ of %@" }));
        // The project's own text wins over the scanned key, and the scanned comment Greeting is
        // not copied onto the existing token.
        QCOMPARE(StringsTestProject::text(tokens[0], en), QStringLiteral("Hello there"));
        QCOMPARE(tokens[0]->comments(), QString());
        // The new token's primary-language text numbers its placeholders: the key %@ of %@ becomes
        // %1$@ of %2$@, while the name keeps the unnumbered form.
        QCOMPARE(StringsTestProject::text(tokens[1], en), QStringLiteral("%1$@ of %2$@"));
        QCOMPARE(StringsTestProject::text(tokens[1], de), QStringLiteral("<none>"));
        QCOMPARE(tokens[1]->comments(), QStringLiteral("Progress"));
        const QList<Token *> errorTokens = StringsTestProject::tokens(errors);
        QCOMPARE(namesOf(errorTokens), QStringList({ "Disk full" }));
        QCOMPARE(errorTokens[0]->comments(), QStringLiteral("Shown when saving fails"));
        // With no placeholders to number, the primary text is the key itself.
        QCOMPARE(StringsTestProject::text(errorTokens[0], en), QStringLiteral("Disk full"));

        // The identifiers name the new tokens of the document's context.
        QSet<Token *> inserted;
        // Identifiers are resolved back into Token pointers so they can be compared as a set,
        // whatever order the scanner reports them in.
        for (const ObjectID &id : scanner->insertedTokens())
            inserted.insert(static_cast<Token *>(project.context()->objectWithID(id)));
        // Exactly two: Hello already existed, so only the joined key and Disk full count as
        // inserted.
        QCOMPARE(scanner->insertedTokens().size(), 2);
        QCOMPARE(inserted, QSet<Token *>({ tokens[1], errorTokens[0] }));
    }

    void knownKeysInsertNothing()
    {
        ScanFixture fixture;
        File *file = fixture.project.addFile(QStringLiteral("Localizable.strings"), { "en" });
        fixture.project.addToken(file, QStringLiteral("Hello"), { { "en", "Hi" } });
        const QString source
            = fixture.source(QStringLiteral("A.m"), QStringLiteral("NSLocalizedString(@\"Hello\", nil);\n"));

        auto scanner = fixture.scanner();
        // Called without an error object, so the argument may be left out; Hello is already known,
        // so nothing is inserted and the file keeps its single token.
        QVERIFY(scanner->importMissingTokenWithFilePaths({ source }));
        QVERIFY(scanner->mergeStringsFilesWithError());
        QVERIFY(scanner->insertedTokens().isEmpty());
        QCOMPARE(file->tokens().size(), 1);
    }

    // The table is passed over with a warning; the other tables are still merged.
    void tableWithoutFileGivesWarning()
    {
        ScanFixture fixture;
        File *file = fixture.project.addFile(QStringLiteral("Localizable.strings"), { "en" });
        const QStringList sources { fixture.source(QStringLiteral("View.m"), ObjectiveCSource),
            fixture.source(QStringLiteral("Alert.swift"), SwiftSource) };

        auto scanner = fixture.scanner();
        // Errors.strings is absent on purpose, so the Swift call's table has no file.
        QVERIFY(scanner->importMissingTokenWithFilePaths(sources));
        QVERIFY(scanner->mergeStringsFilesWithError());

        // One warning for the one missing table, while the merge still returns true.
        QCOMPARE(scanner->warnings().size(), 1);
        const LoggingObject &warning = scanner->warnings().first();
        QCOMPARE(warning.loggingType(), LoggingObject::LoggingType::Warning);
        // Compared exactly, so any change to the wording, spacing or punctuation of this message
        // breaks the test.
        QCOMPARE(warning.message(),
            QStringLiteral("Cannot import tokens for table 'Errors.strings' , strings file is not found in project. "
                           "Please create the missing files in Xcode and try again."));
        // Both Objective-C keys are new here, since the file started empty.
        QCOMPARE(namesOf(StringsTestProject::tokens(file)), QStringList({ "%@ of %@", "Hello" }));
        // Only the two Localizable keys count; the Errors key was dropped along with its table.
        QCOMPARE(scanner->insertedTokens().size(), 2);
    }

    // Alerts.strings comes first and is read, yet the failure leaves no token in it.
    void twoFilesOfOneNameMergeNothing()
    {
        ScanFixture fixture;
        StringsTestProject &project = fixture.project;
        File *alerts = project.addFile(QStringLiteral("Alerts.strings"), { "en" });
        File *first = project.addFile(QStringLiteral("Localizable.strings"), { "en" });
        // A second folder holding another Localizable.strings gives the project two files of one
        // name, the case the merge refuses.
        LocalizedDirectory *other
            = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QStringLiteral("Other"), project.context());
        File *second = File::addFileWithPath(QStringLiteral("Localizable.strings"), other, project.context());
        project.context()->save();
        const QString source = fixture.source(QStringLiteral("A.m"),
            QStringLiteral("NSLocalizedStringFromTable(@\"Alert\", @\"Alerts\", nil);\n"
                           "NSLocalizedString(@\"Plain\", nil);\n"));

        auto scanner = fixture.scanner();
        QVERIFY(scanner->importMissingTokenWithFilePaths({ source }));
        Error error;
        // The merge fails as a whole: the Alerts key, whose file is unique, is not written either.
        QVERIFY(!scanner->mergeStringsFilesWithError(&error));
        QCOMPARE(error.domain(), QStringLiteral("XRXcodeProjectStringsScanner"));
        QCOMPARE(error.code(), 0);
        QCOMPARE(error.localizedDescription(),
            QStringLiteral("Error importing new tokens, multiple files 'Localizable.strings' found in project"));
        QVERIFY(alerts->tokens().isEmpty());
        QVERIFY(first->tokens().isEmpty());
        QVERIFY(second->tokens().isEmpty());
        QVERIFY(scanner->insertedTokens().isEmpty());

        // Destroying the scanner removes its temporary folder even after a failed merge.
        scanner.reset();
        QCOMPARE(fixture.leftInTemporaryDirectory(), QStringList());
    }

    // Without a language to hold the texts the merge fails and adds nothing.
    void noPrimaryLanguageMergesNothing()
    {
        // An empty defaultImportLanguage leaves no language to hold the texts of new tokens.
        ScanFixture fixture({ { QStringLiteral("defaultImportLanguage"), QString() } });
        File *file = fixture.project.addFile(QStringLiteral("Localizable.strings"), { "en" });
        const QString source
            = fixture.source(QStringLiteral("A.m"), QStringLiteral("NSLocalizedString(@\"New\", nil);\n"));

        auto scanner = fixture.scanner();
        QVERIFY(scanner->importMissingTokenWithFilePaths({ source }));
        Error error;
        QVERIFY(!scanner->mergeStringsFilesWithError(&error));
        // Only part of the message is checked, so the words around it may change.
        QVERIFY(error.localizedDescription().contains(QStringLiteral("without currentLanguage")));
        QVERIFY(file->tokens().isEmpty());
        QVERIFY(scanner->insertedTokens().isEmpty());
    }

    void localizationMacro_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<QStringList>("found");

        // Expected names per row: with the standard macro, or an empty setting that falls back to
        // it, only the NSLocalizedString call is found.
        const QStringList standard { "standard" };
        QTest::newRow("standard macro") << QStringLiteral("NSLocalizedString") << standard;
        QTest::newRow("no value") << QString() << standard;
        // With MyString set, both MyString and MyStringFromTable are recognized, the latter's
        // second argument naming the Localizable table, and NSLocalizedString is no longer found.
        QTest::newRow("custom macro") << QStringLiteral("MyString") << QStringList({ "custom", "custom from table" });
    }

    void localizationMacro()
    {
        QFETCH(QString, macro);
        QFETCH(QStringList, found);

        // The row's macro goes into the fixture's settings before the scanner is made.
        ScanFixture fixture({ { QStringLiteral("localizationMacro"), macro } });
        File *file = fixture.project.addFile(QStringLiteral("Localizable.strings"), { "en" });
        const QString source = fixture.source(QStringLiteral("A.m"),
            QStringLiteral("NSLocalizedString(@\"standard\", nil);\n"
                           "MyString(@\"custom\", nil);\n"
                           "MyStringFromTable(@\"custom from table\", @\"Localizable\", nil);\n"));

        auto scanner = fixture.scanner();
        QVERIFY(scanner->importMissingTokenWithFilePaths({ source }));
        QVERIFY(scanner->mergeStringsFilesWithError());
        QCOMPARE(namesOf(StringsTestProject::tokens(file)), found);
    }

    // One private folder per scanner with a name nobody can guess, holding UTF-16 tables, gone with
    // the scanner; a new scan replaces the folder of the last.
    void temporaryFolderLivesAsLongAsTheScanner()
    {
        ScanFixture fixture;
        fixture.project.addFile(QStringLiteral("Localizable.strings"), { "en" });
        const QString source
            = fixture.source(QStringLiteral("A.m"), QStringLiteral("NSLocalizedString(@\"Key\", nil);\n"));

        auto scanner = fixture.scanner();
        // No folder exists before the first import, so the path is still empty.
        QVERIFY(scanner->tempDirectoryPath().isEmpty());
        QVERIFY(scanner->importMissingTokenWithFilePaths({ source }));
        const QString first = scanner->tempDirectoryPath();
        // The single new entry in the temporary directory is this scanner's folder.
        QCOMPARE(fixture.leftInTemporaryDirectory(), QStringList({ QFileInfo(first).fileName() }));
        // The name is import- plus six letters or digits, filling the import-XXXXXX template that
        // the error message below shows.
        QVERIFY(QRegularExpression(QStringLiteral("^import-[A-Za-z0-9]{6}$"))
                    .match(QFileInfo(first).fileName())
                    .hasMatch());
        // Others can neither list nor plant tables there.
        QCOMPARE(QFile::permissions(first) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The import writes one table per strings file into the folder, here Localizable.strings.
        QFile table(first + QStringLiteral("/Localizable.strings"));
        QVERIFY(table.open(QIODevice::ReadOnly));
        // The first two bytes must be the little-endian UTF-16 byte order mark.
        QVERIFY(table.read(2) == QByteArray("\xff\xfe"));
        table.close();

        // A second import on the same scanner deletes the first folder and makes a new one, so
        // exactly one entry remains.
        QVERIFY(scanner->importMissingTokenWithFilePaths({ source }));
        QVERIFY(!QFileInfo::exists(first));
        QCOMPARE(fixture.leftInTemporaryDirectory().size(), 1);
        QVERIFY(scanner->mergeStringsFilesWithError());
        // Merging keeps the folder; only destroying the scanner removes it.
        QVERIFY(QFileInfo::exists(scanner->tempDirectoryPath()));

        scanner.reset();
        QCOMPARE(fixture.leftInTemporaryDirectory(), QStringList());
    }

    void temporaryFolderThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("tmpdir");
        QTest::addColumn<QString>("namedFolder");

        // blocker is a plain file, so no folder can be made inside it; the message names it with a
        // trailing slash.
        QTest::newRow("a file") << QStringLiteral("blocker") << QStringLiteral("blocker/");
        // Qt knows no temporary directory then; the message names no folder.
        QTest::newRow("nothing") << QStringLiteral("blocker/tmp") << QStringLiteral("./");
    }

    void temporaryFolderThatCannotBeMade()
    {
        QFETCH(QString, tmpdir);
        QFETCH(QString, namedFolder);

        ScanFixture fixture;
        // Creates the file named blocker that both rows point the temporary directory at or below.
        fixture.source(QStringLiteral("blocker"), QStringLiteral("a file, not a folder"));
        // Made after the fixture's redirect, so while it lives the scanner is pointed at the
        // blocked path instead.
        const TemporaryDirectoryRedirect redirect(fixture.sources.filePath(tmpdir));
        // Taken before the scan to show afterwards that no folder was made in the working folder
        // instead.
        const QStringList inWorkingFolder = QDir::current().entryList();

        auto scanner = fixture.scanner();
        Error error;
        QVERIFY(!scanner->importMissingTokenWithFilePaths({}, &error));
        QCOMPARE(error.domain(), QStringLiteral("XRXcodeProjectStringsScanner"));
        // The ./ row is matched as is; the other is made absolute under the sources folder, as the
        // message names it.
        const QString folder = namedFolder.startsWith(u'.') ? namedFolder : fixture.sources.filePath(namedFolder);
        QVERIFY2(QRegularExpression(QStringLiteral("^Error creating temporary directory '%1import-XXXXXX' for "
                                                   "importing localized strings from Xcode project$")
                                        .arg(QRegularExpression::escape(folder)))
                     .match(error.localizedDescription())
                     .hasMatch(),
            qPrintable(error.localizedDescription()));
        // A failed import leaves no temporary path behind.
        QVERIFY(scanner->tempDirectoryPath().isEmpty());
        QCOMPARE(QDir::current().entryList(), inWorkingFolder);
        // Nothing was scanned, so nothing is merged (not the working folder's files).
        QVERIFY(scanner->mergeStringsFilesWithError());
        // Nothing is inserted either.
        QVERIFY(scanner->insertedTokens().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestXcodeProjectStringsScanner)
#include "tst_xrxcodeprojectstringsscanner.moc"
