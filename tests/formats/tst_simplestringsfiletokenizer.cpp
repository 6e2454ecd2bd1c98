/*
 * Tests the tokenizer for strings files. tokensOf turns a text into one "type:content" entry per
 * token plus the type the stream ends with. The data rows cover white space, both comment kinds,
 * quoted strings and their escapes, bare words, runs of control characters and characters no token
 * holds. Further tests check that peeking at the type moves the scan location without consuming
 * anything, that the end and undefined states consume nothing, and which exception, reason and
 * position an unterminated string or comment raises.
 */
#include "formats/SimpleStringsFileTokenizer.h"
#include "platform/Exception.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// moc misreads raw strings that hold a double quote, so such texts are spelled with escapes.
using TokenType = SimpleStringsFileTokenizer::TokenType;

namespace {

// Every token as "type:content", then the type the stream ends with.
QStringList tokensOf(const QString &text)
{
    auto tokenizer = SimpleStringsFileTokenizer::tokenizerWithString(text);
    QStringList tokens;
    while (tokenizer.hasNextToken()) {
        // The type is read first because nextToken moves on, after which tokenType describes the
        // following token.
        const int type = int(tokenizer.tokenType());
        tokens.append(QString::number(type) + u':' + tokenizer.nextToken().toString());
    }
    // After the loop this is the end-of-input type, 6, or -1 when the stream stops at a character
    // no token can hold.
    tokens.append(QString::number(int(tokenizer.tokenType())));
    return tokens;
}

} // namespace

class TestSimpleStringsFileTokenizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The numbers are TokenType values: bare words show as 4, control tokens as 5 and the end as
    // 6, as tokenTypeIsKeptUntilConsumed also checks by name.
    void tokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("empty") << QString() << QStringList { u"6"_s };
        // A no-break space and a line separator count as white space too.
        QTest::newRow("only white space") << u" \t\r\n\u00a0\u2028 "_s << QStringList { u"6"_s };
        QTest::newRow("statement without trailing line break")
            << u"\"key\" = \"value\";"_s
            << QStringList { u"3:\"key\""_s, u"5:="_s, u"3:\"value\""_s, u"5:;"_s, u"6"_s };
        // A line comment's text stops before its CR LF.
        QTest::newRow("comments lose their markers only")
            << u"/* block */\n// line \r\nkey"_s << QStringList { u"2: block "_s, u"1: line "_s, u"4:key"_s, u"6"_s };
        QTest::newRow("multi-line block comment") << u"/*\n a */"_s << QStringList { u"2:\n a "_s, u"6"_s };
        QTest::newRow("line comment at the end") << u"//"_s << QStringList { u"1:"_s, u"6"_s };
        QTest::newRow("slash star slash is no closed comment")
            << u"/*/ x */k"_s << QStringList { u"2:/ x "_s, u"4:k"_s, u"6"_s };
        QTest::newRow("stars inside a block comment do not close it")
            << u"/** a * b / **/k"_s << QStringList { u"2:* a * b / *"_s, u"4:k"_s, u"6"_s };
        // Adjacent control characters "=;" form one token.
        QTest::newRow("control characters together are one token")
            << u"k=;"_s << QStringList { u"4:k"_s, u"5:=;"_s, u"6"_s };
        QTest::newRow("escaped quote inside")
            << u"\"a\\\"b\" ;"_s << QStringList { u"3:\"a\\\"b\""_s, u"5:;"_s, u"6"_s };
        // The two backslashes escape each other, so the quote after them closes the string and "b"
        // is a second string.
        QTest::newRow("quote after two backslashes ends the string")
            << u"\"a\\\\\" \"b\""_s << QStringList { u"3:\"a\\\\\""_s, u"3:\"b\""_s, u"6"_s };
        // Of three backslashes the first two pair up and the third escapes the quote, so only the
        // next quote closes the string.
        QTest::newRow("quote after three backslashes is escaped")
            << u"\"\\\\\\\"\" x"_s << QStringList { u"3:\"\\\\\\\"\""_s, u"4:x"_s, u"6"_s };
        QTest::newRow("empty quoted string") << u"\"\""_s << QStringList { u"3:\"\""_s, u"6"_s };
        QTest::newRow("bare word with Apple's punctuation")
            << u"com_example-app.dimensions=a/b:$c"_s
            << QStringList { u"4:com_example-app.dimensions"_s, u"5:="_s, u"4:a/b:$c"_s, u"6"_s };
        QTest::newRow("bare word may start with punctuation")
            << u"_a .b -1 $"_s << QStringList { u"4:_a"_s, u"4:.b"_s, u"4:-1"_s, u"4:$"_s, u"6"_s };
        // The stream ends at "+" with -1, and "def" is never read.
        QTest::newRow("bare word stops at other punctuation") << u"abc+def"_s << QStringList { u"4:abc"_s, u"-1"_s };
        // The word holds a combining accent and digits; the second word starts with a letter
        // outside the Basic Multilingual Plane.
        QTest::newRow("bare word of letters, marks and digits")
            << u"Ünï\u0301cödé42 𝐀x"_s << QStringList { u"4:Ünï\u0301cödé42"_s, u"4:𝐀x"_s, u"6"_s };
        QTest::newRow("single slash is a word") << u"/"_s << QStringList { u"4:/"_s, u"6"_s };
        QTest::newRow("slashes inside a word start no comment")
            << u"a//b /*c*/"_s << QStringList { u"4:a//b"_s, u"2:c"_s, u"6"_s };
        QTest::newRow("undefined character mid-stream") << u"a = @"_s << QStringList { u"4:a"_s, u"5:="_s, u"-1"_s };
    }

    void tokens()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(tokensOf(text), expected);
    }

    void tokenTypeIsKeptUntilConsumed()
    {
        // "key" starts at index 4, after two spaces, a line feed and a space; "=" is at 8, because
        // "key" ends at 7 and one space follows.
        auto tokenizer = SimpleStringsFileTokenizer::tokenizerWithString(u"  \n key ="_s);
        QCOMPARE(tokenizer.scanLocation(), 0);
        QCOMPARE(tokenizer.tokenType(), TokenType::BareWord);
        QCOMPARE(tokenizer.scanLocation(), 4);
        QCOMPARE(tokenizer.tokenType(), TokenType::BareWord);
        QCOMPARE(tokenizer.nextToken(), u"key");
        QCOMPARE(tokenizer.tokenType(), TokenType::Control);
        QCOMPARE(tokenizer.scanLocation(), 8);
        QCOMPARE(tokenizer.nextToken(), u"=");
        QCOMPARE(tokenizer.tokenType(), TokenType::EndOfInput);
    }

    void endAndUndefinedConsumeNothing()
    {
        // After "k" the scan stops at "#", index 2, and nextToken returns "k" again instead of
        // moving on.
        auto tokenizer = SimpleStringsFileTokenizer::tokenizerWithString(u"k #"_s);
        QCOMPARE(tokenizer.nextToken(), u"k");
        QVERIFY(!tokenizer.hasNextToken());
        QCOMPARE(tokenizer.tokenType(), TokenType::Undefined);
        QCOMPARE(tokenizer.nextToken(), u"k");
        QCOMPARE(tokenizer.scanLocation(), 2);
    }

    void unterminated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("position");

        const QString tokenize = SimpleStringsFileTokenizer::TokenizeErrorName;
        const QString comment = SimpleStringsFileTokenizer::UnterminatedCommentErrorName;
        // The position is that of the opening quote: in "k = " it is index 4.
        QTest::newRow("quoted string") << u"k = \"value;\n"_s << tokenize << u"Tokenizer error at position 4"_s << 4;
        QTest::newRow("quoted string ending in escaped quote")
            << u"k = \"va\\\""_s << tokenize << u"Tokenizer error at position 4"_s << 4;
        QTest::newRow("lone quote at the end") << u"k = \""_s << tokenize << u"Tokenizer error at position 4"_s << 4;
        // The block comment opens at index 2, after "k" and the line feed; a lone "*" at the end
        // does not close it.
        QTest::newRow("block comment") << u"k\n/* open *"_s << comment << u"Unterminated comment at position 2"_s << 2;
        QTest::newRow("block comment of three characters")
            << u"/*/"_s << comment << u"Unterminated comment at position 0"_s << 0;
    }

    void unterminated()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QFETCH(int, position);

        auto tokenizer = SimpleStringsFileTokenizer::tokenizerWithString(text);
        try {
            while (tokenizer.hasNextToken())
                tokenizer.nextToken();
            // Reached only if reading every token raised nothing.
            QFAIL("no exception");
        } catch (const Exception &exception) {
            QCOMPARE(exception.name(), name);
            QCOMPARE(exception.reason(), reason);
            QCOMPARE(exception.userInfo().value(SimpleStringsFileTokenizer::ErrorFilePositionKey).toInt(), position);
        }
    }
};

QTEST_GUILESS_MAIN(TestSimpleStringsFileTokenizer)
#include "tst_simplestringsfiletokenizer.moc"
