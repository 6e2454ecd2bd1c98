/*
 * Runs the same open, edit and save checks over four kinds of document: a project folder, an Xcode
 * project, a translation .strings file and an XLIFF file. KindProject writes the files for one
 * kind into a ProjectFolder and says which path to open. KindDocument builds the matching document
 * class, wires it to a scripted window and alert presenter, and registers it with the shared
 * document controller. Each test opens through prepareWithURL, reads or edits through
 * DocumentTexts, saves, and compares folder snapshots to learn which files were written. Tests
 * that set defaultImportLanguage rely on cleanup removing it after each test function.
 */
#include "ScriptedAlertPresenter.h"
#include "ScriptedDocumentWindow.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/DerevireduvuZurevaStringsDocument.h"
#include "app/DerevireduvuZurevaXcodeProjectDocument.h"
#include "app/DerevireduvuZurevaXliffDocument.h"
#include "app/HeadlessDocumentWindow.h"
#include "platform/Error.h"

#include "DocumentTexts.h"
#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QtTest>

namespace {
// Chooses both the files KindProject writes and the class KindDocument creates, so the two
// switches must cover the same values; addKinds turns every value into one data row.
enum class Kind { Folder, XcodeProject, TranslationStrings, Xliff };

// These names are used both to write the files and to look texts up in DocumentTexts. The
// translation blocks and XLIFF file elements carry the same names, so every kind yields a File
// with this name.
const QString Localizable = QStringLiteral("Localizable.strings");
const QString Other = QStringLiteral("Other.strings");

// Both files in en and de as groups of an Xcode project.
const char XcodeProject[] = R"(// !$*UTF8*$!
{
	archiveVersion = 1;
	objectVersion = 56;
	objects = {
		P0 = {isa = PBXProject; mainGroup = G0; };
		G0 = {isa = PBXGroup; children = (V0, V1); sourceTree = "<group>"; };
		V0 = {isa = PBXVariantGroup; children = (F0, F1); name = Localizable.strings; sourceTree = "<group>"; };
		F0 = {isa = PBXFileReference; name = en; path = en.lproj/Localizable.strings; sourceTree = "<group>"; };
		F1 = {isa = PBXFileReference; name = de; path = de.lproj/Localizable.strings; sourceTree = "<group>"; };
		V1 = {isa = PBXVariantGroup; children = (F2, F3); name = Other.strings; sourceTree = "<group>"; };
		F2 = {isa = PBXFileReference; name = en; path = en.lproj/Other.strings; sourceTree = "<group>"; };
		F3 = {isa = PBXFileReference; name = de; path = de.lproj/Other.strings; sourceTree = "<group>"; };
	};
	rootObject = P0;
}
)";

// Builds one block of a translation .strings file: a comment header naming the language, directory
// and file, then the statements. For example, translationBlock("de", Localizable, ...) gives a
// header with @LANGUAGE de and @FILE Localizable.strings, followed by the de line.
// translationStringsSaveKeepsTheBlockOrder expects Save to reproduce these bytes exactly, so the
// header's spacing, including the blank before each newline, is part of what is compared.
QString translationBlock(const QString &language, const QString &file, const QString &statements)
{
    return QStringLiteral("/*\n   @LANGUAGE %1 \n   @DIRECTORY App \n   @FILE %2 \n*/\n\n%3\n")
        .arg(language, file, statements);
}

// Blocks as a translator gets them: per file the target language, then the source.
const QString TranslationStrings = translationBlock("de", Localizable, "\"hello\" = \"Hallo\";\n")
    + translationBlock("en", Localizable, "\"hello\" = \"Hello\";\n")
    + translationBlock("de", Other, "\"ok\" = \"Gut\";\n") + translationBlock("en", Other, "\"ok\" = \"OK\";\n");

// One XLIFF file element with source language en and the given target language. The units string
// goes into the body verbatim, so it must bring its own indentation and trailing newline;
// xliffSaveChangesOnlyTheEditedUnit compares the saved file byte for byte.
QString xliffFile(const QString &original, const QString &target, const QString &units)
{
    return QStringLiteral("  <file original=\"%1\" source-language=\"en\" target-language=\"%2\" "
                          "datatype=\"plaintext\">\n    <body>\n%3    </body>\n  </file>\n")
        .arg(original, target, units);
}

// Wraps file elements in an XLIFF 1.2 root with its XML declaration. Several file elements can be
// joined into one argument, as the three-language row does.
QString xliff(const QString &files)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n%1</xliff>\n")
        .arg(files);
}

