/*
 * Compares XliffFastParser with XliffStreamParser. For documents the fast parser accepts, both
 * must build equal content through XliffContentBuilder from the same decoded text. For a second
 * set of documents the fast parser must return false, which leaves them to the full parser.
 * Helpers build a one-file XLIFF 1.2 document around given trans-units, encode it as UTF-16 with a
 * byte order mark, and decode bytes through XmlDocumentText as the reader does.
 */
#include "formats/XliffContentBuilder.h"
#include "formats/XliffFastParser.h"
#include "formats/XliffStreamParser.h"
#include "formats/XmlDocumentText.h"

#include <QtTest>

namespace {
// Rows replace this exact byte string, so it must match the head the document helper puts in by
// default.
const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A document of one file element around the given units.
QByteArray document(const QByteArray &units, const QByteArray &head = declaration)
{
    // Passing an empty head gives a document that starts right at the xliff element.
    return head
        + "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
          "<file original=\"App/en.lproj/L.strings\" source-language=\"en\" target-language=\"de\"><body>\n"
        + units + "</body></file></xliff>\n";
}

// One trans-unit with id "k" and only a source, holding the given markup as is.
QByteArray unit(const QByteArray &source)
{
    return document("<trans-unit id=\"k\"><source>" + source + "</source></trans-unit>\n");
}

QByteArray utf16(QStringConverter::Encoding encoding, const QByteArray &utf8)
{
    // WriteBom puts the byte order mark first; the "UTF-16 without BOM" row slices off its two
    // bytes.
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

// The parsers read text as the reader decodes it.
QString decoded(const QByteArray &data)
{
    // On a failed decode a warning is logged and a null QString is returned, so the parsers are
    // then given no text at all.
    QString failure;
    const std::optional<XmlDocumentText> document = XmlDocumentText::decode(data, &failure);
    if (!document)
        qWarning("not decoded: %s", qPrintable(failure));
    return document ? document->text() : QString();
}
} // namespace

// Our own parser against QXmlStreamReader: whatever it reads, it reads as QXmlStreamReader
// does, and what it cannot vouch for it leaves to it.
class TestXliffContentParsers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatTheFullParserReads_data()
    {
        QTest::addColumn<QByteArray>("data");

