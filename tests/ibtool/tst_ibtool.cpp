#include "formats/StringsStatementParser.h"
#include "formats/StringsTokenText.h"
#include "platform/SlashEscapes.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// One entry of a generated .strings file: class, key, text.
using Entry = QStringList;
using Texts = QList<std::pair<QString, QString>>;

struct ToolRun
{
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

QString toolPath()
{
    return QCoreApplication::applicationDirPath() + u"/../bin/ibtool"_s;
}

QString fixture(const QString &name)
{
    return QStringLiteral(IBTOOL_FIXTURES_DIR) + u'/' + name;
}

ToolRun runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(toolPath(), arguments);
    if (!process.waitForFinished(-1))
        return {};
    return { process.exitStatus(), process.exitCode(), process.readAllStandardOutput(),
        process.readAllStandardError() };
}

// Callers count anything on either stream of an editing run as a failure.
bool runQuietly(const QStringList &arguments)
{
    const ToolRun run = runTool(arguments);
    if (run.exitStatus == QProcess::NormalExit && run.exitCode == 0 && run.standardOutput.isEmpty()
        && run.standardError.isEmpty())
        return true;
    qWarning() << "ibtool" << arguments << "exit" << run.exitCode << run.standardOutput << run.standardError;
    return false;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A .strings file as the editor writes it for a merge: UTF-8, escaped texts.
void writeStrings(const QString &path, const Texts &texts)
{
    QString text;
    for (const auto &[key, value] : texts) {
        text += u"\"%1\" = \"%2\";\n"_s.arg(SlashEscapes::stringByAddingSlashEscapesForStringsFile(key, true),
            SlashEscapes::stringByAddingSlashEscapesForStringsFile(value, true));
    }
    writeBytes(path, text.toUtf8());
}

// Parses generated .strings bytes strictly: a UTF-16 LE byte order mark, then entries of
// a blank line, the comment and the statement, with the comment agreeing with the statement.
QList<Entry> parseGenerated(const QByteArray &bytes)
{
    if (!bytes.startsWith("\xFF\xFE")) {
        qWarning() << "no UTF-16 LE byte order mark";
        return {};
    }
    const QString text
        = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    static const QRegularExpression entryPattern(
        uR"re(\n/\* Class = "([^"]*)"; (\S+) = "((?:[^"\\]|\\.)*)"; ObjectID = "([^"]*)"; \*/\n"((?:[^"\\]|\\.)*)" = "((?:[^"\\]|\\.)*)";\n)re"_s);
    QList<Entry> entries;
    qsizetype position = 0;
    while (position < text.size()) {
        const QRegularExpressionMatch match = entryPattern.match(
            text, position, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch()) {
            qWarning() << "unexpected text at" << position << text.mid(position, 80);
            return {};
        }
        if (match.captured(5) != match.captured(4) + u'.' + match.captured(2)
            || match.captured(3) != match.captured(6)) {
            qWarning() << "comment does not match statement:" << match.captured(0);
            return {};
        }
        entries.append({ match.captured(1), SlashEscapes::stringByReplacingSlashEscapes(match.captured(5), false),
            SlashEscapes::stringByReplacingSlashEscapes(match.captured(6), false) });
        position = match.capturedEnd();
    }
    return entries;
}

// The document as a parser sees it: elements with their attributes in order, texts,
// comments; how the serialiser escapes them does not count.
QStringList xmlTokens(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    QStringList tokens;
    while (!xml.atEnd()) {
        xml.readNext();
        QString token = xml.tokenString() + u' ' + xml.qualifiedName().toString() + xml.text().toString();
        for (const QXmlStreamAttribute &attribute : xml.attributes())
            token += u' ' + attribute.qualifiedName().toString() + u'=' + attribute.value().toString();
        tokens.append(token);
    }
    if (xml.hasError())
        tokens.append(xml.errorString());
    return tokens;
}

QList<Entry> extract(const QString &interfacePath, const QString &stringsPath)
{
    if (!runQuietly({ u"--generate-strings-file"_s, stringsPath, interfacePath }))
        return {};
    return parseGenerated(readBytes(stringsPath));
}

const QList<Entry> windowEntries {
    { u"NSWindow"_s, u"F0z-JX-Cv5.title"_s, u"Preferences"_s },
    { u"NSButton"_s, u"abc-12-def.ibShadowedToolTip"_s, u"Saves the settings"_s },
    { u"NSButtonCell"_s, u"xyz-34-uvw.title"_s, u"OK"_s },
    { u"NSButtonCell"_s, u"xyz-34-uvw.alternateTitle"_s, u"Okay"_s },
    { u"NSSegmentedControl"_s, u"sgc-01-viw.ibShadowedToolTip"_s, u"Choose a view"_s },
    { u"NSSegmentedCell"_s, u"sgm-01-cel.ibShadowedLabels[0]"_s, u"List"_s },
    { u"NSSegmentedCell"_s, u"sgm-01-cel.ibShadowedToolTips[0]"_s, u"Show a list"_s },
    { u"NSSegmentedCell"_s, u"sgm-01-cel.ibShadowedLabels[1]"_s, u"Columns"_s },
    { u"NSTextFieldCell"_s, u"tfc-01-nam.title"_s, u"Tom & Jerry"_s },
    { u"NSTextFieldCell"_s, u"tfc-01-nam.placeholderString"_s, u"Your <name>"_s },
    { u"NSTextFieldCell"_s, u"tfc-02-lng.title"_s, u"First line\nSecond \"quoted\" line"_s },
    { u"NSTableColumn"_s, u"col-01-nam.headerCell.title"_s, u"Name"_s },
    { u"NSTextFieldCell"_s, u"dtc-01-nam.title"_s, u"Text Cell"_s },
    { u"NSToolbarItem"_s, u"tbi-01-gen.label"_s, u"General"_s },
    { u"NSToolbarItem"_s, u"tbi-01-gen.paletteLabel"_s, u"General Settings"_s },
    { u"NSMenu"_s, u"AYu-sK-qS6.title"_s, u"Main Menu"_s },
    { u"NSMenuItem"_s, u"mfi-01-fil.title"_s, u"File"_s },
    { u"NSMenu"_s, u"mfm-01-fil.title"_s, u"File"_s },
    { u"NSMenuItem"_s, u"mop-01-opn.title"_s, u"Open…"_s },
    { u"NSMenuItem"_s, u"mbs-01-b64.title"_s, u"Tab\there"_s },
};

const QList<Entry> storyboardEntries {
    { u"UILabel"_s, u"lbl-01-hel.text"_s, u"Grüße, 世界"_s },
    { u"BadgeButton"_s, u"btn-01-tap.normalTitle"_s, u"Tap \"here\""_s },
    { u"BadgeButton"_s, u"btn-01-tap.highlightedTitle"_s, u"Tapping"_s },
    { u"UISegmentedControl"_s, u"seg-01-mod.segmentTitles[0]"_s, u"List"_s },
    { u"UISegmentedControl"_s, u"seg-01-mod.segmentTitles[1]"_s, u"Grid"_s },
    { u"UITextField"_s, u"tfd-01-sea.placeholder"_s, u"Search…"_s },
    { u"UITextView"_s, u"txv-01-abo.text"_s, u"Line one & <two>\n\tLine \"three\""_s },
    { u"UINavigationItem"_s, u"nav-01-hom.title"_s, u"Home"_s },
    { u"UIBarButtonItem"_s, u"bbi-01-edt.title"_s, u"Edit"_s },
};

const QList<Entry> &entriesOf(const QString &fixtureName)
{
    return fixtureName == u"Window.xib" ? windowEntries : storyboardEntries;
}

} // namespace

class TestIBTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void version();
    void generatedFileFormat();
    void commentCannotBreakTheFile();
    void extraction_data();
    void extraction();
    void roundTrip_data();
    void roundTrip();
    void mergeWithoutTextsKeepsDocument_data();
    void mergeWithoutTextsKeepsDocument();
    void mergeRewritesOnlyChangedTexts_data();
    void mergeRewritesOnlyChangedTexts();
    void mergeKeepsTheDocumentsEncoding_data();
    void mergeKeepsTheDocumentsEncoding();
    void argumentOrder_data();
    void argumentOrder();
    void incrementalLocalization();
    void failures_data();
    void failures();
    void refusesEntityDeclarations_data();
    void refusesEntityDeclarations();

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestIBTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::exists(toolPath()), qPrintable(toolPath()));
}

