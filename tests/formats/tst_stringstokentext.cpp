/*
 * Tests the static text helpers of StringsTokenText: sorting a raw token into content, block
 * comment, line comment or undef, cleaning it, escaping and unescaping with or without conversion
 * of \U sequences, and mapping a position to a line and column. The round trip ties these helpers
 * to SimpleStringsFileTokenizer: a value escaped by escapedString, written as a statement and read
 * back token by token must clean back to itself, with the conversion flag both on and off.
 */
#include "formats/SimpleStringsFileTokenizer.h"
#include "formats/StringsTokenText.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// moc misreads raw strings that hold a double quote, so such texts are spelled with escapes.

class TestStringsTokenText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classifyAndClean_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cleaned");

        // Cleaning removes the outer quotes but leaves the escaped quote inside as written.
        QTest::newRow("quoted") << u"\" a\\\"b \""_s << u"content"_s << u" a\\\"b "_s;
        QTest::newRow("empty quoted") << u"\"\""_s << u"content"_s << QString();
        // A lone quote is not content and comes back unchanged.
        QTest::newRow("lone quote") << u"\""_s << u"undef"_s << u"\""_s;
        QTest::newRow("block comment keeps inner spaces") << u"/* word */"_s << u"block"_s << u" word "_s;
        QTest::newRow("empty block comment") << u"/**/"_s << u"block"_s << QString();
        QTest::newRow("markers sharing a star") << u"/*/"_s << u"undef"_s << u"/*/"_s;
        QTest::newRow("line comment") << u"// note "_s << u"line"_s << u" note "_s;
        // A bare word is undef and loses the surrounding whitespace, CR LF included.
        QTest::newRow("bare word is trimmed") << u" \n word\t\r\n"_s << u"undef"_s << u"word"_s;
    }

    void classifyAndClean()
    {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(QString, cleaned);

        // For each row, exactly one kind predicate holds, and isComment holds for both comment
        // kinds.
        QCOMPARE(StringsTokenText::isContent(text), kind == u"content");
        QCOMPARE(StringsTokenText::isBlockComment(text), kind == u"block");
        QCOMPARE(StringsTokenText::isLineComment(text), kind == u"line");
        QCOMPARE(StringsTokenText::isComment(text), kind == u"block" || kind == u"line");
        QCOMPARE(StringsTokenText::isUndef(text), kind == u"undef");
        QCOMPARE(StringsTokenText::cleanString(text), cleaned);
    }

    void cleaningFollowsTheUnicodeOption()
    {
        const QString token = u"\"\\U00e9\\t\\\\U0041\""_s;
        // With conversion on, \U00e9 becomes é, \t becomes a tab, and the escaped backslash before
        // U0041 leaves that text as it stands.
        QCOMPARE(StringsTokenText::cleanToken(token, true), u"é\t\\U0041"_s);
        QCOMPARE(StringsTokenText::cleanTranslation(token, true), u"é\t\\U0041"_s);
        // With conversion on, escapedString doubles the backslash of a literal \U so it is not
        // read back as a sequence; with it off, the text is unchanged.
        QCOMPARE(StringsTokenText::escapedString(uR"(\U00e9)"_s, true), uR"(\\U00e9)"_s);
        QCOMPARE(StringsTokenText::cleanToken(token, false), u"\\U00e9\t\\U0041"_s);
        QCOMPARE(StringsTokenText::cleanTranslation(token, false), u"\\U00e9\t\\U0041"_s);
        QCOMPARE(StringsTokenText::escapedString(uR"(\U00e9)"_s, false), uR"(\U00e9)"_s);
    }

    // Written as a statement, tokenized and cleaned, every key and value comes back.
    void fileRoundTrip_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("empty") << QString();
        QTest::newRow("backslashes") << uR"(C:\dir\ ends in \)"_s;
        QTest::newRow("quotes after backslashes") << u"\\\" \\\\\" \""_s;
        QTest::newRow("line breaks") << u"a\nb\r\nc\rd"_s;
        QTest::newRow("tab and control characters") << u"\t\a\b\v\f\x01"_s;
        QTest::newRow("U sequences as text") << uR"(\U2026 \\U0041 \u00e9)"_s;
        QTest::newRow("emoji") << u"😀 👍🏽"_s;
        QTest::newRow("comment markers") << u"/* x */ // y ; = "_s;
    }

    void fileRoundTrip()
    {
        QFETCH(QString, text);
        for (const bool convert : { true, false }) {
            const QString escaped = StringsTokenText::escapedString(text, convert);
            // The escaped text is used as both key and value, after a leading comment.
            const QString file = u"/* c */\n\""_s + escaped + u"\" = \""_s + escaped + u"\";\n"_s;

            auto tokenizer = SimpleStringsFileTokenizer::tokenizerWithString(file);
            // The first token, the leading comment, is skipped.
            tokenizer.nextToken();
            QCOMPARE(StringsTokenText::cleanToken(tokenizer.nextToken(), convert), text);
            QCOMPARE(tokenizer.nextToken(), u"=");
            QCOMPARE(StringsTokenText::cleanTranslation(tokenizer.nextToken(), convert), text);
            QCOMPARE(tokenizer.nextToken(), u";");
            // After the semicolon, tokenType must report end of input.
            QCOMPARE(tokenizer.tokenType(), SimpleStringsFileTokenizer::TokenType::EndOfInput);
        }
    }

    void lineAndColumn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");

        // Lines and columns count from zero, and a position on a line break belongs to the line
        // that break ends.
        const QString lf = u"ab\ncd\nef"_s;
        QTest::newRow("start") << lf << 0 << 0 << 0;
        QTest::newRow("first line") << lf << 1 << 0 << 1;
        QTest::newRow("on the line break") << lf << 2 << 0 << 2;
        QTest::newRow("line start") << lf << 3 << 1 << 0;
        QTest::newRow("third line") << lf << 7 << 2 << 1;
        QTest::newRow("past the end is the last character") << lf << 20 << 2 << 1;
        const QString crlf = u"ab\r\ncd\r\nef"_s;
        QTest::newRow("CR LF second line") << crlf << 4 << 1 << 0;
        QTest::newRow("CR LF third line") << crlf << 9 << 2 << 1;
        QTest::newRow("CR only") << u"a\rb\rc"_s << 4 << 2 << 0;
        QTest::newRow("LF LF is two lines") << u"a\n\nb"_s << 3 << 2 << 0;
        QTest::newRow("Unicode line separator") << u"a\u2028b"_s << 2 << 1 << 0;
        QTest::newRow("empty text") << QString() << 0 << 0 << 0;
    }

    void lineAndColumn()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, line);
        QFETCH(int, column);
        QCOMPARE(StringsTokenText::lineInFile(text, position), line);
        QCOMPARE(StringsTokenText::positionInLine(text, position), column);
    }

    void linebreaksInRangeStaysInsideTheText()
    {
        const QString text = u"\n\r\n\n"_s;
        // In "\n\r\n\n" the CR LF counts once, giving 3 breaks, and 1 for the range from 1 to 2
        // that covers just that pair.
        QCOMPARE(StringsTokenText::linebreaksInRange(text, 0, 0), 0);
        QCOMPARE(StringsTokenText::linebreaksInRange(text, 0, 100), 3);
        QCOMPARE(StringsTokenText::linebreaksInRange(text, 1, 2), 1);
        // Bounds below zero or past the end are accepted and still give a count.
        QCOMPARE(StringsTokenText::linebreaksInRange(text, 3, 5), 1);
        QCOMPARE(StringsTokenText::linebreaksInRange(text, -2, 3), 1);
    }
};

QTEST_GUILESS_MAIN(TestStringsTokenText)
#include "tst_stringstokentext.moc"
