/*
 * Tests the localization controller against FolderDocument, whose project folder "App" sits inside
 * a fresh temporary directory and whose model lives in an in-memory store. Each test makes its
 * TestDefaults, document and controller in that order. It seeds bytes on disk with write and model
 * objects with addFile and setText, then calls one controller method. It then checks the return
 * value, the Error filled in, the bytes on disk, the alerts shown and the paths passed to
 * ignoreNextChangeOfFile. xcodeProject builds a minimal project text that lists given absolute
 * paths as file references.
 */
#include "ScriptedAlertPresenter.h"
#include "formats/XRStringsFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/ProjectModel.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/UserDefaults.h"
#include "project/LocalizationDocument.h"
#include "project/XRLocalizationController.h"
#include "project/XRLocalizationValidator.h"

#include "TestDefaults.h"

#include <QtTest>

namespace {
// A project folder on disk with the store of a document over it.
class FolderDocument : public LocalizationDocument
{
public:
    // The context is handed the coordinator's address, so m_coordinator must stay declared before
    // m_context: members initialize in declaration order, not in the order of this list.
    FolderDocument() : m_coordinator(ProjectModel::managedObjectModel()), m_context(&m_coordinator)
    {
        // The owner is set and the in-memory store added before any context call, so nothing
        // reaches disk except what write puts there.
        m_coordinator.setOwner(this);
        m_coordinator.addInMemoryStore();
    }

    // The project folder is the "App" child of the temporary directory, not the directory itself,
    // so its parent is a folder the tests own and can search for anything written beside the
    // project.
    QString projectDirectoryPath() const override { return m_dir.filePath(QStringLiteral("App")); }

    // The settings, as the document reads them.
    ProjectOptions projectOptions() const override
    {
        return ProjectOptions::fromUserDefaults(UserDefaults::standardUserDefaults());
    }
    ManagedObjectContext *managedObjectContext() const override
    {
        // The interface method is const, yet callers need a context they can change.
        return const_cast<ManagedObjectContext *>(&m_context);
    }
    QSet<QString> allowedFileTypes() const override { return { QStringLiteral("strings"), QStringLiteral("xliff") }; }
    AlertPresenter *alertPresenter() override { return &alerts; }
    // Records each announced path, such as ".../App/de.lproj/L.strings", in call order instead of
    // ignoring it, so tests can compare the list.
    void ignoreNextChangeOfFile(File *file, Language *language) override
    {
        announced.append(file->absolutePathForLanguage(language));
    }
    void setHasStructure(bool) override { }