        QTest::newRow("plain") << unit("Hello");
        QTest::newRow("no declaration") << document("<trans-unit id=\"k\"><source>A</source></trans-unit>", "");
        QTest::newRow("declaration variants")
            << unit("A").replace(declaration, "<?xml  version='1.0'  encoding = 'utf-8' standalone=\"yes\" ?>");
        // Named, decimal and hexadecimal character references, including references to a tab and a
        // carriage return.
        QTest::newRow("references") << unit("&lt;&gt;&amp;&apos;&quot; &#233;&#x1F600;&#x9;&#13;&#065;");
        // CDATA sections, one empty and one holding markup characters and a lone "]]", next to a
        // reference.
        QTest::newRow("CDATA") << unit("<![CDATA[<b> & ]] ]>]]>&amp;<![CDATA[]]>");
        QTest::newRow("comments and instructions")
            << (unit("a<!-- - <x> & -->b<?pi <y> & ?>c<?empty?>")
                       .replace(declaration, declaration + "<!-- before -->\n<?pi before?>")
                   + "<!-- after --><?pi after ?>\n");
        // Line ends in text and CDATA: CR LF, lone CR and runs of them, plus a CR LF in the markup
        // between tags.
        QTest::newRow("line ends") << unit("a\r\nb\rc\n\r\rd<![CDATA[\r\n\r]]>").replace("<body>\n", "<body>\r\n");
        // Attribute values with tabs, line ends and references, and a value in double quotes
        // holding ">" and a single quote.
        QTest::newRow("attribute values")
            << document("<trans-unit id='a\tb\r\nc\nd&#10;e&#9;&amp;\"'><source>A</source></trans-unit>"
                        "<trans-unit id=\"x>y'\" ><source>B</source></trans-unit>");
        QTest::newRow("empty values") << document("<trans-unit id=\"\"><source/><target></target><note/></trans-unit>");
        // Units nested in groups, inline elements in a source, alt-trans, seg-source, notes and a
        // bin-unit: both parsers must agree on what these add.
        QTest::newRow("inline and unknown elements")
            << document("<group id=\"g\"><trans-unit id=\"k\"><source>Open <g id=\"1\">the<x/> door</g></source>"
                        "<alt-trans><target>ignored</target></alt-trans><seg-source>s</seg-source>"
                        "<note from=\"a\">n</note></trans-unit><group><trans-unit id=\"deep\"/></group></group>"
                        "<bin-unit id=\"b\"><bin-source>x</bin-source></bin-unit>");
        // A root bound to the XLIFF namespace through a prefix, with an element of another
        // namespace and prefixed attributes.
        QTest::newRow("namespace prefixes") << QByteArray(
            "<x:xliff xmlns:x=\"urn:oasis:names:tc:xliff:document:1.2\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"u l\">"
            "<x:file original=\"o\" x:original=\"p\"><x:body><x:trans-unit id=\"k\" xml:space=\"preserve\">"
            "<x:source>S</x:source><y:target xmlns:y=\"urn:y\">T</y:target></x:trans-unit>"
            "</x:body></x:file></x:xliff>");
        QTest::newRow("whitespace in tags")
            << document("<trans-unit\n id = \"k\"\t><source >A</source\n><note\r\n/></trans-unit >");
        QTest::newRow("non-ASCII text") << unit(
            "\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xB7\x90\xF4\x8F\xBF\xBF\xC2\x85\x7F");
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + unit("A"));
        QTest::newRow("UTF-16LE with BOM")
            << utf16(QStringConverter::Utf16LE, unit("\xE6\xBC\xA2\xF0\x9F\x98\x80").replace("UTF-8", "UTF-16"));
        QTest::newRow("UTF-16BE with BOM") << utf16(QStringConverter::Utf16BE, unit("B").replace("UTF-8", "utf-16"));
        QTest::newRow("UTF-16 without declaration")
            << utf16(QStringConverter::Utf16LE, unit("C").replace(declaration, ""));
        QTest::newRow("UTF-16 without BOM")
            << utf16(QStringConverter::Utf16LE, unit("D").replace("UTF-8", "UTF-16")).sliced(2);
        QTest::newRow("Latin-1") << unit("\xE9").replace("UTF-8", "ISO-8859-1");
        QTest::newRow("empty root") << QByteArray("<xliff/>");
        QTest::newRow("other root") << QByteArray("<plist><file original=\"x\"/></plist>");
    }

    void readsWhatTheFullParserReads()
    {
        QFETCH(QByteArray, data);

        const QString text = decoded(data);
        XliffContentBuilder full;
        const std::optional<XliffStreamParser::Failure> failure = XliffStreamParser::parse(text, full);
        // The full parser must accept every row, and its failure reason is shown if it does not.
        QVERIFY2(!failure, failure ? qPrintable(failure->reason) : "");
        XliffContentBuilder fast;
        QVERIFY(XliffFastParser::parse(text, fast));
        // The contents are compared with == inside QVERIFY, so a mismatch is reported without the
        // contents.
        QVERIFY(fast.content() == full.content());
    }

    // Documents the fast parser must refuse. Some are ill-formed, while others, such as a DTD,
    // version 1.1 or very many attributes, are simply left to the full parser.
    void leavesWhatItCannotVouchForToTheFullParser_data()
    {
        QTest::addColumn<QByteArray>("data");

        QTest::newRow("DTD") << unit("A").replace(declaration, declaration + "<!DOCTYPE xliff>\n");
        // The length is given because the bytes hold NULs, where a plain char pointer would end
        // the array.
        QTest::newRow("UTF-32 BOM") << QByteArray("\xFF\xFE\0\0<\0\0\0", 8);
        QTest::newRow("second BOM") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" + unit("A"));
        QTest::newRow("version 1.1") << unit("A").replace("1.0", "1.1");
        QTest::newRow("encoding name not starting with a letter") << unit("A").replace("UTF-8", "0TF-8");
        // A line break in front puts the declaration after the start of the document.
        QTest::newRow("declaration later") << QByteArray("\n" + unit("A"));
        QTest::newRow("control character") << unit("\x01");
        QTest::newRow("character reference to NUL") << unit("&#0;");
        QTest::newRow("reference to FFFE") << unit("&#xFFFE;");
        QTest::newRow("reference beyond Unicode") << unit("&#x110000;");
        QTest::newRow("undeclared entity") << unit("&nbsp;");
        QTest::newRow("bare ampersand") << unit("Tom & Jerry");
        QTest::newRow("upper-case hexadecimal reference") << unit("&#X41;");
        QTest::newRow("unterminated reference") << unit("&amp");
        QTest::newRow("CDATA end in text") << unit("a ]]> b");
        QTest::newRow("double hyphen in comment") << unit("<!-- a -- b -->");
        QTest::newRow("comment ending in hyphen") << unit("<!-- a --->");
        QTest::newRow("instruction named xml") << unit("<?xml version=\"1.0\"?>");
        QTest::newRow("mismatched tag") << unit("A</target><source>");
        QTest::newRow("unclosed element") << unit("A").replace("</xliff>", "");
        QTest::newRow("text after root") << QByteArray(unit("A") + "text");
        QTest::newRow("second root") << QByteArray(unit("A") + "<xliff/>");
        QTest::newRow("CDATA before root") << QByteArray("<![CDATA[x]]>" + unit("A"));
        QTest::newRow("less-than in attribute") << document("<trans-unit id=\"a<b\"/>");
        QTest::newRow("attributes without space") << document("<trans-unit id=\"a\"x=\"b\"/>");
        QTest::newRow("duplicate attribute") << document("<trans-unit id=\"a\" id=\"b\"/>");
        QTest::newRow("prefixes of one namespace")
            << document("<trans-unit xmlns:a=\"u\" xmlns:b=\"u\" a:id=\"1\" b:id=\"2\"/>");
        QTest::newRow("undeclared element prefix") << document("<p:trans-unit id=\"a\"/>");
        QTest::newRow("undeclared attribute prefix") << document("<trans-unit p:id=\"a\"/>");
        QTest::newRow("prefix out of scope")
            << document("<group xmlns:p=\"u\"><trans-unit p:id=\"a\"/></group><trans-unit p:id=\"b\"/>");
        QTest::newRow("empty prefix declaration") << document("<trans-unit xmlns:p=\"\"/>");
        QTest::newRow("non-ASCII name") << document("<\xC3\xA9l\xC3\xA9ment/>");
        QTest::newRow("two colons") << document("<a:b:c xmlns:a=\"u\"/>");
        QTest::newRow("unquoted attribute") << document("<trans-unit id=a/>");
        // Builds a start tag with a thousand empty attributes, a0 to a999.
        QByteArray manyAttributes = "<trans-unit";
        for (int i = 0; i < 1000; ++i)
            manyAttributes += " a" + QByteArray::number(i) + "=\"\"";
        QTest::newRow("very many attributes") << document(manyAttributes + "/>");
        QTest::newRow("empty document") << QByteArray();
    }

    void leavesWhatItCannotVouchForToTheFullParser()
    {
        QFETCH(QByteArray, data);

        XliffContentBuilder fast;
        // Only the fast parser is run here, so a row need not be well formed.
        QVERIFY(!XliffFastParser::parse(decoded(data), fast));
    }
};

QTEST_GUILESS_MAIN(TestXliffContentParsers)
#include "tst_xliffcontentparsers.moc"
