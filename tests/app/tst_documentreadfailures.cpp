/*
 * Checks how a document behaves when files it reads are damaged. A file that failed to read is
 * logged once, then kept out of every Save until a later parse succeeds. An incomplete last UTF-16
 * character is only a warning. Xcode project failures are logged with their real paths.
 * OpenDocument<Document> puts a document of the given class on a headless window, registers it
 * with the shared controller for its own lifetime, and offers log filtering plus a way to add a
 * text where a key has none. Raw bytes go through writeBytes so that no encoding step changes
 * them.
 */
#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/DerevireduvuZurevaXcodeProjectDocument.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/LocalizedString.h"
#include "project/XRLocalizationController.h"

#include "DocumentTexts.h"
#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QStringEncoder>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
const QString Localizable = u"Localizable.strings"_s;

// A document of the given kind on a headless window; nothing is watched.
template<class Document> struct OpenDocument
{
    OpenDocument()
    {
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
    }
    ~OpenDocument() { DerevireduvuZurevaDocumentController::sharedDocumentController().removeDocument(&document); }

    bool open(const QString &path) { return document.prepareWithURL(QUrl::fromLocalFile(path), nullptr); }
    // Returns the window log's messages of one type in log order, so index 0 is the first one
    // reported.
    QStringList messages(LoggingObject::LoggingType type)
    {
        QStringList found;
        for (const LoggingObject &entry : window.log().entries()) {
            if (entry.loggingType() == type)
                found.append(entry.message());
        }
        return found;
    }
    // The text the user types for a key that has none in the language yet.
    void type(const QString &key, const QString &language, const QString &value)
    {
        // Creates a LocalizedString in the document's context and links it to the key's token in
        // Localizable.strings and to the language. processPendingChanges then flushes the change
        // before the caller goes on.
        ManagedObjectContext *context = document.managedObjectContext();
        LocalizedString *text = LocalizedString::addLocalizedStringWithLocalizedString(value, context);
        text->setToken(Token::findTokenWithName(key, texts.file(Localizable), context));
        text->setLanguage(texts.language(language));
        context->processPendingChanges();
    }

    Document document;
    DocumentTexts texts { document };
    HeadlessDocumentWindow window { document.managedObjectContext() };
    ScriptedAlertPresenter alerts;
};

// Encodes as little-endian UTF-16 with no byte order mark; callers prepend one when they want it.
QByteArray utf16(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return encoder.encode(text);
}

