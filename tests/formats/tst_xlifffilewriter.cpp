/*
 * Tests the XLIFF export by building a small project in a StoreFixture context, exporting chosen
 * files from a source language to an optional target, and checking the resulting text. The output
 * is compared with fixture files, searched for fragments, parsed with QXmlStreamReader, validated
 * and queried with the external xmllint tool, and read back through XliffFileReader into a fresh
 * store. Each test builds its own store and ExportProject, so tests share no model state. The
 * xmllint tests need the tool installed and the schema folder given as XLIFF_SCHEMA_DIR.
 */
#include "formats/XliffFileReader.h"
#include "formats/XliffFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include "StoreFixture.h"
#include "TestDefaults.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Creates the text in the context first and only then links it to its token and language. An empty
// QString, as used for the untranslated key, still creates a string object for that language.
void addText(Token *token, Language *language, const QString &text, ManagedObjectContext *context)
{
    LocalizedString *localizedString = LocalizedString::addLocalizedStringWithLocalizedString(text, context);
    localizedString->setToken(token);
    localizedString->setLanguage(language);
}

// Keys of two files in the languages named English and de.
struct ExportProject
{
    // Builds the mixed cases the tests rely on. "greeting" has texts in both languages and a
    // comment. "untranslated" has an English text full of markup characters and an empty German
    // one. "target only" has no English text. "empty" in Sub/Menu.strings has no texts at all.
    explicit ExportProject(ManagedObjectContext *context)
    {
        auto *directory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QStringLiteral("App"), context);
        english = Language::addLanguageWithName(QStringLiteral("English"), context);
        german = Language::addLanguageWithName(QStringLiteral("de"), context);
        main = File::addFileWithPath(QStringLiteral("Localizable.strings"), directory, context);
        sub = File::addFileWithPath(QStringLiteral("Sub/Menu.strings"), directory, context);

        Token *greeting = Token::addTokenWithName(QStringLiteral("greeting"), main, context);
        greeting->setComments(QStringLiteral("Shown at start"));
        addText(greeting, english, QStringLiteral("Hello"), context);
        addText(greeting, german, QStringLiteral("Hallo"), context);
        Token *untranslated = Token::addTokenWithName(QStringLiteral("untranslated"), main, context);
        addText(untranslated, english, QStringLiteral("Fish & \"chips\" <b>"), context);
        // A German text that exists but holds nothing, unlike "target only", which has no English
        // text object at all.
        addText(untranslated, german, QString(), context);
        Token *targetOnly = Token::addTokenWithName(QStringLiteral("target only"), main, context);
        addText(targetOnly, german, QStringLiteral("Nur Ziel"), context);
        // A key with no texts. The export still writes a trans-unit for it, which
        // leavesOutCharactersXmlCannotCarry reads first with an empty source.
        Token::addTokenWithName(QStringLiteral("empty"), sub, context);
    }

    // The constructor sets all four pointers to objects created in the context it was given.
    Language *english = nullptr;
    Language *german = nullptr;
    File *main = nullptr;
    File *sub = nullptr;
};