void TestIBTool::version()
{
    const ToolRun run = runTool({ u"--version"_s });
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.standardOutput.startsWith("ibtool "));
    QVERIFY(run.standardError.isEmpty());
}

void TestIBTool::generatedFileFormat()
{
    const QString stringsPath = path(u"format.strings"_s);
    QVERIFY(runQuietly({ u"--generate-strings-file"_s, stringsPath, fixture(u"Window.xib"_s) }));
    const QByteArray bytes = readBytes(stringsPath);
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    const QString text
        = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    QVERIFY(text.contains(u"\n\n/* Class = \"NSButtonCell\"; title = \"OK\"; ObjectID = \"xyz-34-uvw\"; */\n"
                          "\"xyz-34-uvw.title\" = \"OK\";\n\n"_s));
    // A line break inside a comment would make the first comment read as a file header.
    QVERIFY(text.contains(
        u"/* Class = \"NSTextFieldCell\"; title = \"First line\\nSecond \\\"quoted\\\" line\"; "
        "ObjectID = \"tfc-02-lng\"; */\n\"tfc-02-lng.title\" = \"First line\\nSecond \\\"quoted\\\" line\";"_s));
}

// A text that ends the comment or spans lines must leave the file readable by the editor's
// tokenizer: one comment, then the statement with the text intact.
void TestIBTool::commentCannotBreakTheFile()
{
    const QString title = u"Done */ \"now\"\nnext"_s;
    const QString document = path(u"comment.xib"_s);
    writeBytes(document,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<document type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" version=\"3.0\"><objects>"
        "<window title=\"Done */ &quot;now&quot;&#10;next\" id=\"win-01-cmt\"/>"
        "</objects></document>\n");
    const QString stringsPath = path(u"comment.strings"_s);
    QVERIFY(runQuietly({ u"--generate-strings-file"_s, stringsPath, document }));

    const QByteArray bytes = readBytes(stringsPath);
    const QString text
        = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    StringsStatementParser parser(text, StringsStatementParser::FileHeader::Detect);
    QVERIFY(parser.next());
    const StringsStatement statement = parser.statement();
    QVERIFY(!parser.next());
    QVERIFY(!parser.header());
    QVERIFY(parser.prologue().isEmpty() && parser.trailingComments().isEmpty());
    QCOMPARE(statement.comments.size(), 1);
    QVERIFY(statement.comments[0].content(text).contains(u"Done * / \\\"now\\\"\\nnext"_s));
    QCOMPARE(StringsTokenText::cleanTranslation(statement.value.in(text), false), title);
}

