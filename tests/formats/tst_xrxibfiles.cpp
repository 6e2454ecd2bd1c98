#include "formats/XRFileReaderFactory.h"
#include "formats/XRFileWriterFactory.h"
#include "formats/XRXIBFileReader.h"
#include "formats/XRXIBFileWriter.h"
#include "formats/XmlDocumentText.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/UserDefaults.h"

#include "StringsTestProject.h"
#include "TestDefaults.h"
#include "TestScript.h"

#include <QStringEncoder>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(XIB_FIXTURES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An interface file in English and German, both with the fixture's bytes, as a project
// holds it after the German copy was made from the English one.
File *addInterfaceFile(StringsTestProject &project, const QString &name)
{
    File *file = project.addFile(name, { u"en"_s, u"de"_s });
    project.writeBytes(file, u"en"_s, fixture(name));
    project.writeBytes(file, u"de"_s, fixture(name));
    return file;
}

bool read(StringsTestProject &project, File *file, const QString &language, Error *error = nullptr)
{
    std::unique_ptr<XRStringsFileReader> reader = XRFileReaderFactory::fileReaderForType(file->fileType());
    reader->setMainContext(project.context());
    return reader->readFile(file, project.language(language), error);
}

bool write(StringsTestProject &project, File *file, const QString &language, Error *error = nullptr)
{
    return XRFileWriterFactory::fileWriterForType(file->fileType())->writeFile(file, project.language(language), error);
}

// Key -> text of every token in the language.
QMap<QString, QString> texts(const File *file, const Language *language)
{
    QMap<QString, QString> result;
    for (const Token *token : file->tokens())
        result.insert(token->name(), StringsTestProject::text(token, language));
    return result;
}

// What the tool extracts from interface-file bytes, read into a store of its own.
QMap<QString, QString> extracted(const QString &name, const QByteArray &bytes)
{
    StringsTestProject project;
    File *file = project.addFile(name, { u"en"_s });
    project.writeBytes(file, u"en"_s, bytes);
    if (!read(project, file, u"en"_s))
        return {};
    return texts(file, project.language(u"en"_s));
}

void setText(StringsTestProject &project, File *file, const QString &key, const QString &language, const QString &value)
{
    Token *token = Token::findTokenWithName(key, file, project.context());
    QVERIFY2(token, qPrintable(key));
    token->singleLocalizedStringForLanguage(project.language(language))->setLocalizedString(value);
    project.context()->processPendingChanges();
}

} // namespace

class TestXRXIBFiles : public QObject
{
    Q_OBJECT

    // The process's temporary directory, so that every test can see what the reader and
    // writer leave behind; the test projects are folders inside it.
    QTemporaryDir m_temporaryDirectory;