    QString pathOf(const QString &relativePath) const
    {
        // Joins with '/', so pathOf("en.lproj/In.strings") gives ".../App/en.lproj/In.strings".
        return projectDirectoryPath() + QLatin1Char('/') + relativePath;
    }
    void write(const QString &relativePath, const QByteArray &bytes) const
    {
        // QFile::open does not create directories, so parents such as "de.lproj" are made first.
        QDir().mkpath(QFileInfo(pathOf(relativePath)).path());
        QFile file(pathOf(relativePath));
        // QVERIFY returns from this void helper on failure; the test then goes on but is already
        // marked failed.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString &relativePath) const
    {
        QFile file(pathOf(relativePath));
        // A missing file reads as an empty array, so a comparison fails instead of the test
        // stopping.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    File *addFile(const QString &path, const QStringList &languages)
    {
        // Every file goes into one localized directory with an empty relative path, reused on
        // later calls.
        auto *directory = LocalizedDirectory::findLocalizedDirectoryWithRelativePath(QString(), &m_context);
        if (!directory)
            directory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QString(), &m_context);
        File *file = File::addFileWithPath(path, directory, &m_context);
        // Languages are looked up by name first, so files naming "en" share one Language; an empty
        // list leaves a file with no languages.
        for (const QString &name : languages) {
            Language *language = Language::findLanguageWithName(name, &m_context);
            file->addLanguage(language ? language : Language::addLanguageWithName(name, &m_context));
        }
        return file;
    }
    void setText(File *file, const QString &key, const QString &languageName, const QString &text)
    {
        // Tokens are found or created by key within this file.
        Token *token = Token::findTokenWithName(key, file, &m_context);
        if (!token)
            token = Token::addTokenWithName(key, file, &m_context);
        // No fallback creates the language here; it must already exist, as addFile makes it.
        token->singleLocalizedStringForLanguage(Language::findLanguageWithName(languageName, &m_context))
            ->setLocalizedString(text);
        // Changes are processed after every edit, before the test calls into the controller again.
        m_context.processPendingChanges();
    }

    ScriptedAlertPresenter alerts;
    QStringList announced;

private:
    // Declared first, so destroyed last, after the context and coordinator that were made over it.
    QTemporaryDir m_dir;
    PersistentStoreCoordinator m_coordinator;
    ManagedObjectContext m_context;
};

// Builds project.pbxproj text whose main group A1 lists one PBXFileReference per path with an
// absolute source tree.
QString xcodeProject(const QStringList &absolutePaths)
{
    QString children;
    QString objects;
    for (int index = 0; index < absolutePaths.size(); ++index) {
        // The id is "B" plus the index padded with zeros to 23 digits: index 2 gives "B" followed
        // by 22 zeros and "2".
        const QString id = QStringLiteral("B%1").arg(index, 23, 10, QLatin1Char('0'));
        // Every id, the last included, is followed by ", ".
        children += id + QStringLiteral(", ");
        objects += QStringLiteral("%1 = {isa = PBXFileReference; path = \"%2\"; sourceTree = \"<absolute>\"; };\n")
                       .arg(id, absolutePaths[index]);
    }
    return QStringLiteral("// !$*UTF8*$!\n{ objects = {\n"
                          "A0 = {isa = PBXProject; mainGroup = A1; };\n"
                          "A1 = {isa = PBXGroup; children = (%1); sourceTree = \"<group>\"; };\n%2};\n"
                          "rootObject = A0; }\n")
        .arg(children, objects);
}
} // namespace

class TestLocalizationController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A file with no languages has nothing to write: writeFile returns false, leaves the error
    // null and announces no path.
    void writingAFileWithoutLanguagesFails()
    {
        TestDefaults defaults;
        FolderDocument document;
        XRLocalizationController controller(&document);
        File *file = document.addFile(QStringLiteral("Empty.strings"), {});
        Error error;
        QVERIFY(!controller.writeFile(file, &error));
        QVERIFY(error.isNull());
        QVERIFY(document.announced.isEmpty());
    }

    void reEncodingNoticeDoesNotStopTheOtherLanguages()
    {
        TestDefaults defaults;
        FolderDocument document;
        XRLocalizationController controller(&document);
        // The literal is split after \xdf because a hex escape would otherwise swallow the
        // following 'e'; the bytes are not valid UTF-8, so the parsed file takes an 8-bit
        // encoding.
        document.write(QStringLiteral("de.lproj/L.strings"),
            QByteArray("\"k\" = \"Gr\xfc\xdf"
                       "e\";\n\n"));
        document.write(QStringLiteral("en.lproj/L.strings"), QByteArray("\"k\" = \"Hi\";\n\n"));
        File *file = document.addFile(QStringLiteral("L.strings"), { QStringLiteral("de"), QStringLiteral("en") });
        QVERIFY(controller.parseFile(file, nullptr));
        // A character the file's 8-bit encoding has no byte for.
        document.setText(file, QStringLiteral("k"), QStringLiteral("de"), QStringLiteral("Grüße ✓"));
        document.setText(file, QStringLiteral("k"), QStringLiteral("en"), QStringLiteral("Hello"));

        Error error;
        // The failing result carries EncodingChangedError, yet isWrittenDespite reports the file
        // as written: de comes back as UTF-8 and en is still written.
        QVERIFY(!controller.writeFile(file, &error));
        QCOMPARE(error.code(), int(XRStringsFileWriter::EncodingChangedError));
        QVERIFY(XRLocalizationController::isWrittenDespite(error));
        QCOMPARE(
            document.read(QStringLiteral("de.lproj/L.strings")), QStringLiteral("\"k\" = \"Grüße ✓\";\n\n").toUtf8());
        QCOMPARE(document.read(QStringLiteral("en.lproj/L.strings")), QByteArray("\"k\" = \"Hello\";\n\n"));
        // Both languages are announced, in the order they were added to the file.
        QCOMPARE(document.announced,
            (QStringList { document.pathOf("de.lproj/L.strings"), document.pathOf("en.lproj/L.strings") }));
    }