void TestIBTool::extraction_data()
{
    QTest::addColumn<QString>("fixtureName");
    QTest::newRow("Cocoa xib") << u"Window.xib"_s;
    QTest::newRow("iOS storyboard") << u"Main.storyboard"_s;
}

void TestIBTool::extraction()
{
    QFETCH(QString, fixtureName);
    QCOMPARE(extract(fixture(fixtureName), path(u"extracted.strings"_s)), entriesOf(fixtureName));
}

void TestIBTool::roundTrip_data()
{
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("cell title") << u"Window.xib"_s << u"xyz-34-uvw.title"_s << u"Übernehmen & <OK> \"jetzt\""_s;
    QTest::newRow("title as element") << u"Window.xib"_s << u"tfc-02-lng.title"_s << u"Erste Zeile\nZweite \\ Zeile"_s;
    QTest::newRow("column header") << u"Window.xib"_s << u"col-01-nam.headerCell.title"_s << u"Name (名前)"_s;
    QTest::newRow("palette label") << u"Window.xib"_s << u"tbi-01-gen.paletteLabel"_s << u"Allgemein"_s;
    QTest::newRow("view tool tip") << u"Window.xib"_s << u"abc-12-def.ibShadowedToolTip"_s << u"Sichert alles"_s;
    QTest::newRow("segment label") << u"Window.xib"_s << u"sgm-01-cel.ibShadowedLabels[1]"_s << u"Spalten"_s;
    QTest::newRow("segment tool tip") << u"Window.xib"_s << u"sgm-01-cel.ibShadowedToolTips[0]"_s
                                      << u"Als Liste zeigen"_s;
    QTest::newRow("base64 title") << u"Window.xib"_s << u"mbs-01-b64.title"_s << u"Tab\tda"_s;
    QTest::newRow("label text with line break") << u"Main.storyboard"_s << u"lbl-01-hel.text"_s << u"Zwei\nZeilen"_s;
    QTest::newRow("attribute with carriage return") << u"Main.storyboard"_s << u"lbl-01-hel.text"_s << u"A\r\nB\r"_s;
    QTest::newRow("state title") << u"Main.storyboard"_s << u"btn-01-tap.highlightedTitle"_s << u"Drücken"_s;
    QTest::newRow("segment title") << u"Main.storyboard"_s << u"seg-01-mod.segmentTitles[1]"_s << u"Raster"_s;
    QTest::newRow("text view") << u"Main.storyboard"_s << u"txv-01-abo.text"_s
                               << u"Zeile eins\r\n\tZeile \"zwei\" ]]>"_s;
    QTest::newRow("bar button") << u"Main.storyboard"_s << u"bbi-01-edt.title"_s << u"Bearbeiten"_s;
}

