/*
 * Tests XmlDocumentText, which decodes XML bytes into text using the BOM and the declaration, and
 * encodes edited text back. decode gives an empty optional and a reason when the bytes are not
 * valid in their encoding or could not be written back the same. encode gives the bytes plus the
 * first character the declared encoding cannot carry; when there is one, the whole document is
 * written as UTF-8 with its declaration changed, and reencodedWarning describes that. Unedited
 * text must encode back to exactly the bytes read.
 */
#include "formats/XmlDocumentText.h"

#include <QStringEncoder>
#include <QtTest>

namespace {
// The body bytes are inserted unchanged inside an element a, so they must already be in the named
// encoding.
QByteArray withDeclaration(const QByteArray &encoding, const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<a>" + body + "</a>\n";
}

// Encodes text as UTF-16 in the given byte order, writing a BOM only when bom is true.
QByteArray inUtf16(QStringConverter::Encoding encoding, const QString &text, bool bom)
{
    QStringEncoder encoder(encoding, bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return encoder.encode(text);
}
} // namespace

// One decoding for every XML document: a save writes back exactly the bytes it read, in
// the encoding the document declares.
class TestXmlDocumentText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesAsDeclared_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("encodingName");

        QTest::newRow("no declaration") << QByteArray("<a>\xC3\xA9</a>") << u"é"_qs << u"UTF-8"_qs;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF<a>\xC3\xA9</a>") << u"é"_qs << u"UTF-8"_qs;
        QTest::newRow("ISO-8859-1") << withDeclaration("ISO-8859-1", "\xE9\xFF") << u"éÿ"_qs << u"ISO-8859-1"_qs;
        QTest::newRow("windows-1252") << withDeclaration("windows-1252", "\x80") << u"€"_qs << u"windows-1252"_qs;
        QTest::newRow("Shift_JIS") << withDeclaration("Shift_JIS", "\x93\xfa") << u"日"_qs << u"Shift_JIS"_qs;
        QTest::newRow("UTF-16LE with BOM")
            << inUtf16(QStringConverter::Utf16LE, u"<?xml version='1.0' encoding='UTF-16'?><a>日</a>"_qs, true)
            << u"日"_qs << u"UTF-16"_qs;
        // No BOM and no encoding in the declaration: the reported name UTF-16BE must come from the
        // bytes themselves.
        QTest::newRow("UTF-16BE without BOM")
            << inUtf16(QStringConverter::Utf16BE, u"<?xml version='1.0'?><a>日</a>"_qs, false) << u"日"_qs
            << u"UTF-16BE"_qs;
        // Only the first BOM counts as a mark; the second stays in the text. The body is null
        // here, so only the name and the round trip are checked.
        QTest::newRow("a second BOM is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF<a/>") << QString() << u"UTF-8"_qs;
    }

    void decodesAsDeclared()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, body);
        QFETCH(QString, encodingName);

        QString failure;
        const std::optional<XmlDocumentText> document = XmlDocumentText::decode(bytes, &failure);
        QVERIFY2(document, qPrintable(failure));
        if (!body.isNull())
            QVERIFY(document->text().contains(u"<a>"_qs + body + u"</a>"_qs));
        QCOMPARE(document->encodingName(), encodingName);
        // Unedited, the bytes come back as they were.
        const XmlDocumentText::Encoded encoded = document->encode(document->text());
        QCOMPARE(encoded.bytes, bytes);
        QVERIFY(encoded.uncarriedCharacter.isNull());
    }

    void refusesWhatItCannotWriteBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");

        // The first row decodes but cannot be written back byte for byte; the second is not valid
        // in the declared encoding. Each gives its own reason.
        QTest::newRow("UTF-7") << withDeclaration("utf-7", "+AOQ-")
                               << u"its encoding “utf-7” cannot give back the bytes it was read from"_qs;
        QTest::newRow("UTF-8 bytes declared UTF-7")
            << withDeclaration("utf-7", "\xC3\xA4") << u"it is not valid utf-7"_qs;
        QTest::newRow("unknown encoding") << withDeclaration(
            "x-klingon", "a") << u"it declares the encoding “x-klingon”, which this program cannot write"_qs;
        QTest::newRow("invalid UTF-8") << QByteArray("<a>\xC3(</a>") << u"it is not valid UTF-8"_qs;
        QTest::newRow("encoded surrogate") << QByteArray("<a>\xED\xA0\x80</a>") << u"it is not valid UTF-8"_qs;
        QTest::newRow("UTF-8 cut at the end") << QByteArray("<a/>\xC3") << u"it is not valid UTF-8"_qs;
        QTest::newRow("byte not in US-ASCII") << withDeclaration("US-ASCII", "\xE9") << u"it is not valid US-ASCII"_qs;
        QTest::newRow("UTF-16 declared in 8-bit bytes")
            << withDeclaration("UTF-16", "a") << u"it declares the encoding “UTF-16” but is not written in it"_qs;
        // The BOM and the declaration disagree, and the reason names both.
        QTest::newRow("Latin-1 declared after a UTF-8 BOM")
            << QByteArray("\xEF\xBB\xBF" + withDeclaration("ISO-8859-1", "a"))
            << u"it declares the encoding “ISO-8859-1” but is written in UTF-8"_qs;
        // An explicit length is given because the bytes contain zeros, which would otherwise end
        // the array early.
        QTest::newRow("lone UTF-16 surrogate")
            << QByteArray("\xFF\xFE<\0a\0>\0\x00\xD8<\0/\0a\0>\0", 18) << u"it is not valid UTF-16LE"_qs;
        // Eleven bytes leave half a UTF-16 unit at the end.
        QTest::newRow("odd UTF-16") << QByteArray("\xFF\xFE<\0a\0/\0>\0\n", 11) << u"it is not valid UTF-16LE"_qs;
    }

    void refusesWhatItCannotWriteBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);

        QString failure;
        QVERIFY(!XmlDocumentText::decode(bytes, &failure));
        QCOMPARE(failure, reason);
    }

    // A character the declared encoding cannot carry turns the document into UTF-8, and its
    // declaration with it.
    void writesUtf8WhereTheEncodingCannotCarryACharacter()
    {
        const QByteArray latin1 = withDeclaration("ISO-8859-1", "\xE9");
        const std::optional<XmlDocumentText> document = XmlDocumentText::decode(latin1, nullptr);
        QVERIFY(document);

        // è is carried by ISO-8859-1, so the document keeps its encoding and declaration.
        XmlDocumentText::Encoded encoded = document->encode(QString(document->text()).replace(u"é"_qs, u"è"_qs));
        QCOMPARE(encoded.bytes, withDeclaration("ISO-8859-1", "\xE8"));
        QVERIFY(encoded.uncarriedCharacter.isNull());

        // € cannot be carried, so the whole text, é included, is written in UTF-8.
        // uncarriedCharacter holds the first such character, € and not the emoji after it, and the
        // warning names it by code point with code 1.
        encoded = document->encode(QString(document->text()).replace(u"é"_qs, u"é €😀"_qs));
        QCOMPARE(encoded.bytes, withDeclaration("UTF-8", "\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80"));
        QCOMPARE(encoded.uncarriedCharacter, u"€"_qs);
        QCOMPARE(document->reencodedWarning(u"/p/a.xliff"_qs, encoded).localizedDescription(),
            u"/p/a.xliff declares the encoding “ISO-8859-1”, which cannot carry U+20AC: it was saved in UTF-8."_qs);
        QCOMPARE(document->reencodedWarning(u"/p/a.xliff"_qs, encoded).code(), 1);
    }
};

QTEST_GUILESS_MAIN(TestXmlDocumentText)
#include "tst_xmldocumenttext.moc"