    void xcodeProjectRejectsFilesOutsideItsFolder()
    {
        TestDefaults defaults;
        FolderDocument document;
        XRLocalizationController controller(&document);
        const QString inside = document.pathOf(QStringLiteral("en.lproj/In.strings"));
        // Shares the folder's name as a prefix, yet lies beside it.
        const QString beside = document.projectDirectoryPath() + QStringLiteral("Other/en.lproj/Beside.strings");
        document.write(QStringLiteral("App.xcodeproj/project.pbxproj"),
            xcodeProject({ inside, QStringLiteral("/elsewhere/en.lproj/Out.strings"), beside }).toUtf8());

        Error error;
        // The error names the beside path, and afterwards the model holds only In.strings; the
        // /elsewhere reference leaves no File and is not named in the error.
        QVERIFY(!controller.processXcodeProjectFileWithPath(document.pathOf(QStringLiteral("App.xcodeproj")), &error));
        QCOMPARE(error.domain(), XRLocalizationController::XcodeProjectErrorDomain);
        QCOMPARE(error.localizedDescription(),
            QStringLiteral("Error reading Xcode project, '%1' is not located in project directory.").arg(beside));
        const QList<File *> files = File::findAllFilesInContext(document.managedObjectContext());
        QCOMPARE(files.size(), 1);
        // The stored path drops the ".lproj" folder: "In.strings".
        QCOMPARE(files.first()->path(), QStringLiteral("In.strings"));
    }