// Extract, change one text, merge, extract again: only that text changed. The merged
// table also names objects and properties the document lacks; they are ignored.
void TestIBTool::roundTrip()
{
    QFETCH(QString, fixtureName);
    QFETCH(QString, key);
    QFETCH(QString, text);

    const QString stringsPath = path(u"changed.strings"_s);
    const QString mergedPath = path(u"merged.xib"_s);
    writeStrings(stringsPath,
        { { key, text }, { u"zzz-99-zzz.title"_s, u"Nobody"_s }, { u"lbl-01-hel.noSuchProperty"_s, u"Nothing"_s } });
    QVERIFY(runQuietly({ u"--strings-file"_s, stringsPath, fixture(fixtureName), u"--write"_s, mergedPath }));

    QList<Entry> expected = entriesOf(fixtureName);
    const auto changed = std::find_if(expected.begin(), expected.end(), [&](const Entry &e) { return e[1] == key; });
    QVERIFY(changed != expected.end());
    (*changed)[2] = text;
    QCOMPARE(extract(mergedPath, path(u"merged.strings"_s)), expected);
}

void TestIBTool::mergeWithoutTextsKeepsDocument_data()
{
    extraction_data();
}

void TestIBTool::mergeWithoutTextsKeepsDocument()
{
    QFETCH(QString, fixtureName);
    const QString stringsPath = path(u"empty.strings"_s);
    const QString mergedPath = path(u"unchanged.xib"_s);
    writeBytes(stringsPath, "/* nothing to change */\n");
    QVERIFY(runQuietly({ u"--strings-file"_s, stringsPath, fixture(fixtureName), u"--write"_s, mergedPath }));
    const QByteArray merged = readBytes(mergedPath);
    QCOMPARE(xmlTokens(merged), xmlTokens(readBytes(fixture(fixtureName))));
    QVERIFY(merged.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document "));
    QVERIFY(merged.endsWith("</document>\n"));
}

void TestIBTool::mergeRewritesOnlyChangedTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // The fixture's characters that give way, and what stands in their place.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("attribute") << u"win-01-say.title"_s << u"Sag \"hallo\""_s
                               << QByteArray("title=\"Say &quot;hi&quot;\"")
                               << QByteArray("title=\"Sag &quot;hallo&quot;\"");
    QTest::newRow("single-quoted attribute") << u"tfc-01-nam.placeholderString"_s << u"Dein \"Name\" & <Vorname>"_s
                                             << QByteArray("placeholderString='Your \"name\"'")
                                             << QByteArray("placeholderString='Dein \"Name\" &amp; &lt;Vorname&gt;'");
    QTest::newRow("element text") << u"txv-01-quo.text"_s << u"Er sagte \"hallo\"\r\nund ging"_s
                                  << QByteArray(">He said \"hi\" &amp; left<")
                                  << QByteArray(">Er sagte \"hallo\"&#13;\nund ging<");
    QTest::newRow("empty element") << u"txv-02-emp.text"_s << u"Neu"_s << QByteArray("<string key=\"text\"/>")
                                   << QByteArray("<string key=\"text\">Neu</string>");
    QTest::newRow("same text") << u"tfc-01-nam.title"_s << u"Name"_s << QByteArray() << QByteArray();
}