// Result of one xmllint run. When the process does not finish, exitCode stays -1 and errors holds
// the reason instead of the tool's own error output.
struct ToolRun
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Always passes --nonet so xmllint never loads anything over the network, and waits with no time
// limit (-1). If the program cannot be run, the returned errors text says how to install it, and
// the tests print it through QVERIFY2.
ToolRun xmllint(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xmllint"), QStringList { QStringLiteral("--nonet") } + arguments);
    if (!process.waitForFinished(-1))
        return { -1, {}, "xmllint did not run (install it through scripts/setup): " + process.errorString().toUtf8() };
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

// The strict XLIFF 1.2 schema, importing the XML namespace's schema from the local copy
// beside it instead of from the web.
QString localXliffSchema(const QTemporaryDir &dir)
{
    // XLIFF_SCHEMA_DIR is a compile-time string naming the folder that holds both the strict
    // schema and xml.xsd.
    const QString schemas = QStringLiteral(XLIFF_SCHEMA_DIR);
    QFile schema(schemas + QStringLiteral("/xliff-core-1.2-strict.xsd"));
    if (!schema.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = schema.readAll();
    // The searched text must match the schema's import attribute byte for byte. If it does not,
    // replace changes nothing, and xmllint running with --nonet cannot load the import, so
    // validation fails instead of going online.
    text.replace("schemaLocation=\"http://www.w3.org/2001/xml.xsd\"",
        "schemaLocation=\"" + QUrl::fromLocalFile(schemas + QStringLiteral("/xml.xsd")).toEncoded() + '"');
    const QString path = dir.filePath(QStringLiteral("xliff-strict.xsd"));
    QFile local(path);
    // A failed open or a short write returns an empty path, which the validation test reports as a
    // missing schema.
    if (!local.open(QIODevice::WriteOnly) || local.write(text) != text.size())
        return {};
    return path;
}

// Writes the content as UTF-8 to export.xliff in dir and returns its path, or an empty string when
// opening or writing fails. A second call in the same dir overwrites the file.
QString writeExport(const QTemporaryDir &dir, const QString &content)
{
    const QString path = dir.filePath(QStringLiteral("export.xliff"));
    QFile file(path);
    // QFile's destructor closes the file when the function returns, so the bytes are on disk
    // before xmllint opens the path.
    return file.open(QIODevice::WriteOnly) && file.write(content.toUtf8()) >= 0 ? path : QString();
}

// Reads a file from the FIXTURES folder as UTF-8. A missing file gives an empty string, so the
// comparison fails and shows the whole export as the difference.
QString fixture(const QString &name)
{
    QFile file(QStringLiteral(FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class TestXliffFileWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With the German target, the export must match export-en-de.xliff; with no target, it must
    // match export-en.xliff.
    void writesTheDocumentAsLaidOut_data()
    {
        QTest::addColumn<bool>("withTarget");
        QTest::addColumn<QString>("expected");
        QTest::newRow("source and target") << true << QStringLiteral("export-en-de.xliff");
        QTest::newRow("source only") << false << QStringLiteral("export-en.xliff");
    }

    void writesTheDocumentAsLaidOut()
    {
        QFETCH(bool, withTarget);
        QFETCH(QString, expected);
        StoreFixture store;
        const ExportProject project(store.main());
        const QString content = XliffFileWriter().contentForFiles(
            { project.main, project.sub }, project.english, withTarget ? project.german : nullptr, 0);
        // The fixtures hold @VERSION@ where the export writes the application version, so they
        // need no edit when XR_APPLICATION_VERSION changes.
        QCOMPARE(
            content, fixture(expected).replace(QStringLiteral("@VERSION@"), QStringLiteral(XR_APPLICATION_VERSION)));
    }

    // A project without a primary language gives the export no source; that must not crash.
    void writesWithoutASourceLanguage()
    {
        StoreFixture store;
        const ExportProject project(store.main());
        // With nullptr as the source, source-language is written empty and no source element
        // appears, but the German texts are still written as targets.
        const QString content = XliffFileWriter().contentForFiles({ project.main }, nullptr, project.german, 0);
        QVERIFY(content.contains(QStringLiteral("source-language=\"\" target-language=\"de\"")));
        QVERIFY(!content.contains(QStringLiteral("<source>")));
        QVERIFY(content.contains(QStringLiteral("<target>Hallo</target>")));
    }

    // XML 1.0 has no way to carry them, not even as references; the rest of the document
    // must stay readable, and the user must learn what was lost where.
    void leavesOutCharactersXmlCannotCarry()
    {
        StoreFixture store;
        ManagedObjectContext *context = store.main();
        ExportProject project(context);
        // The key name, comment and English text all contain characters XML 1.0 forbids, control
        // characters and U+FFFE among them. The writer must drop each one, keep the characters
        // around it, and report all of them.
        Token *token = Token::addTokenWithName(QStringLiteral("bell\x07"), project.sub, context);
        token->setComments(QStringLiteral("\x0b"));
        addText(token, project.english,
            QStringLiteral("a\x18"
                           "b\x1f\uFFFE"),
            context);

        XliffFileWriter writer;
        // QXmlStreamReader stops with an error at any character XML 1.0 forbids, so reading to the
        // end with no error proves that none got through.
        QXmlStreamReader xml(writer.contentForFiles({ project.sub }, project.english, nullptr, 0));
        QStringList read;
        // Collects, in document order, each trans-unit id and the text of each source and note
        // element. readElementText moves the reader past the element's end tag.
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (xml.isStartElement() && xml.name() == u"trans-unit")
                read.append(xml.attributes().value(QLatin1StringView("id")).toString());
            else if (xml.isStartElement() && (xml.name() == u"source" || xml.name() == u"note"))
                read.append(xml.readElementText());
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Expected order: the "empty" key with an empty source, then the bell key with its id cut
        // to "bell", its source cut to "ab", and an empty note because its comment held only a
        // forbidden character.
        QCOMPARE(read,
            (QStringList {
                QStringLiteral("empty"), QString(), QStringLiteral("bell"), QStringLiteral("ab"), QString() }));
        // All left-out characters of a key go into one warning. They are listed in the order name,
        // text, comment (U+0007, then U+0018, U+001F, U+FFFE, then U+000B), and the key is named
        // as stored, bell character included.
        QCOMPARE(writer.warnings().size(), 1);
        QCOMPARE(writer.warnings().first().code(), XliffFileWriter::LeftOutCharacterCode);
        QCOMPARE(writer.warnings().first().localizedDescription(),
            QStringLiteral("App/English.lproj/Sub/Menu.strings, key \"bell\x07\": left out U+0007, U+0018, U+001F, "
                           "U+FFFE, U+000B, which XML cannot carry."));
    }

    // Interface files are translated from their base texts, and their `original` names the
    // base folder; language tags use hyphens; neither the base nor the files outside
    // language folders are languages to translate into.
    void exportsInterfaceFilesFromTheirBaseTexts()
    {
        StoreFixture store;
        ManagedObjectContext *context = store.main();
        const ExportProject project(context);
        // Base texts become the storyboard's source even though English is passed as the source
        // language, and the pt_BR language name must be written as the tag pt-BR.
        Language *base = Language::addLanguageWithName(QStringLiteral("Base"), context);
        Language *brazilian = Language::addLanguageWithName(QStringLiteral("pt_BR"), context);
        File *storyboard
            = File::addFileWithPath(QStringLiteral("Main.storyboard"), project.main->localizedDirectory(), context);
        storyboard->addLanguage(base);
        storyboard->addLanguage(brazilian);
        Token *title = Token::addTokenWithName(QStringLiteral("abc-12-xyz.title"), storyboard, context);
        addText(title, base, QStringLiteral("Start"), context);
        addText(title, brazilian, QStringLiteral("Iniciar"), context);

        const QString content = XliffFileWriter().contentForFiles({ storyboard }, project.english, brazilian, 0);
        // "original" names the Base.lproj folder, not an English one, while the language named
        // English is written as the tag "en".
        QVERIFY(content.contains(QStringLiteral("original=\"App/Base.lproj/Main.storyboard\" "
                                                "source-language=\"en\" target-language=\"pt-BR\"")));
        // The newline and the exact indentation between source and target are part of the layout
        // this checks.
        QVERIFY(content.contains(QStringLiteral("<source>Start</source>\n                <target>Iniciar</target>")));

        Language *notLocalized = Language::addLanguageWithName(QStringLiteral("not localized"), context);
        // Marked not localized, this language is refused as a target, as Base is, while pt_BR is
        // accepted.
        notLocalized->setNotLocalized(true);
        QVERIFY(XliffFileWriter::canBeTargetLanguage(brazilian));
        QVERIFY(!XliffFileWriter::canBeTargetLanguage(base));
        QVERIFY(!XliffFileWriter::canBeTargetLanguage(notLocalized));
    }

    void exportsValidateAgainstTheSchema_data()
    {
        QTest::addColumn<bool>("withTarget");
        QTest::newRow("source and target") << true;
        QTest::newRow("source only") << false;
    }

    // Validates the export of all three files against the strict XLIFF 1.2 schema, with and
    // without the German target. The storyboard adds a Base text with a line break and spaces at
    // both ends.
    void exportsValidateAgainstTheSchema()
    {
        QFETCH(bool, withTarget);
        StoreFixture store;
        ManagedObjectContext *context = store.main();
        const ExportProject project(context);
        Language *base = Language::addLanguageWithName(QStringLiteral("Base"), context);
        File *storyboard
            = File::addFileWithPath(QStringLiteral("Main.storyboard"), project.main->localizedDirectory(), context);
        storyboard->addLanguage(base);
        addText(Token::addTokenWithName(QStringLiteral("abc-12-xyz.title"), storyboard, context), base,
            QStringLiteral(" Two\nlines "), context);

        QTemporaryDir dir;
        const QString schema = localXliffSchema(dir);
        // A missing schema makes the test fail rather than be skipped.
        QVERIFY2(!schema.isEmpty(), "the XLIFF schema is missing; install it through scripts/setup");
        const QString path = writeExport(dir,
            XliffFileWriter().contentForFiles(
                { project.main, project.sub, storyboard }, project.english, withTarget ? project.german : nullptr, 0));
        // xmllint exits with 0 only when the document validates. Otherwise its error output
        // becomes the failure message.
        const ToolRun run = xmllint({ QStringLiteral("--noout"), QStringLiteral("--schema"), schema, path });
        QVERIFY2(run.exitCode == 0, run.errors.constData());
    }

    // Tools that honour XML's white-space rules must keep line breaks and the spaces at
    // the ends of texts; read here by another parser.
    void whiteSpaceSurvivesAnotherParser_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("spaces at both ends") << QStringLiteral("  two  ");
        QTest::newRow("only spaces") << QStringLiteral("   ");
        QTest::newRow("line breaks") << QStringLiteral("a\n\nb\n");
        // XML parsers turn a raw carriage return into a line feed, so this row only passes if the
        // writer keeps the \r in a form that survives parsing.
        QTest::newRow("carriage return and tab") << QStringLiteral("\ta\r\nb");
    }

    void whiteSpaceSurvivesAnotherParser()
    {
        QFETCH(QString, text);
        StoreFixture store;
        ManagedObjectContext *context = store.main();
        const ExportProject project(context);
        Token *token = Token::addTokenWithName(QStringLiteral("spaced"), project.sub, context);
        addText(token, project.english, text, context);
        addText(token, project.german, text, context);

        QTemporaryDir dir;
        const QString path
            = writeExport(dir, XliffFileWriter().contentForFiles({ project.sub }, project.english, project.german, 0));
        // Elements are matched by local-name() so the query works whatever namespace the writer
        // declares.
        const QString unit = QStringLiteral("//*[local-name()='trans-unit'][@id='spaced']");
        const ToolRun run = xmllint({ QStringLiteral("--xpath"),
            QStringLiteral("concat(%1/@xml:space, '|', %1/*[local-name()='source'], '|', %1/*[local-name()='target'])")
                .arg(unit),
            path });
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        // concat joins xml:space, source and target with '|'. For "  two  ", the expected output
        // is "preserve|  two  |  two  " followed by the newline xmllint ends its output with.
        QCOMPARE(QString::fromUtf8(run.output), QStringLiteral("preserve|%1|%1\n").arg(text));
    }

    void textsComeBackUnchanged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("comment");

        QTest::newRow("plain") << QStringLiteral("k") << QStringLiteral("Hello") << QStringLiteral("note");
        QTest::newRow("white space at both ends")
            << QStringLiteral("k") << QStringLiteral("  two  \t") << QStringLiteral(" spaced ");
        QTest::newRow("only white space") << QStringLiteral("k") << QStringLiteral("   ") << QStringLiteral("\n");
        QTest::newRow("line feeds") << QStringLiteral("k") << QStringLiteral("a\nb\n\n") << QStringLiteral("x\ny");
        QTest::newRow("carriage returns")
            << QStringLiteral("k") << QStringLiteral("a\r\nb\rc\r") << QStringLiteral("\r\n");
        // The CDATA delimiters, the entity text and the tags must come back as literal characters,
        // not as markup.
        QTest::newRow("markup characters")
            << QStringLiteral("<&>\"'") << QStringLiteral("]]> <![CDATA[ &amp; <b>") << QStringLiteral("&lt;");
        QTest::newRow("key with line break and tab")
            << QStringLiteral("line\nbreak\tkey") << QStringLiteral("v") << QString();
        QTest::newRow("beyond the basic plane")
            << QStringLiteral("emoji") << QStringLiteral("\U0001F600 \u00e9\u0301") << QString();
    }

    void textsComeBackUnchanged()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, comment);

        TestDefaults defaults;
        QTemporaryDir dir;
        QString xliffPath = dir.filePath(QStringLiteral("out.xliff"));
        {
            StoreFixture store;
            ManagedObjectContext *context = store.main();
            auto *directory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QString(), context);
            Language *en = Language::addLanguageWithName(QStringLiteral("en"), context);
            Language *de = Language::addLanguageWithName(QStringLiteral("de"), context);
            File *file = File::addFileWithPath(QStringLiteral("L.strings"), directory, context);
            Token *token = Token::addTokenWithName(name, file, context);
            token->setComments(comment);
            addText(token, en, text, context);
            // The German text differs by " (de)", so a source and target swapped on the way back
            // would fail the last comparison.
            addText(token, de, text + QStringLiteral(" (de)"), context);
            QFile out(xliffPath);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(XliffFileWriter().contentForFiles({ file }, en, de, 0).toUtf8());
        }

        StoreFixture store;
        XliffFileReader reader;
        reader.setMainContext(store.main());
        Error error;
        QVERIFY2(reader.readFileWithPath(xliffPath, &error), qPrintable(error.localizedDescription()));
        // The file is found by path alone, which only works because the export was made from a
        // directory with an empty relative path.
        const File *file = File::findFileWithPath(QStringLiteral("L.strings"), store.main());
        QVERIFY(file);
        QCOMPARE(file->tokens().size(), 1);
        const Token *token = file->tokens().first();
        QCOMPARE(token->name(), name);
        QCOMPARE(token->comments(), comment);
        const Language *en = Language::findLanguageWithName(QStringLiteral("en"), store.main());
        const Language *de = Language::findLanguageWithName(QStringLiteral("de"), store.main());
        QCOMPARE(token->localizedStringForLanguage(en)->localizedString(), text);
        QCOMPARE(token->localizedStringForLanguage(de)->localizedString(), text + QStringLiteral(" (de)"));
    }
};

QTEST_GUILESS_MAIN(TestXliffFileWriter)
#include "tst_xlifffilewriter.moc"