// Creates any missing parent directories, then writes the bytes unconverted. QVERIFY returns only
// from this helper, so a failed open is reported but the calling test carries on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class TestDocumentReadFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three ways the de file can fail to read. logged is the expected start of the single read
    // error; %1 becomes the de file's full path. The parse row has no %1 and instead names the
    // path relative to the project.
    void unreadFilesAreNeverWrittenOver_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("logged");

        QTest::newRow("folder in its place") << u"folder"_s << u"Error reading %1: "_s;
        QTest::newRow("invalid UTF-8 after a byte order mark") << u"invalid"_s << u"Error reading %1: "_s;
        QTest::newRow("parse error")
            << u"parse"_s
            << u"Error parsing de.lproj/Localizable.strings: line 2 at position 9: expected translated string after "
               "the key \"bye\""_s;
    }

    // A language whose file did not read is left out of every Save, which says so, until
    // a later read succeeds; the other languages are saved as usual.
    void unreadFilesAreNeverWrittenOver()
    {
        // Breaks the de file in the row's way and keeps its bytes; opening must then log exactly
        // one error. A text typed for de and an edit to en both mark the document edited. Save
        // writes only en, leaves the de bytes and any file inside a directory of that name as they
        // were, logs why, and keeps the document edited. Once good de content is written and
        // parseFile reads it, the next Save writes de and clears the edited state.
        QFETCH(QString, damage);
        QFETCH(QString, logged);
        TestDefaults defaults;
        ProjectFolder folder;
        folder.writeStrings(u"en"_s, Localizable, { { "hello", "Hello" }, { "bye", "Bye" } });
        const QString german = folder.pathOf(u"de.lproj/Localizable.strings"_s);
        if (damage == u"folder") {
            // Puts a directory where the de file belongs so that reading it fails. The file kept
            // inside it shows whether Save replaced the directory.
            QVERIFY(QDir().mkpath(german));
            folder.write(u"de.lproj/Localizable.strings/kept"_s, u"mine"_s);
        } else if (damage == u"invalid") {
            writeBytes(german, "\xEF\xBB\xBF\"hello\" = \"Hal\x80lo\";\n\"bye\" = \"Tsch\xC3\xBCss\";\n"_ba);
        } else {
            folder.write(u"de.lproj/Localizable.strings"_s, u"\"hello\" = \"Hallo\";\n\"bye\" = ;\n"_s);
        }
        const QByteArray germanBytes = folder.read(u"de.lproj/Localizable.strings"_s);
        OpenDocument<DerevireduvuZurevaDocument> open;
        QVERIFY(open.open(folder.path()));
        const QStringList errors = open.messages(LoggingObject::LoggingType::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QString(logged).replace(u"%1"_s, german)), qPrintable(errors.first()));
        if (damage == u"invalid")
            QVERIFY2(errors.first().contains(u"UTF-8 at byte 17 (line 1)"_s), qPrintable(errors.first()));

        // After a failed read, de has no hello text, so it is created with type rather than
        // changed with edit.
        open.type(u"hello"_s, u"de"_s, u"Servus"_s);
        open.texts.edit(Localizable, u"hello"_s, u"en"_s, u"Hi"_s);
        open.document.saveDocument();

        QVERIFY(folder.read(u"en.lproj/Localizable.strings"_s).contains("\"hello\" = \"Hi\";"));
        QCOMPARE(folder.read(u"de.lproj/Localizable.strings"_s), germanBytes);
        QCOMPARE(folder.read(u"de.lproj/Localizable.strings/kept"_s), damage == u"folder" ? "mine"_ba : QByteArray());
        // mid(1) skips the read error; the only error left must be the refusal to save de.
        QCOMPARE(open.messages(LoggingObject::LoggingType::Error).mid(1),
            QStringList { u"de.lproj/Localizable.strings was not saved: it could not be read, and saving would "
                          "replace it. Reload it once it can be read."_s });
        // Still edited, because the de change remains unsaved.
        QVERIFY(open.document.isDocumentEdited());

        // Once the file reads again, it is saved again.
        if (damage == u"folder")
            QVERIFY(QDir(german).removeRecursively());
        folder.writeStrings(u"de"_s, Localizable, { { "hello", "Hallo" }, { "bye", "Tschüss" } });
        Error error;
        // Re-reads the Localizable File alone; its success is what lets de be saved again.
        QVERIFY(open.document.localizationController().parseFile(open.texts.file(Localizable), &error));
        open.texts.edit(Localizable, u"hello"_s, u"de"_s, u"Servus"_s);
        open.document.saveDocument();
        QVERIFY(folder.read(u"de.lproj/Localizable.strings"_s).contains("\"hello\" = \"Servus\";"));
        QVERIFY(!open.document.isDocumentEdited());
    }

    void incompleteLastCharacterIsAWarning_data()
    {
        QTest::addColumn<QByteArray>("bom");
        QTest::newRow("UTF-16 with BOM") << "\xFF\xFE"_ba;
        // Without a mark the odd length once made it read as UTF-8 and fail to parse.
        QTest::newRow("UTF-16 without BOM") << QByteArray();
    }

    // The byte that completes no character is reported with file and position; the rest
    // reads, and a Save without edits leaves the file alone.
    void incompleteLastCharacterIsAWarning()
    {
        // The de file is UTF-16LE with a single newline byte appended, so its length is odd and
        // its last byte completes no character. The statement "hello" = "Hallo"; is 18 characters
        // long, matching the position in the warning. Reading keeps Hallo and logs no error, and
        // Save without edits leaves the bytes exactly as written.
        QFETCH(QByteArray, bom);
        TestDefaults defaults;
        ProjectFolder folder;
        folder.writeStrings(u"en"_s, Localizable, { { "hello", "Hello" } });
        const QByteArray germanBytes = bom + utf16(u"\"hello\" = \"Hallo\";"_s) + '\n';
        writeBytes(folder.pathOf(u"de.lproj/Localizable.strings"_s), germanBytes);
        OpenDocument<DerevireduvuZurevaDocument> open;
        QVERIFY(open.open(folder.path()));

        QCOMPARE(open.messages(LoggingObject::LoggingType::Error), QStringList());
        QVERIFY(open.messages(LoggingObject::LoggingType::Warning)
                    .contains(u"Incomplete last character in de.lproj/Localizable.strings: line 1 at position 18; it "
                              "was left out"_s));
        QCOMPARE(open.texts.value(Localizable, u"hello"_s, u"de"_s), u"Hallo"_s);

        open.document.saveDocument();
        QCOMPARE(folder.read(u"de.lproj/Localizable.strings"_s), germanBytes);
    }

    void xcodeProjectFailuresAreLogged_data()
    {
        QTest::addColumn<QString>("projectFile");
        QTest::addColumn<QString>("logged");

        // The first project file is cut off, so it does not parse, and the error names the bundle
        // path. The second lists Main.storyboard at the project root, where no such file exists.
        QTest::newRow("project file that does not parse")
            << u"// !$*UTF8*$!\n{ objects = { P0 = {isa = PBXProject; }; \n"_s
            << u"Error reading Xcode project %1/App.xcodeproj: "_s;
        // Listed, outside any language folder, and missing: named by its real path.
        QTest::newRow("missing interface file")
            << u"// !$*UTF8*$!\n{\n objects = {\n  P0 = {isa = PBXProject; mainGroup = G0; };\n"
               "  G0 = {isa = PBXGroup; children = (F0); sourceTree = \"<group>\"; };\n"
               "  F0 = {isa = PBXFileReference; path = Main.storyboard; sourceTree = \"<group>\"; };\n"
               " };\n rootObject = P0;\n}\n"_s
            << u"Error reading %1/Main.storyboard: "_s;
    }

    // Opening succeeds despite either failure. Exactly one error must be logged; it must start
    // with the expected text and path and contain no .lproj path.
    void xcodeProjectFailuresAreLogged()
    {
        QFETCH(QString, projectFile);
        QFETCH(QString, logged);
        TestDefaults defaults;
        ProjectFolder folder;
        folder.write(u"App.xcodeproj/project.pbxproj"_s, projectFile);
        OpenDocument<DerevireduvuZurevaXcodeProjectDocument> open;
        QVERIFY(open.open(folder.pathOf(u"App.xcodeproj"_s)));

        const QStringList errors = open.messages(LoggingObject::LoggingType::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(logged.arg(folder.path())), qPrintable(errors.first()));
        QVERIFY(!errors.first().contains(u".lproj"_s));
    }
};

// Runs the tests with a QCoreApplication and no GUI, since the window is headless.
QTEST_GUILESS_MAIN(TestDocumentReadFailures)
#include "tst_documentreadfailures.moc"
