#include "formats/XliffFileReader.h"
#include "formats/XliffFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include "StoreFixture.h"
#include "TestDefaults.h"

#include <QtTest>

namespace {
void addText(Token *token, Language *language, const QString &text, ManagedObjectContext *context)
{
    LocalizedString *localizedString = LocalizedString::addLocalizedStringWithLocalizedString(text, context);
    localizedString->setToken(token);
    localizedString->setLanguage(language);
}

// Keys of two files in the languages named English and de.
struct ExportProject
{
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
        addText(untranslated, german, QString(), context);
        Token *targetOnly = Token::addTokenWithName(QStringLiteral("target only"), main, context);
        addText(targetOnly, german, QStringLiteral("Nur Ziel"), context);
        Token::addTokenWithName(QStringLiteral("empty"), sub, context);
    }

    Language *english = nullptr;
    Language *german = nullptr;
    File *main = nullptr;
    File *sub = nullptr;
};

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
        QCOMPARE(
            content, fixture(expected).replace(QStringLiteral("@VERSION@"), QStringLiteral(XR_APPLICATION_VERSION)));
    }

    // A project without a primary language gives the export no source; that must not crash.
    void writesWithoutASourceLanguage()
    {
        StoreFixture store;
        const ExportProject project(store.main());
        const QString content = XliffFileWriter().contentForFiles({ project.main }, nullptr, project.german, 0);
        QVERIFY(content.contains(QStringLiteral("source-language=\"\" target-language=\"de\"")));
        QVERIFY(!content.contains(QStringLiteral("<source>")));
        QVERIFY(content.contains(QStringLiteral("<target>Hallo</target>")));
    }

    // XML 1.0 has no way to carry them, not even as references; the rest of the document
    // must stay readable.
    void leavesOutCharactersXmlCannotCarry()
    {
        StoreFixture store;
        ManagedObjectContext *context = store.main();
        ExportProject project(context);
        Token *token = Token::addTokenWithName(QStringLiteral("bell\x07"), project.sub, context);
        token->setComments(QStringLiteral("\x0b"));
        addText(token, project.english, QStringLiteral("a\x01" "b\x1f\uFFFE"), context);

        QXmlStreamReader xml(XliffFileWriter().contentForFiles({ project.sub }, project.english, nullptr, 0));
        QStringList read;
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (xml.isStartElement() && xml.name() == u"trans-unit")
                read.append(xml.attributes().value(QLatin1StringView("id")).toString());
            else if (xml.isStartElement() && (xml.name() == u"source" || xml.name() == u"note"))
                read.append(xml.readElementText());
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(
            read, (QStringList { QStringLiteral("empty"), QStringLiteral("bell"), QStringLiteral("ab"), QString() }));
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