const QString TwoLanguageXliff = xliff(xliffFile(
    Localizable, "de", "      <trans-unit id=\"hello\"><source>Hello</source><target>Hallo</target></trans-unit>\n"));

// A project of every kind in a folder: the same texts of two files in en and de.
struct KindProject
{
    // Writes only the files that this kind reads. The folder and Xcode kinds share the four lproj
    // files and the project file; the translation kinds get one file each.
    explicit KindProject(Kind kind) : kind(kind)
    {
        switch (kind) {
        case Kind::Folder:
        // Falls through: the folder kind gets the project file as well, but openedPath gives it
        // the folder itself.
        case Kind::XcodeProject:
            folder.writeStrings(QStringLiteral("en"), Localizable, { { "hello", "Hello" } });
            folder.writeStrings(QStringLiteral("de"), Localizable, { { "hello", "Hallo" } });
            // Written back, this file would lose its trailing comment and merge the two
            // comments above its key.
            folder.write(QStringLiteral("en.lproj/Other.strings"),
                "/* first */\n/* second */\n\"ok\" = \"OK\";\n/* trailing */\n");
            // Only the en copy of Other.strings carries comments that a rewrite would change.
            // Tests expecting an unchanged folder after Save therefore depend on Other.strings
            // never being marked.
            folder.writeStrings(QStringLiteral("de"), Other, { { "ok", "Gut" } });
            folder.write(QStringLiteral("App.xcodeproj/project.pbxproj"), XcodeProject);
            break;
        case Kind::TranslationStrings:
            // A single file holding all four blocks, so both languages of both Files come from it.
            folder.write(QStringLiteral("T.strings"), TranslationStrings);
            break;
        case Kind::Xliff:
            folder.write(QStringLiteral("T.xliff"), TwoLanguageXliff);
            break;
        }
    }

    // Returns what prepareWithURL receives: the folder itself, the App.xcodeproj bundle rather
    // than the pbxproj inside it, or the single translation file. The final return only covers
    // values outside the enum.
    QString openedPath() const
    {
        switch (kind) {
        case Kind::Folder:
            return folder.path();
        case Kind::XcodeProject:
            return folder.pathOf(QStringLiteral("App.xcodeproj"));
        case Kind::TranslationStrings:
            return folder.pathOf(QStringLiteral("T.strings"));
        case Kind::Xliff:
            return folder.pathOf(QStringLiteral("T.xliff"));
        }
        return {};
    }
    // Read by openedPath to choose the path for this kind.
    Kind kind;
    ProjectFolder folder;
};

// A document of the kind on a headless window.
struct KindDocument
{
    // Members are initialised in declaration order: document is created first, so texts and window
    // can take it and its managed object context. Declaring document after them would make them
    // dereference an empty pointer. The body then attaches the scripted window and alerts and adds
    // the document to the shared controller.
    explicit KindDocument(Kind kind) : document(make(kind)), texts(*document), window(document->managedObjectContext())
    {
        document->setWindow(&window);
        document->setAlertPresenter(&alerts);
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(document.get());
    }

    // Picks the document class for the kind. All four are held as DerevireduvuZurevaDocument, so
    // tests reach kind-specific members through static_cast or qobject_cast.
    static std::unique_ptr<DerevireduvuZurevaDocument> make(Kind kind)
    {
        switch (kind) {
        case Kind::Folder:
            return std::make_unique<DerevireduvuZurevaDocument>();
        case Kind::XcodeProject:
            return std::make_unique<DerevireduvuZurevaXcodeProjectDocument>();
        case Kind::TranslationStrings:
            return std::make_unique<DerevireduvuZurevaStringsDocument>();
        case Kind::Xliff:
            return std::make_unique<DerevireduvuZurevaXliffDocument>();
        }
        return {};
    }

    // Opens synchronously through prepareWithURL and returns whether it succeeded. The error
    // pointer defaults to null for callers that do not inspect the failure.
    bool open(const QString &path, Error *error = nullptr)
    {
        return document->prepareWithURL(QUrl::fromLocalFile(path), error);
    }

    std::unique_ptr<DerevireduvuZurevaDocument> document;
    DocumentTexts texts;
    ScriptedDocumentWindow window;
    ScriptedAlertPresenter alerts;
};
} // namespace

// Registers Kind with Qt's meta-type system so that QTest::addColumn<Kind> and QFETCH can carry it
// in data rows.
Q_DECLARE_METATYPE(Kind)