    void importChoosesTheReaderByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<int>("alerts");
        // The same XLIFF bytes are written in both rows, so only the name decides; "T.XLIFF" shows
        // the extension matches regardless of case.
        QTest::newRow("XLIFF in capitals") << "T.XLIFF" << true << 0;
        QTest::newRow("text file") << "T.txt" << false << 1;
    }

    void importChoosesTheReaderByExtension()
    {
        QFETCH(QString, name);
        TestDefaults defaults;
        FolderDocument document;
        XRLocalizationController controller(&document);
        document.write(name,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\">\n"
            "<file original=\"L.strings\" source-language=\"en\" target-language=\"de\" datatype=\"plaintext\">\n"
            "<body><trans-unit id=\"k\"><source>Hi</source><target>Hallo</target></trans-unit></body></file>\n"
            "</xliff>\n");

        Error error;
        QTEST(controller.importTranslationFileWithPath(document.pathOf(name), &error), "imported");
        QTEST(int(document.alerts.shownAlerts().size()), "alerts");
        // An unsupported format is reported by an alert, never through the Error, so the error
        // stays null in both rows.
        QVERIFY(error.isNull());
        if (!document.alerts.shownAlerts().isEmpty()) {
            const Alert &alert = document.alerts.shownAlerts().first();
            QCOMPARE(alert.messageText, QStringLiteral("Cannot import - unsupported file format"));
            QCOMPARE(alert.informativeText, QStringLiteral("Import supports .strings and .xliff files."));
            QCOMPARE(alert.buttonTitles, QStringList { "Ok" });
        }
    }

    // A translator's XLIFF file names the files it fills in; importing and saving it must
    // not create or change anything outside the project folder.
    void hostileXliffImportWritesNothingOutsideTheProject_data()
    {
        QTest::addColumn<QString>("fileAttributes");
        // Three ways a file element can point outside: original climbing up, original absolute
        // under a second temporary directory, and a target language that climbs up.
        QTest::newRow("original climbing out")
            << R"(original="../planted/en.lproj/Dropped.strings" source-language="en" target-language="de")";
        QTest::newRow("absolute original")
            << R"(original="<outside>/en.lproj/Dropped.strings" source-language="en" target-language="de")";
        QTest::newRow("target language climbing out")
            << R"(original="L.strings" source-language="en" target-language="../planted")";
    }

    void hostileXliffImportWritesNothingOutsideTheProject()
    {
        QFETCH(QString, fileAttributes);
        TestDefaults defaults;
        FolderDocument document;
        XRLocalizationController controller(&document);
        // An existing L.strings with English text gives the plain "original" row a file to fill
        // in.
        File *existing = document.addFile(QStringLiteral("L.strings"), { QStringLiteral("en"), QStringLiteral("de") });
        document.setText(existing, QStringLiteral("k"), QStringLiteral("en"), QStringLiteral("Hi"));
        QTemporaryDir outside;
        // The outside directory exists only at run time, so the row carries a placeholder replaced
        // here.
        fileAttributes.replace(QStringLiteral("<outside>"), outside.path());
        document.write(QStringLiteral("T.xliff"),
            QStringLiteral("<xliff version=\"1.2\"><file %1><body><trans-unit id=\"k\"><source>Hi</source>"
                           "<target>Hallo</target></trans-unit></body></file></xliff>\n")
                .arg(fileAttributes)
                .toUtf8());
        // The temporary directory holding "App"; "../planted" relative to the project would land
        // here.
        const QString projectParent = QFileInfo(document.projectDirectoryPath()).path();

        Error error;
        QVERIFY(!controller.importTranslationFileWithPath(document.pathOf(QStringLiteral("T.xliff")), &error));
        // Every row fails the import with code 301.
        QCOMPARE(error.code(), 301);
        // Saving every file afterwards shows that nothing the import left in the model writes
        // outside the folder.
        for (File *file : File::findAllFilesInContext(document.managedObjectContext()))
            controller.writeFile(file, nullptr);

        QVERIFY(QDir(outside.path()).isEmpty());
        // Every file and directory under the parent, searched recursively, must lie under the
        // project path.
        QDirIterator written(
            projectParent, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (written.hasNext()) {
            const QString path = written.next();
            QVERIFY2(path.startsWith(document.projectDirectoryPath()), qPrintable(path));
        }
    }

    void validationFindingsTravelInOneError()
    {
        TestDefaults defaults;
        FolderDocument document;
        XRLocalizationController controller(&document);
        File *file = document.addFile(QStringLiteral("L.strings"), { QStringLiteral("en"), QStringLiteral("de") });
        document.setText(file, QStringLiteral("k"), QStringLiteral("en"), QStringLiteral("Hi"));
        // Validation fails even without an error pointer: key k has English text only.
        QVERIFY(!controller.validateProject(nullptr));

        Error error;
        QVERIFY(!controller.validateProject(&error));
        QCOMPARE(error.domain(), QStringLiteral("XRLocalizationValidator"));
        // One finding, the missing German text, and no entry for multiple translations.
        QCOMPARE(error.userInfoValue(XRLocalizationValidator::MissingTranslationsKey).toList().size(), 1);
        QVERIFY(!error.userInfo().contains(XRLocalizationValidator::MultipleTranslationsKey));

        document.setText(file, QStringLiteral("k"), QStringLiteral("de"), QStringLiteral("Hallo"));
        // The same Error is passed again; only the return value is checked once German is filled
        // in.
        QVERIFY(controller.validateProject(&error));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLocalizationController)
#include "tst_localizationcontroller.moc"