// Only the changed text's characters differ: declaration, quoting, references,
// attribute order and indentation stay as written.
void TestIBTool::mergeRewritesOnlyChangedTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    const QString stringsPath = path(u"one.strings"_s);
    const QString mergedPath = path(u"one.xib"_s);
    writeStrings(stringsPath, { { key, text } });
    QVERIFY(runQuietly({ u"--strings-file"_s, stringsPath, fixture(u"Edit.xib"_s), u"--write"_s, mergedPath }));

    QByteArray expected = readBytes(fixture(u"Edit.xib"_s));
    if (!before.isEmpty()) {
        QCOMPARE(expected.count(before), 1);
        expected.replace(before, after);
    }
    QCOMPARE(readBytes(mergedPath), expected);
}

void TestIBTool::mergeKeepsTheDocumentsEncoding_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    // Edit.xib with an "é" of its own outside the text that changes.
    const QString edit
        = QString::fromUtf8(readBytes(fixture(u"Edit.xib"_s))).replace(u"left</string>"_s, u"l\u00e9ft</string>"_s);
    const auto latin1
        = [](const QString &text) { return QByteArray(QStringEncoder(QStringConverter::Latin1).encode(text)); };
    const auto utf16 = [](const QString &text) {
        return QByteArray(QStringEncoder(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom).encode(text));
    };
    const QString inLatin1 = QString(edit).replace(u"encoding=\"UTF-8\""_s, u"encoding=\"ISO-8859-1\""_s);
    const QString inUtf16 = QString(edit).replace(u"encoding=\"UTF-8\""_s, u"encoding=\"UTF-16\""_s);
    const QString title = u"title=\"Say &quot;hi&quot;\""_s;

    QTest::newRow("Latin-1") << latin1(inLatin1) << u"Grüße"_s
                             << latin1(QString(inLatin1).replace(title, u"title=\"Grüße\""_s));
    QTest::newRow("Latin-1 that cannot carry the text becomes UTF-8")
        << latin1(inLatin1) << u"Grüße €"_s << QString(edit).replace(title, u"title=\"Grüße €\""_s).toUtf8();
    QTest::newRow("UTF-16") << utf16(inUtf16) << u"日本 😀"_s
                            << utf16(QString(inUtf16).replace(title, u"title=\"日本 😀\""_s));
}

// One decoding: the merge reads the document as its declaration says and writes it back
// in that encoding, or in UTF-8 with the declaration saying so.
void TestIBTool::mergeKeepsTheDocumentsEncoding()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    const QString documentPath = path(u"encoded.xib"_s);
    const QString stringsPath = path(u"encoded.strings"_s);
    const QString mergedPath = path(u"encoded-merged.xib"_s);
    writeBytes(documentPath, document);
    writeStrings(stringsPath, { { u"win-01-say.title"_s, text } });
    QVERIFY(runQuietly({ u"--strings-file"_s, stringsPath, documentPath, u"--write"_s, mergedPath }));
    QCOMPARE(readBytes(mergedPath), expected);

    // Extraction reads the same texts from it.
    const QList<Entry> entries = extract(mergedPath, path(u"encoded-extracted.strings"_s));
    QVERIFY(entries.contains(Entry { u"NSWindow"_s, u"win-01-say.title"_s, text }));
}

