/*
 * Data-driven QtTest cases pin down the text helpers: HTML entity decoding and encoding,
 * percent-encoding of query values, appending key=value pairs to a query string, and splitting a
 * list into two halves. Each _data slot builds a table of named rows, and the slot of the same
 * name fetches one row at a time and compares the helper's result with the expected column. The
 * encode and urlencode slots also check the reverse direction, so every row there must hold text
 * that survives the round trip.
 */
#include "platform/ArrayHelpers.h"
#include "platform/URLEncode.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestURLEncode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodeHTMLEntities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("markup references") << u"&lt;b&gt; &quot;Tom &amp; Jerry&quot;"_s << u"<b> \"Tom & Jerry\""_s;
        // The row checks both ends of the Latin-1 names: &nbsp; gives U+00A0 and &yuml; gives
        // U+00FF.
        QTest::newRow("first and last Latin-1 names") << u"a&nbsp;b &yuml;"_s << u"a\u00a0b \u00ff"_s;
        QTest::newRow("names are case-sensitive") << u"&Eacute;&eacute;&EACUTE;"_s << u"\u00c9\u00e9&EACUTE;"_s;
        QTest::newRow("decimal and hexadecimal") << u"&#65;&#x42;&#X43;&#x00e9;"_s << u"ABC\u00e9"_s;
        // 128512 and 0x1F600 are the same code point, outside the basic plane, so each result
        // needs a UTF-16 surrogate pair, and both spellings must give identical output.
        QTest::newRow("beyond the basic plane") << u"&#128512;&#x1F600;"_s << u"😀😀"_s;
        // Decoding is a single pass: &amp; becomes & but the lt; after it is not read again, so a
        // doubly escaped reference unwraps only once.
        QTest::newRow("one pass: a decoded ampersand starts nothing") << u"&amp;lt;"_s << u"&lt;"_s;
        QTest::newRow("unknown name stays") << u"&euro; &foo;"_s << u"&euro; &foo;"_s;
        QTest::newRow("no semicolon stays") << u"Tom &amp Jerry &#65"_s << u"Tom &amp Jerry &#65"_s;
        // Each reference here names no usable character: no digits, zero, a lone surrogate, beyond
        // U+10FFFF, an overflowing number, or a sign or space before the digits; every one must be
        // copied through unchanged.
        QTest::newRow("no character stays")
            << u"&#; &#x; &#0; &#xD800; &#x110000; &#99999999999; &#-65; &#+65; &# 65;"_s
            << u"&#; &#x; &#0; &#xD800; &#x110000; &#99999999999; &#-65; &#+65; &# 65;"_s;
        // Two bare ampersands that start no reference must not stop the later &amp; from decoding.
        QTest::newRow("bare ampersands before a reference") << u"a && b &amp; c"_s << u"a && b & c"_s;
        // A 40-letter unknown name that does end in a semicolon is still left as it is.
        QTest::newRow("semicolon far from the ampersand")
            << u"&"_s + QString(40, u'x') + u";"_s << u"&"_s + QString(40, u'x') + u";"_s;
    }

    void decodeHTMLEntities()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(URLEncode::decodeHTMLEntities(text), expected);
    }

    void encodeHTMLEntities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("markup") << u"<a> & <b>"_s << u"&lt;a&gt; &amp; &lt;b&gt;"_s;
        // Encoding escapes every ampersand, existing references included, which is what lets
        // decoding undo it exactly.
        QTest::newRow("a reference is encoded again") << u"&lt;"_s << u"&amp;lt;"_s;
        // Quotes, apostrophes and non-ASCII letters come out unchanged, so the encoder touches
        // fewer characters than the decoder understands.
        QTest::newRow("quotes and other text stay") << u"\"Café\" 'x'"_s << u"\"Café\" 'x'"_s;
    }

    void encodeHTMLEntities()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(URLEncode::encodeHTMLEntities(text), expected);
        // Round trip: &lt; encodes to &amp;lt; and decodes back to &lt;.
        QCOMPARE(URLEncode::decodeHTMLEntities(URLEncode::encodeHTMLEntities(text)), text);
    }

    void urlencode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("space and ampersand") << u"Tom & Jerry"_s << u"Tom%20%26%20Jerry"_s;
        QTest::newRow("reserved characters")
            << u"*)('!#][,$+=&@;/?:"_s << u"%2A%29%28%27%21%23%5D%5B%2C%24%2B%3D%26%40%3B%2F%3F%3A"_s;
        QTest::newRow("unreserved stay") << u"AZaz09-._~"_s << u"AZaz09-._~"_s;
        QTest::newRow("percent, quote, braces") << u"%\"{}"_s << u"%25%22%7B%7D"_s;
        // Non-ASCII text is encoded as UTF-8 bytes: é is C3 A9, and the emoji takes the four bytes
        // F0 9F 98 80.
        QTest::newRow("UTF-8") << u"é😀"_s << u"%C3%A9%F0%9F%98%80"_s;
    }

    void urlencode()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(URLEncode::urlencode(text), expected);
        // Qt's own decoder must read the expected text back to the input; that text is plain
        // ASCII, so toLatin1 loses nothing.
        QCOMPARE(QUrl::fromPercentEncoding(expected.toLatin1()), text);
    }

    void appendValue()
    {
        QString query;
        // The first pair goes in with no leading &; later pairs are joined with &, and the value
        // is percent-encoded.
        QCOMPARE(URLEncode::appendValue(query, u"a b", u"first"), u"first=a%20b"_s);
        QCOMPARE(URLEncode::appendValue(query, u"x&y=z", u"second"), u"first=a%20b&second=x%26y%3Dz"_s);
        // The query passed in is changed in place as well as returned.
        QCOMPARE(query, u"first=a%20b&second=x%26y%3Dz"_s);
        QString empty;
        // An empty value still yields the key and its equals sign.
        QCOMPARE(URLEncode::appendValue(empty, u"", u"key"), u"key="_s);
    }

    void halves_data()
    {
        QTest::addColumn<QList<int>>("list");
        QTest::addColumn<QList<int>>("first");
        QTest::addColumn<QList<int>>("second");

        QTest::newRow("empty") << QList<int>() << QList<int>() << QList<int>();
        QTest::newRow("one") << QList<int> { 1 } << QList<int> { 1 } << QList<int>();
        // With an odd count the first half takes the middle element: 3 items split into 2 and 1.
        QTest::newRow("odd: the middle goes first")
            << QList<int> { 1, 2, 3 } << QList<int> { 1, 2 } << QList<int> { 3 };
        QTest::newRow("even") << QList<int> { 1, 2, 3, 4 } << QList<int> { 1, 2 } << QList<int> { 3, 4 };
    }

    void halves()
    {
        QFETCH(QList<int>, list);
        QFETCH(QList<int>, first);
        QFETCH(QList<int>, second);
        QCOMPARE(ArrayHelpers::subArrayWithFirstHalfOfObjects(list), first);
        QCOMPARE(ArrayHelpers::subArrayWithSecondHalfOfObjects(list), second);
    }
};

// QTEST_APPLESS_MAIN creates no QCoreApplication, so these helpers are tested without one.
QTEST_APPLESS_MAIN(TestURLEncode)
#include "tst_urlencode.moc"