class TestDocumentKinds : public QObject
{
    Q_OBJECT

private:
    // Sets and removes the defaultImportLanguage setting that some tests change.
    TestDefaults m_defaults;

    // Shared data for the tests that run once per kind. Each row carries one Kind under the column
    // "kind", which QFETCH reads.
    static void addKinds()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("project folder") << Kind::Folder;
        QTest::newRow("Xcode project") << Kind::XcodeProject;
        QTest::newRow("translation .strings") << Kind::TranslationStrings;
        QTest::newRow("XLIFF") << Kind::Xliff;
    }

private Q_SLOTS:
    // QtTest calls this after every test function and every data row, so a primary language set by
    // one test does not reach the next.
    void cleanup() { m_defaults.remove(QStringLiteral("defaultImportLanguage")); }

    // Opens the Xcode project kind. It checks that the document is named after App.xcodeproj while
    // its project directory is the folder that holds the bundle, that the window got its
    // navigation width, and that texts from both variant groups were read in both languages.
    void xcodeProjectIsNamedAfterItsProjectFile()
    {
        KindProject project(Kind::XcodeProject);
        KindDocument open(Kind::XcodeProject);
        const QUrl url = QUrl::fromLocalFile(project.openedPath());

        QVERIFY(open.document->prepareWithURL(url, nullptr));

        // The static_cast holds because make created a DerevireduvuZurevaXcodeProjectDocument for
        // this kind.
        auto &document = static_cast<DerevireduvuZurevaXcodeProjectDocument &>(*open.document);
        QCOMPARE(document.projectDirectoryPath(), project.folder.path());
        QCOMPARE(document.xcodeProjectName(), QStringLiteral("App.xcodeproj"));
        QCOMPARE(document.displayName(), QStringLiteral("App"));
        QCOMPARE(document.documentFileName(), QStringLiteral("App.xcodeproj"));
        QCOMPARE(document.fileUrl(), url);
        QVERIFY(document.hasStructure());
        QVERIFY(open.window.calls().contains(QStringLiteral("setNavigationWidth 200")));
        QCOMPARE(open.texts.value(Localizable, "hello", "de"), QStringLiteral("Hallo"));
        QCOMPARE(open.texts.value(Other, "ok", "en"), QStringLiteral("OK"));
    }

    // Scan Sources adds the key that a source uses to the primary language's file, and the
    // next Save writes exactly that file.
    void scanSourcesAddsMissingKeysAndSaveWritesThem()
    {
        // Makes en the primary language, so the key found in View.m goes into
        // en.lproj/Localizable.strings only.
        m_defaults.set(QStringLiteral("defaultImportLanguage"), QStringLiteral("en"));
        KindProject project(Kind::XcodeProject);
        QString projectFile = QString::fromUtf8(XcodeProject);
        // Adds a reference S0 to View.m under the main group so that the scan finds the source
        // file. The second replace inserts S0's object just before the objects dictionary closes.
        projectFile.replace(QStringLiteral("children = (V0, V1)"), QStringLiteral("children = (V0, V1, S0)"));
        projectFile.replace(QStringLiteral("\t};\n\trootObject"),
            QStringLiteral("\t\tS0 = {isa = PBXFileReference; path = View.m; sourceTree = \"<group>\"; };\n"
                           "\t};\n\trootObject"));
        // Replaces the project file that KindProject wrote, before the document reads it.
        project.folder.write(QStringLiteral("App.xcodeproj/project.pbxproj"), projectFile);
        // hello already has texts but bye does not, so bye is the only missing key, which is why
        // one token is reported. Its comment, Farewell, becomes the comment above the new key in
        // the saved file.
        project.folder.write(QStringLiteral("View.m"),
            QStringLiteral("NSString *s = NSLocalizedString(@\"hello\", nil);\n"
                           "NSString *t = NSLocalizedString(@\"bye\", @\"Farewell\");\n"));
        KindDocument open(Kind::XcodeProject);
        QVERIFY(open.open(project.openedPath()));
        // The snapshot is taken after opening, so only writes made by the later Save count as
        // changes.
        const auto before = project.folder.snapshot();

        static_cast<DerevireduvuZurevaXcodeProjectDocument &>(*open.document).scanProjectForMissingTranslations();

        // Until it is translated, the new key's primary-language value is the key itself.
        QCOMPARE(open.texts.value(Localizable, "bye", "en"), QStringLiteral("bye"));
        QCOMPARE(open.window.stringsImportPresenter().calls().last(),
            QStringLiteral("showHUDMessage check_message_icon.png: Imported 1 tokens"));
        open.document->saveDocument();
        QCOMPARE(project.folder.changedSince(before), QStringList { QStringLiteral("en.lproj/Localizable.strings") });
        QVERIFY(project.folder.read(QStringLiteral("en.lproj/Localizable.strings"))
                    .contains("/* Farewell */\n\"bye\" = \"bye\";"));
    }

    // Opening and saving changes no byte, nor does the explicit write of a translation
    // file: it changes only what changed.
    void saveWithoutEditsWritesNothing_data() { addKinds(); }

    // For every kind, a fresh open marks no file and Save writes nothing. That includes
    // en.lproj/Other.strings, whose comments would not survive a rewrite. The document stays
    // unedited afterwards.
    void saveWithoutEditsWritesNothing()
    {
        QFETCH(Kind, kind);
        KindProject project(kind);
        KindDocument open(kind);
        QVERIFY(open.open(project.openedPath()));
        QVERIFY(open.texts.markedFiles().isEmpty());
        const auto before = project.folder.snapshot();

        open.document->saveDocument();

        QCOMPARE(project.folder.changedSince(before), QStringList());
        QVERIFY(!open.document->isDocumentEdited());
        // Only the translation-file kinds cast to DerevireduvuZurevaTranslationDocument. For them
        // the explicit saveCurrentFile must also return an empty result and leave the folder
        // unchanged.
        if (auto *translation = qobject_cast<DerevireduvuZurevaTranslationDocument *>(open.document.get())) {
            QVERIFY(translation->saveCurrentFile().isEmpty());
            QCOMPARE(project.folder.changedSince(before), QStringList());
        }
    }

    // One edit marks exactly the File of its key; Save writes that File's text in that
    // language (project kinds) or the whole translation file, and nothing else.
    void saveWritesTheEditedFile_data() { addKinds(); }

    // Two edits to one key mark its File only once, and Save clears both the mark and the edited
    // state. A second document opened on the same path then shows that the last value, Moin, was
    // saved and that en kept Hello.
    void saveWritesTheEditedFile()
    {
        QFETCH(Kind, kind);
        KindProject project(kind);
        KindDocument open(kind);
        QVERIFY(open.open(project.openedPath()));
        const auto before = project.folder.snapshot();

        open.texts.edit(Localizable, "hello", "de", QStringLiteral("Servus"));
        open.texts.edit(Localizable, "hello", "de", QStringLiteral("Moin"));

        QCOMPARE(open.texts.markedFiles(), QStringList { Localizable });
        QVERIFY(open.document->isDocumentEdited());
        open.document->saveDocument();
        QVERIFY(!open.document->isDocumentEdited());
        QVERIFY(open.texts.markedFiles().isEmpty());

        // The project kinds store each language of a File separately, so only the de copy changes.
        // The translation kinds have a single file, named by the opened path.
        const QString written = kind == Kind::Folder || kind == Kind::XcodeProject
            ? QStringLiteral("de.lproj/Localizable.strings")
            : QFileInfo(project.openedPath()).fileName();
        QCOMPARE(project.folder.changedSince(before), QStringList { written });
        // The saved file opens again with the edit.
        KindDocument reopened(kind);
        QVERIFY(reopened.open(project.openedPath()));
        QCOMPARE(reopened.texts.value(Localizable, "hello", "de"), QStringLiteral("Moin"));
        QCOMPARE(reopened.texts.value(Localizable, "hello", "en"), QStringLiteral("Hello"));
    }

    // Saving a translation .strings file after one edit changes that one line: the blocks
    // keep the order they have on disk, whichever language is primary.
    void translationStringsSaveKeepsTheBlockOrder_data()
    {
        // Runs once with each language as primary, to show that the order of blocks on disk is
        // kept either way.
        QTest::addColumn<QString>("primary");
        QTest::newRow("English primary") << "en";
        QTest::newRow("German primary") << "de";
    }

    void translationStringsSaveKeepsTheBlockOrder()
    {
        QFETCH(QString, primary);
        m_defaults.set(QStringLiteral("defaultImportLanguage"), primary);
        KindProject project(Kind::TranslationStrings);
        KindDocument open(Kind::TranslationStrings);
        QVERIFY(open.open(project.openedPath()));
        // Edits the de text of Other.strings, which is the third block, so any reordering of
        // blocks by primary language would show in the comparison.
        open.texts.edit(Other, "ok", "de", QStringLiteral("Okay"));

        open.document->saveDocument();

        // The expected file is the original, with blocks in their original order and only the de
        // ok value replaced.
        QString expected = TranslationStrings;
        expected.replace(QStringLiteral("\"ok\" = \"Gut\";"), QStringLiteral("\"ok\" = \"Okay\";"));
        QCOMPARE(QString::fromUtf8(project.folder.read(QStringLiteral("T.strings"))), expected);
    }

    // The edit lands in the unit of its file element's target language; every other
    // character of the file, other languages' targets included, stays. A character XML
    // cannot carry is left out with a warning in the log.
    void xliffSaveChangesOnlyTheEditedUnit_data()
    {
        // text is the whole XLIFF input, edited is the value typed for de hello, and warnings is
        // the number of log warnings expected after Save.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<qint64>("warnings");
        QTest::newRow("two languages") << TwoLanguageXliff << QStringLiteral("Servus") << qint64(0);
        // Adds a second file element with target language fr, whose unit must come through the
        // save unchanged.
        QTest::newRow("three languages") << xliff(
            xliffFile(Localizable, "de",
                "      <trans-unit id=\"hello\"><source>Hello</source><target>Hallo</target></trans-unit>\n")
            + xliffFile(
                Other, "fr", "      <trans-unit id=\"ok\"><source>OK</source><target>D'accord</target></trans-unit>\n"))
                                         << QStringLiteral("Servus") << qint64(0);
        // The typed value contains a character that XML cannot carry. The expected output is still
        // Servus, with that character left out and one warning logged.
        QTest::newRow("character XML cannot carry") << TwoLanguageXliff << QStringLiteral("Ser\x18vus") << qint64(1);
    }

    // Writes the XLIFF directly, not through KindProject, so that each row can supply its own
    // text. The expected file is the input with only the de hello target replaced by Servus; every
    // other byte, the fr unit included, must match.
    void xliffSaveChangesOnlyTheEditedUnit()
    {
        QFETCH(QString, text);
        QFETCH(QString, edited);
        QFETCH(qint64, warnings);
        ProjectFolder folder;
        folder.write(QStringLiteral("T.xliff"), text);
        KindDocument open(Kind::Xliff);
        QVERIFY(open.open(folder.pathOf(QStringLiteral("T.xliff"))));
        open.texts.edit(Localizable, "hello", "de", edited);

        open.document->saveDocument();

        QCOMPARE(QString::fromUtf8(folder.read(QStringLiteral("T.xliff"))),
            QString(text).replace(QStringLiteral("<target>Hallo</target>"), QStringLiteral("<target>Servus</target>")));
        QCOMPARE(open.window.log().warningCount(), warnings);
    }

    // Each row pairs a kind with a file name and a two-line message in which %1 stands for the
    // file's full path, filled in by the test.
    void unreadableTranslationFileFailsToOpen_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The first line says what failed, the second where and why.
        QTest::newRow("translation .strings") << Kind::TranslationStrings << "T.strings"
                                              << "Error parsing translation file.\nError importing %1: line 1 at "
                                                 "position 7: expected translated string";
        QTest::newRow("XLIFF") << Kind::Xliff << "T.xliff"
                               << "Error parsing XLIFF file.\nInvalid XLIFF file %1, line 1, column 27: Premature "
                                  "end of document.";
    }

    void unreadableTranslationFileFailsToOpen()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, name);
        ProjectFolder folder;
        // Writes input that stops partway: an XLIFF file element that is never closed, or a
        // .strings statement with no value after the equals sign.
        folder.write(name, kind == Kind::Xliff ? "<xliff version=\"1.2\"><file>" : "\"a\" = ;\n");
        KindDocument open(kind);

        Error error;
        QVERIFY(!open.open(folder.pathOf(name), &error));

        // Both kinds report the same error domain and code 0; only the message tells them apart.
        QCOMPARE(error.domain(), QStringLiteral("DerevireduvuZurevaTranslationDocumentError"));
        QCOMPARE(error.code(), 0);
        QFETCH(QString, message);
        QCOMPARE(error.localizedDescription(), message.arg(folder.pathOf(name)));
    }
};

// Runs the tests with a QCoreApplication and no GUI, since every window is headless.
QTEST_GUILESS_MAIN(TestDocumentKinds)
#include "tst_documentkinds.moc"