void TestIBTool::argumentOrder_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString strings = u"{strings}"_s;
    QTest::newRow("input last") << QStringList { u"--strings-file"_s, strings, u"--write"_s, u"{out}"_s, u"{in}"_s };
    QTest::newRow("write after input") << QStringList { u"--strings-file"_s, strings, u"{in}"_s, u"--write"_s,
        u"{out}"_s };
    QTest::newRow("input first") << QStringList { u"{in}"_s, u"--write"_s, u"{out}"_s, u"--strings-file"_s, strings };
}

void TestIBTool::argumentOrder()
{
    QFETCH(QStringList, arguments);
    const QString stringsPath = path(u"order.strings"_s);
    const QString mergedPath = path(u"order.xib"_s);
    QFile::remove(mergedPath);
    writeStrings(stringsPath, { { u"nav-01-hom.title"_s, u"Start"_s } });
    arguments.replaceInStrings(u"{strings}"_s, stringsPath)
        .replaceInStrings(u"{out}"_s, mergedPath)
        .replaceInStrings(u"{in}"_s, fixture(u"Main.storyboard"_s));
    QVERIFY(runQuietly(arguments));
    QVERIFY(extract(mergedPath, path(u"order-out.strings"_s))
                .contains(Entry { u"UINavigationItem"_s, u"nav-01-hom.title"_s, u"Start"_s }));
}

// Unchanged base texts keep their translation; changed and new base texts stay in the
// base language; the layout comes from the new base.
void TestIBTool::incrementalLocalization()
{
    const QString oldBase = fixture(u"Main.storyboard"_s);
    const QString oldLocalized = path(u"de.storyboard"_s);
    writeStrings(path(u"de.strings"_s),
        { { u"lbl-01-hel.text"_s, u"Grüße"_s }, { u"btn-01-tap.normalTitle"_s, u"Tippen"_s },
            { u"btn-01-tap.highlightedTitle"_s, u"Tippt"_s }, { u"seg-01-mod.segmentTitles[0]"_s, u"Liste"_s } });
    QVERIFY(runQuietly({ u"--strings-file"_s, path(u"de.strings"_s), oldBase, u"--write"_s, oldLocalized }));

    QString newBaseText = QString::fromUtf8(readBytes(oldBase));
    newBaseText.replace(u"title=\"Tapping\""_s, u"title=\"Pressing\""_s)
        .replace(u"width=\"374\" height=\"21\""_s, u"width=\"300\" height=\"21\""_s)
        .replace(u"                        </subviews>"_s,
            u"                            <label text=\"Fresh\" id=\"lbl-02-new\"/>\n                        </subviews>"_s);
    const QString newBase = path(u"new.storyboard"_s);
    writeBytes(newBase, newBaseText.toUtf8());

    const QString output = path(u"incremental.xib"_s);
    QVERIFY(runQuietly({ u"--previous-file"_s, oldBase, u"--incremental-file"_s, oldLocalized,
        u"--localize-incremental"_s, u"--write"_s, output, newBase }));

    const QList<Entry> expected {
        { u"UILabel"_s, u"lbl-01-hel.text"_s, u"Grüße"_s },
        { u"BadgeButton"_s, u"btn-01-tap.normalTitle"_s, u"Tippen"_s },
        { u"BadgeButton"_s, u"btn-01-tap.highlightedTitle"_s, u"Pressing"_s },
        { u"UISegmentedControl"_s, u"seg-01-mod.segmentTitles[0]"_s, u"Liste"_s },
        { u"UISegmentedControl"_s, u"seg-01-mod.segmentTitles[1]"_s, u"Grid"_s },
        { u"UITextField"_s, u"tfd-01-sea.placeholder"_s, u"Search…"_s },
        { u"UITextView"_s, u"txv-01-abo.text"_s, u"Line one & <two>\n\tLine \"three\""_s },
        { u"UILabel"_s, u"lbl-02-new.text"_s, u"Fresh"_s },
        { u"UINavigationItem"_s, u"nav-01-hom.title"_s, u"Home"_s },
        { u"UIBarButtonItem"_s, u"bbi-01-edt.title"_s, u"Edit"_s },
    };
    QCOMPARE(extract(output, path(u"incremental.strings"_s)), expected);
    QVERIFY(readBytes(output).contains("width=\"300\" height=\"21\""));
}