    QStringList leftTemporaryFiles() const
    {
        return QDir(m_temporaryDirectory.path()).entryList({ u"*.strings"_s, u"*.xib"_s }, QDir::Files);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_temporaryDirectory.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_temporaryDirectory.path()));
        QCOMPARE(QDir::tempPath(), QDir(m_temporaryDirectory.path()).canonicalPath());
    }

    void cleanup() { QCOMPARE(leftTemporaryFiles(), QStringList()); }

    void factories_data()
    {
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("kind");

        QTest::newRow("xib") << XRFileTypeXIB << u"interface"_s;
        QTest::newRow("storyboard") << XRFileTypeStoryboard << u"interface"_s;
        QTest::newRow("strings") << XRFileTypeStrings << u"strings"_s;
        QTest::newRow("unknown") << u"public.plain-text"_s << QString();
        QTest::newRow("none") << QString() << QString();
    }

    void factories()
    {
        QFETCH(QString, fileType);
        QFETCH(QString, kind);
        if (kind.isEmpty()) {
            QTest::ignoreMessage(QtWarningMsg, qPrintable(u"Unknown filetype: "_s + fileType));
            QTest::ignoreMessage(QtWarningMsg, qPrintable(u"Unknown filetype: "_s + fileType));
        }
        std::unique_ptr<XRStringsFileReader> reader = XRFileReaderFactory::fileReaderForType(fileType);
        std::unique_ptr<XRStringsFileWriter> writer = XRFileWriterFactory::fileWriterForType(fileType);
        QCOMPARE(bool(reader), !kind.isEmpty());
        QCOMPARE(bool(writer), !kind.isEmpty());
        if (kind.isEmpty())
            return;
        QCOMPARE(bool(dynamic_cast<XRXIBFileReader *>(reader.get())), kind == u"interface"_s);
        QCOMPARE(bool(dynamic_cast<XRXIBFileWriter *>(writer.get())), kind == u"interface"_s);
        QCOMPARE(typeid(*reader) == typeid(XRStringsFileReader), kind == u"strings"_s);
        QCOMPARE(typeid(*writer) == typeid(XRStringsFileWriter), kind == u"strings"_s);
    }

    void readsTheLocalizableTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");

        QTest::newRow("window title") << u"Window.xib"_s << u"win-01-set.title"_s << u"Settings"_s;
        QTest::newRow("button cell") << u"Window.xib"_s << u"bce-01-sav.title"_s << u"Save"_s;
        QTest::newRow("entity in attribute") << u"Window.xib"_s << u"tfc-01-nam.title"_s << u"Tom & Jerry"_s;
        QTest::newRow("placeholder") << u"Window.xib"_s << u"tfc-01-nam.placeholderString"_s << u"Your name"_s;
        QTest::newRow("column header") << u"Window.xib"_s << u"col-01-nam.headerCell.title"_s << u"Name"_s;
        QTest::newRow("menu item") << u"Window.xib"_s << u"mit-01-qui.title"_s << u"Quit"_s;
        QTest::newRow("label") << u"Main.storyboard"_s << u"lbl-01-hel.text"_s << u"Grüße, 世界"_s;
        QTest::newRow("button state") << u"Main.storyboard"_s << u"btn-01-tap.normalTitle"_s << u"Tap \"here\""_s;
        QTest::newRow("second state") << u"Main.storyboard"_s << u"btn-01-tap.highlightedTitle"_s << u"Tapping"_s;
        QTest::newRow("segment") << u"Main.storyboard"_s << u"seg-01-mod.segmentTitles[1]"_s << u"Grid"_s;
        QTest::newRow("long text") << u"Main.storyboard"_s << u"txv-01-abo.text"_s
                                   << u"Line one & <two>\nLine \"three\""_s;
        QTest::newRow("navigation item") << u"Main.storyboard"_s << u"nav-01-hom.title"_s << u"Home"_s;
    }

    void readsTheLocalizableTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, text);
        const TestDefaults defaults;
        StringsTestProject project;
        File *file = addInterfaceFile(project, name);

        Error error;
        QVERIFY2(read(project, file, u"en"_s, &error), qPrintable(error.localizedDescription()));
        QVERIFY2(read(project, file, u"de"_s, &error), qPrintable(error.localizedDescription()));
        const QList<Token *> tokens = Token::findTokensWithName(key, file, project.context());
        QCOMPARE(tokens.size(), 1);
        QCOMPARE(StringsTestProject::text(tokens.first(), project.language(u"en"_s)), text);
        QCOMPARE(StringsTestProject::text(tokens.first(), project.language(u"de"_s)), text);
        // Nothing of the generated strings file ends up in the interface file's header.
        QVERIFY(file->fileHeader().isEmpty());
    }

    // Extract, change one text, merge it into the interface file, extract again.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");

        QTest::newRow("button cell") << u"Window.xib"_s << u"bce-01-sav.title"_s << u"Sichern"_s;
        QTest::newRow("column header") << u"Window.xib"_s << u"col-01-nam.headerCell.title"_s << u"Vor- & Nachname"_s;
        QTest::newRow("quotes and markup")
            << u"Window.xib"_s << u"tfc-01-nam.placeholderString"_s << u"Ihr \"Name\" <hier>"_s;
        QTest::newRow("button state") << u"Main.storyboard"_s << u"btn-01-tap.normalTitle"_s << u"Hier tippen"_s;
        QTest::newRow("segment") << u"Main.storyboard"_s << u"seg-01-mod.segmentTitles[1]"_s << u"Raster"_s;
        QTest::newRow("long text") << u"Main.storyboard"_s << u"txv-01-abo.text"_s << u"Zeile eins\n\tZeile ²"_s;
    }

    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, text);
        const TestDefaults defaults;
        StringsTestProject project;
        File *file = addInterfaceFile(project, name);
        QVERIFY(read(project, file, u"en"_s));
        QVERIFY(read(project, file, u"de"_s));
        Language *german = project.language(u"de"_s);
        QMap<QString, QString> expected = texts(file, german);
        setText(project, file, key, u"de"_s, text);
        expected.insert(key, text);

        Error error;
        QVERIFY2(write(project, file, u"de"_s, &error), qPrintable(error.localizedDescription()));

        QCOMPARE(project.bytes(file, u"en"_s), fixture(name));
        const QByteArray merged = project.bytes(file, u"de"_s);
        QCOMPARE(extracted(name, merged), expected);
        // The document's kind stays as it was, also for a storyboard merged through ".xib".
        QCOMPARE(merged.contains("Storyboard"), fixture(name).contains("Storyboard"));
        // The store stays as the reads left it.
        QCOMPARE(texts(file, german), expected);
        QCOMPARE(File::findAllFilesInContext(project.context()).size(), 1);
        QCOMPARE(Language::findLanguagesInContext(project.context()).size(), 2);
    }

    void keepsTheInterfaceFilesEncoding_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("savedEncoding");
        QTest::addColumn<int>("errorCode");

        QTest::newRow("Latin-1") << u"ISO-8859-1"_s << u"Grüße"_s << u"ISO-8859-1"_s << 0;
        QTest::newRow("Latin-1 that cannot carry the text")
            << u"ISO-8859-1"_s << u"Grüße €"_s << u"UTF-8"_s << int(XRStringsFileWriter::EncodingChangedError);
        QTest::newRow("UTF-16") << u"UTF-16"_s << u"日本 😀"_s << u"UTF-16"_s << 0;
    }

    // The file is decoded and written back as its declaration says, by the tool; where
    // the declared encoding cannot carry a text, it becomes UTF-8 and the log says so.
    void keepsTheInterfaceFilesEncoding()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, text);
        QFETCH(QString, savedEncoding);
        QFETCH(int, errorCode);
        const TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(u"Window.xib"_s, { u"de"_s });
        const QString document = QString::fromUtf8(fixture(u"Window.xib"_s))
                                     .replace(u"encoding=\"UTF-8\""_s, u"encoding=\"%1\""_s.arg(encoding));
        const QStringEncoder::Flags bom
            = encoding == u"UTF-16" ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default;
        QStringEncoder encoder(encoding == u"UTF-16" ? "UTF-16LE" : qPrintable(encoding), bom);
        project.writeBytes(file, u"de"_s, encoder.encode(document));
        QVERIFY(read(project, file, u"de"_s));
        setText(project, file, u"bce-01-sav.title"_s, u"de"_s, text);

        Error error;
        QCOMPARE(write(project, file, u"de"_s, &error), errorCode == 0);
        QCOMPARE(error.code(), errorCode);
        const QByteArray saved = project.bytes(file, u"de"_s);
        const std::optional<XmlDocumentText> decoded = XmlDocumentText::decode(saved, nullptr);
        QVERIFY(decoded);
        QCOMPARE(decoded->encodingName(), savedEncoding);
        QCOMPARE(extracted(u"Window.xib"_s, saved).value(u"bce-01-sav.title"_s), text);
    }

    // Never written as a replacement character: the save of the file is refused, and
    // says which key and character.
    void refusesCharactersXmlCannotCarry()
    {
        const TestDefaults defaults;
        StringsTestProject project;
        File *file = addInterfaceFile(project, u"Window.xib"_s);
        QVERIFY(read(project, file, u"de"_s));
        setText(project, file, u"bce-01-sav.title"_s, u"de"_s, u"Half "_s + QChar(0xD800) + u" pair"_s);

        Error error;
        QVERIFY(!write(project, file, u"de"_s, &error));
        QCOMPARE(error.code(), int(XRStringsFileWriter::WriteError));
        QCOMPARE(error.userInfoValue(u"XRStringsFileReaderErrorDescriptionKey"_s).toString(),
            u"The text of \"bce-01-sav.title\" in App/de.lproj/Window.xib holds U+D800, which XML cannot carry."_s);
        QCOMPARE(project.bytes(file, u"de"_s), fixture(u"Window.xib"_s));
    }

    void unchangedTextsLeaveTheFileAlone()
    {
        const TestDefaults defaults;
        StringsTestProject project;
        File *file = addInterfaceFile(project, u"Window.xib"_s);
        QVERIFY(read(project, file, u"en"_s));
        const QDateTime written = QFileInfo(project.pathOf(file, u"en"_s)).lastModified();
        QFile::setPermissions(project.pathOf(file, u"en"_s), QFileDevice::ReadOwner);

        Error error;
        QVERIFY2(write(project, file, u"en"_s, &error), qPrintable(error.localizedDescription()));
        QCOMPARE(project.bytes(file, u"en"_s), fixture(u"Window.xib"_s));
        QCOMPARE(QFileInfo(project.pathOf(file, u"en"_s)).lastModified(), written);
    }

    // Keys of the store that the interface file does not have (any more) are not merged,
    // and the merge's read of the current keys leaves the document's store alone.
    void unknownKeysAreDropped()
    {
        const TestDefaults defaults;
        StringsTestProject project;
        File *file = addInterfaceFile(project, u"Window.xib"_s);
        QVERIFY(read(project, file, u"en"_s));
        QVERIFY(read(project, file, u"de"_s));
        // Keeps a copy of the strings text that the merge hands to the tool.
        QTemporaryDir scriptDir;
        const QString handedOver = scriptDir.filePath(u"merged.strings"_s);
        const QString tool = UserDefaults::standardUserDefaults().stringForKey(u"ibtoolPath"_s);
        UserDefaults::standardUserDefaults().setObject(
            writeTestScript(scriptDir, u"tool"_s,
                "[ \"$1\" = --strings-file ] && cp \"$2\" '" + handedOver.toUtf8()
                    + "'\n"
                      "exec '"
                    + tool.toUtf8() + "' \"$@\"\n"),
            u"ibtoolPath"_s);
        project.addToken(file, u"gon-01-old.title"_s, { { u"de"_s, u"Entfernt"_s } });
        project.addToken(file, u"bce-01-sav"_s, { { u"de"_s, u"Kein Schlüssel"_s } });
        setText(project, file, u"mit-01-qui.title"_s, u"de"_s, u"Beenden"_s);
        const QList<Token *> tokensBefore = file->tokens();
        const qsizetype textsBefore
            = project.context()->executeFetchRequest(FetchRequest(LocalizedString::EntityName)).size();
        const QMap<QString, QString> storeBefore = texts(file, project.language(u"de"_s));

        Error error;
        QVERIFY2(write(project, file, u"de"_s, &error), qPrintable(error.localizedDescription()));

        QFile strings(handedOver);
        QVERIFY(strings.open(QIODevice::ReadOnly));
        const QByteArray statements = strings.readAll();
        QVERIFY(statements.contains("\"mit-01-qui.title\" = \"Beenden\";"));
        QVERIFY(!statements.contains("gon-01-old"));
        QVERIFY(!statements.contains("Kein Schl"));
        const QByteArray merged = project.bytes(file, u"de"_s);
        QVERIFY(merged.contains("title=\"Beenden\""));
        QVERIFY(!merged.contains("Entfernt"));
        QVERIFY(!merged.contains("Kein Schl"));
        QCOMPARE(extracted(u"Window.xib"_s, merged).value(u"mit-01-qui.title"_s), u"Beenden"_s);
        QCOMPARE(file->tokens(), tokensBefore);
        QCOMPARE(project.context()->executeFetchRequest(FetchRequest(Token::EntityName)).size(), tokensBefore.size());
        QCOMPARE(project.context()->executeFetchRequest(FetchRequest(LocalizedString::EntityName)).size(), textsBefore);
        QCOMPARE(texts(file, project.language(u"de"_s)), storeBefore);
        QCOMPARE(File::findAllFilesInContext(project.context()).size(), 1);
        QCOMPARE(Language::findLanguagesInContext(project.context()).size(), 2);
    }

    // The tool runs with the designed arguments, and its messages on standard error do
    // not fail a run that produced its file.
    void toolArgumentsAndMessages()
    {
        QTemporaryDir scriptDir;
        const QString log = scriptDir.filePath(u"calls"_s);
        const TestDefaults defaults;
        const QString tool = UserDefaults::standardUserDefaults().stringForKey(u"ibtoolPath"_s);
        const QString script = writeTestScript(scriptDir, u"tool"_s,
            "echo \"$@\" >> '" + log.toUtf8()
                + "'\n"
                  "echo 'warning: deprecated' >&2\n"
                  "exec '"
                + tool.toUtf8() + "' \"$@\"\n");
        UserDefaults::standardUserDefaults().setObject(script, u"ibtoolPath"_s);
        StringsTestProject project;
        File *file = addInterfaceFile(project, u"Main.storyboard"_s);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Running ibtool at path"_s));

        Error error;
        QVERIFY2(read(project, file, u"de"_s, &error), qPrintable(error.localizedDescription()));
        QCOMPARE(error.code(), 0);
        setText(project, file, u"nav-01-hom.title"_s, u"de"_s, u"Start"_s);
        QVERIFY2(write(project, file, u"de"_s, &error), qPrintable(error.localizedDescription()));

        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(calls.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Each temporary file lies in a private folder of its own in the temporary directory.
        const QString temporary = QRegularExpression::escape(QDir::tempPath()) + u"/[^/]+/\\d+\\.\\d{6}"_s;
        const QString german = QRegularExpression::escape(project.pathOf(file, u"de"_s));
        // The version once, the read, then the merge: the current keys of the language
        // written and the merge into ".xib".
        const QStringList expected = {
            u"--version"_s,
            u"--generate-strings-file %1\\.strings -- %2"_s.arg(temporary, german),
            u"--generate-strings-file %1\\.strings -- %2"_s.arg(temporary, german),
            u"--strings-file %1\\.strings --write %1\\.xib -- %2"_s.arg(temporary, german),
        };
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(QRegularExpression(u"^%1$"_s.arg(expected[i])).match(lines[i]).hasMatch(), qPrintable(lines[i]));
        const QByteArray merged = project.bytes(file, u"de"_s);
        QCOMPARE(extracted(u"Main.storyboard"_s, merged).value(u"nav-01-hom.title"_s), u"Start"_s);
    }

    // Whatever tool the settings name never sees an interface file that declares entities.
    void refusesEntityDeclarationsBeforeRunningTheTool()
    {
        QTemporaryDir scriptDir;
        const QString log = scriptDir.filePath(u"calls"_s);
        const TestDefaults defaults;
        UserDefaults::standardUserDefaults().setObject(
            writeTestScript(scriptDir, u"tool"_s, "echo \"$@\" >> '" + log.toUtf8() + "'\n"), u"ibtoolPath"_s);
        StringsTestProject project;
        File *file = project.addFile(u"Window.xib"_s, { u"de"_s });
        QByteArray bytes = fixture(u"Window.xib"_s);
        bytes.insert(
            bytes.indexOf('\n') + 1, "<!DOCTYPE document [<!ENTITY big \"" + QByteArray(4000, 'x') + "\">]>\n");
        bytes.replace("title=\"Preferences\"", "title=\"" + QByteArray("&big;").repeated(2000) + '"');
        project.writeBytes(file, u"de"_s, bytes);

        Error error;
        QVERIFY(!read(project, file, u"de"_s, &error));
        QCOMPARE(error.code(), 205);
        QCOMPARE(error.localizedDescription(),
            u"Could not extract strings from App/de.lproj/Window.xib, line 2, column %1: entity declarations are not allowed"_s
                .arg(4000 + 39));
        QFile calls(log);
        const QByteArray ran = calls.open(QIODevice::ReadOnly) ? calls.readAll() : QByteArray();
        QVERIFY2(!ran.contains("Window.xib"), ran.constData());
    }

    // Saving one language of a three-language storyboard runs the tool for that language
    // only: once to learn its current keys and once to merge, the version asked once.
    void savingOneLanguageRunsTheToolTwice()
    {
        QTemporaryDir scriptDir;
        const QString log = scriptDir.filePath(u"calls"_s);
        const TestDefaults defaults;
        const QString tool = UserDefaults::standardUserDefaults().stringForKey(u"ibtoolPath"_s);
        UserDefaults::standardUserDefaults().setObject(
            writeTestScript(
                scriptDir, u"tool"_s, "echo \"$1\" >> '" + log.toUtf8() + "'\nexec '" + tool.toUtf8() + "' \"$@\"\n"),
            u"ibtoolPath"_s);
        StringsTestProject project;
        File *file = project.addFile(u"Main.storyboard"_s, { u"en"_s, u"de"_s, u"fr"_s });
        for (const QString &language : { u"en"_s, u"de"_s, u"fr"_s }) {
            project.writeBytes(file, language, fixture(u"Main.storyboard"_s));
            QVERIFY(read(project, file, language));
        }
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        QCOMPARE(calls.readAll().count('\n'), 4);
        setText(project, file, u"nav-01-hom.title"_s, u"fr"_s, u"Accueil"_s);

        Error error;
        QVERIFY2(write(project, file, u"fr"_s, &error), qPrintable(error.localizedDescription()));

        QCOMPARE(QString::fromUtf8(calls.readAll()).split(u'\n', Qt::SkipEmptyParts),
            (QStringList { u"--generate-strings-file"_s, u"--strings-file"_s }));
        QCOMPARE(
            extracted(u"Main.storyboard"_s, project.bytes(file, u"fr"_s)).value(u"nav-01-hom.title"_s), u"Accueil"_s);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("germanBytes");
        QTest::addColumn<QString>("toolOutput");
        QTest::addColumn<QString>("writeReason");

        const QByteArray window = fixture(u"Window.xib"_s);
        QTest::newRow("missing tool") << u"missing"_s << QByteArray() << window << QString()
                                      << u"Could not merge strings with XIB"_s;
        QTest::newRow("broken interface file") << u"built"_s << QByteArray() << "<document><objects>"_ba
                                               << u"Cannot parse"_s << u"Could not read temporary file "_s;
        QTest::newRow("tool reports an error")
            << u"script"_s << "[ \"$1\" = --version ] && exit 0\necho 'ibtool: error: no licence' >&2\nexit 1\n"_ba
            << window << u"ibtool: error: no licence"_s << u"Could not read temporary file "_s;
        QTest::newRow("tool crashes") << u"script"_s << "[ \"$1\" = --version ] && exit 0\nkill -KILL $$\n"_ba << window
                                      << QString() << u"Could not merge strings with XIB"_s;
    }

    // A failed extraction is error 205 and adds nothing; a failed merge is the writer's
    // code 2 and leaves the interface file as it was.
    void failures()
    {
        QFETCH(QString, tool);
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, germanBytes);
        QFETCH(QString, toolOutput);
        QFETCH(QString, writeReason);
        QTemporaryDir scriptDir;
        const TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(u"Window.xib"_s, { u"en"_s, u"de"_s });
        project.writeBytes(file, u"en"_s, fixture(u"Window.xib"_s));
        project.writeBytes(file, u"de"_s, germanBytes);
        QVERIFY(read(project, file, u"en"_s));
        setText(project, file, u"bce-01-sav.title"_s, u"de"_s, u"Sichern"_s);
        if (tool == u"missing"_s)
            UserDefaults::standardUserDefaults().setObject(u"/nonexistent/ibtool"_s, u"ibtoolPath"_s);
        else if (tool == u"script"_s)
            UserDefaults::standardUserDefaults().setObject(
                writeTestScript(scriptDir, u"tool"_s, script), u"ibtoolPath"_s);
        const QMap<QString, QString> storeBefore = texts(file, project.language(u"de"_s));

        Error error;
        QVERIFY(!read(project, file, u"de"_s, &error));
        QCOMPARE(error.domain(), u"XRStringsFileReader"_s);
        QCOMPARE(error.code(), 205);
        const QString description = error.localizedDescription();
        QVERIFY2(description.startsWith(u"Could not extract strings from App/de.lproj/Window.xib with ibtool: "_s),
            qPrintable(description));
        QVERIFY2(description.contains(toolOutput), qPrintable(description));
        QCOMPARE(texts(file, project.language(u"de"_s)), storeBefore);

        QVERIFY(!write(project, file, u"de"_s, &error));
        QCOMPARE(error.domain(), u"XRStringsFileWriter"_s);
        QCOMPARE(error.code(), 2);
        const QString reason = error.userInfoValue(u"XRStringsFileReaderErrorDescriptionKey"_s).toString();
        QVERIFY2(reason.startsWith(writeReason), qPrintable(reason));
        QCOMPARE(project.bytes(file, u"de"_s), germanBytes);
    }
};

QTEST_GUILESS_MAIN(TestXRXIBFiles)
#include "tst_xrxibfiles.moc"