void TestIBTool::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");

    const QString window = fixture(u"Window.xib"_s);
    const QString strings = u"{dir}/good.strings"_s;
    const QString out = u"{dir}/out.xib"_s;
    const QString outStrings = u"{dir}/out.strings"_s;
    QTest::newRow("not XML") << QStringList { u"--generate-strings-file"_s, outStrings, u"{dir}/notxml.xib"_s }
                             << outStrings;
    QTest::newRow("truncated XML") << QStringList { u"--generate-strings-file"_s, outStrings, u"{dir}/truncated.xib"_s }
                                   << outStrings;
    QTest::newRow("no interface document")
        << QStringList { u"--generate-strings-file"_s, outStrings, u"{dir}/plist.xib"_s } << outStrings;
    QTest::newRow("missing interface file")
        << QStringList { u"--generate-strings-file"_s, outStrings, u"{dir}/missing.xib"_s } << outStrings;
    QTest::newRow("missing strings file")
        << QStringList { u"--strings-file"_s, u"{dir}/missing.strings"_s, window, u"--write"_s, out } << out;
    QTest::newRow("broken strings file") << QStringList { u"--strings-file"_s, u"{dir}/broken.strings"_s, window,
        u"--write"_s, out } << out;
    QTest::newRow("merge into broken document")
        << QStringList { u"--strings-file"_s, strings, u"{dir}/truncated.xib"_s, u"--write"_s, out } << out;
    QTest::newRow("control character in a text")
        << QStringList { u"--strings-file"_s, u"{dir}/control.strings"_s, window, u"--write"_s, out } << out;
    QTest::newRow("declared encoding that cannot be written back")
        << QStringList { u"--strings-file"_s, strings, u"{dir}/unknown-encoding.xib"_s, u"--write"_s, out } << out;
    QTest::newRow("unwritable output") << QStringList { u"--strings-file"_s, strings, window, u"--write"_s,
        u"{dir}/no/such/folder/out.xib"_s }
                                       << u"{dir}/no/such/folder/out.xib"_s;
    QTest::newRow("incremental with missing previous file") << QStringList { u"--previous-file"_s,
        u"{dir}/missing.xib"_s, u"--incremental-file"_s, window, u"--localize-incremental"_s, u"--write"_s, out,
        window } << out;
    QTest::newRow("unknown option") << QStringList { u"--frobnicate"_s, window } << QString();
    QTest::newRow("option without its value") << QStringList { u"--generate-strings-file"_s } << QString();
    QTest::newRow("no operation") << QStringList { window } << QString();
    QTest::newRow("two operations") << QStringList { u"--generate-strings-file"_s, outStrings, u"--strings-file"_s,
        strings, window } << outStrings;
    QTest::newRow("merge without write") << QStringList { u"--strings-file"_s, strings, window } << QString();
    QTest::newRow("incremental without previous file")
        << QStringList { u"--incremental-file"_s, window, u"--localize-incremental"_s, u"--write"_s, out, window }
        << out;
    QTest::newRow("two input files") << QStringList { u"--generate-strings-file"_s, outStrings, window, window }
                                     << outStrings;
    QTest::newRow("write with extraction")
        << QStringList { u"--generate-strings-file"_s, outStrings, u"--write"_s, out, window } << outStrings;
}

// Every failure reaches the caller on standard error with a non-zero exit and leaves no output file.
void TestIBTool::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);

    const QString dir = m_dir.path();
    writeBytes(path(u"good.strings"_s), "\"xyz-34-uvw.title\" = \"Fertig\";\n");
    writeBytes(path(u"broken.strings"_s), "\"xyz-34-uvw.title\" = \"Fertig\"\n");
    writeBytes(path(u"control.strings"_s), "\"xyz-34-uvw.title\" = \"Bell\\a\";\n");
    writeBytes(path(u"notxml.xib"_s), "this is no XML at all");
    writeBytes(path(u"plist.xib"_s), "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict/></plist>\n");
    const QByteArray window = readBytes(fixture(u"Window.xib"_s));
    writeBytes(path(u"truncated.xib"_s), window.left(window.size() / 2));
    writeBytes(
        path(u"unknown-encoding.xib"_s), QByteArray(window).replace("encoding=\"UTF-8\"", "encoding=\"x-unknown\""));
    QFile::remove(path(u"out.xib"_s));
    QFile::remove(path(u"out.strings"_s));

    const ToolRun run = runTool(arguments.replaceInStrings(u"{dir}"_s, dir));
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QVERIFY(run.exitCode != 0);
    QVERIFY(!run.standardError.isEmpty());
    QVERIFY(run.standardOutput.isEmpty());
    if (!output.isEmpty())
        QVERIFY(!QFile::exists(QString(output).replace(u"{dir}"_s, dir)));
}

void TestIBTool::refusesEntityDeclarations_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");

    const QString window = fixture(u"Window.xib"_s);
    const QString hostile = u"{dir}/quadratic.xib"_s;
    const QString out = u"{dir}/out.xib"_s;
    QTest::newRow("extraction") << QStringList { u"--generate-strings-file"_s, u"{dir}/out.strings"_s, hostile }
                                << u"{dir}/out.strings"_s;
    QTest::newRow("merge") << QStringList { u"--strings-file"_s, u"{dir}/good.strings"_s, hostile, u"--write"_s, out }
                           << out;
    QTest::newRow("incremental, hostile previous file") << QStringList { u"--previous-file"_s, hostile,
        u"--incremental-file"_s, window, u"--localize-incremental"_s, u"--write"_s, out, window }
                                                        << out;
}

// A few thousand references to one long entity make a small file gigabytes large when
// expanded: the tool refuses the declaration, naming the file and where it stands.
void TestIBTool::refusesEntityDeclarations()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);

    const QString dir = m_dir.path();
    QByteArray window = readBytes(fixture(u"Window.xib"_s));
    const qsizetype declarationEnd = window.indexOf('\n') + 1;
    window.insert(declarationEnd, "<!DOCTYPE document [\n<!ENTITY big \"" + QByteArray(4000, 'x') + "\">\n]>\n");
    window.replace("title=\"Preferences\"", "title=\"" + QByteArray("&big;").repeated(2000) + '"');
    writeBytes(path(u"quadratic.xib"_s), window);
    writeBytes(path(u"good.strings"_s), "\"xyz-34-uvw.title\" = \"Fertig\";\n");
    QFile::remove(QString(output).replace(u"{dir}"_s, dir));

    const ToolRun run = runTool(arguments.replaceInStrings(u"{dir}"_s, dir));
    QVERIFY(run.exitCode != 0);
    const QString message = QString::fromUtf8(run.standardError);
    QVERIFY2(message.contains(u"entity declarations are not allowed"_s), qPrintable(message));
    QVERIFY2(message.contains(path(u"quadratic.xib"_s)), qPrintable(message));
    QVERIFY2(message.contains(u"line 4"_s), qPrintable(message));
    QVERIFY(!QFile::exists(QString(output).replace(u"{dir}"_s, dir)));
}

QTEST_GUILESS_MAIN(TestIBTool)
#include "tst_ibtool.moc"
