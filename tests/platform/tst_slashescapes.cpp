#include "platform/SlashEscapes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestSlashEscapes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacing_data()
    {
        QTest::addColumn<QString>("escaped");
        QTest::addColumn<bool>("decodeUnicode");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no backslash") << u"plain text"_s << true << u"plain text"_s;
        QTest::newRow("simple escapes") << uR"(\\ \" \' \n \t \r \a \b \f \v)"_s << false
                                        << u"\\ \" ' \n \t \r \a \b \f \v"_s;
        // Octal takes at most three digits: \12 is 10, a line feed, and \101 is 65, an A. In \1014
        // the fourth digit stays as the text 4, and \0 gives the NUL that QChar(0) puts in front.
        QTest::newRow("octal, one to three digits") << uR"(\0|\12|\101|\1014)"_s << false << QChar(0) + u"|\n|A|A4"_s;
        // 8 and 9 are no octal digits, so they fall under the unknown-escape rule and only lose
        // their backslash.
        QTest::newRow("not octal") << uR"(\8\9)"_s << false << u"89"_s;
        QTest::newRow("unknown escape drops its backslash") << uR"(\q\%)"_s << false << u"q%"_s;
        QTest::newRow("trailing backslash stays") << uR"(ab\)"_s << false << uR"(ab\)"_s;
        // A sequence reads at most four hex digits, after U in either case: \U41 becomes A, while
        // \U00411 reads 0041 and leaves the trailing 1 as text.
        QTest::newRow("unicode decoded") << uR"(\U00e9\u00E9\U41\U00411)"_s << true << u"ééAA1"_s;
        QTest::newRow("unicode kept") << uR"(\U00e9\u0041)"_s << false << uR"(\U00e9\u0041)"_s;
        QTest::newRow("U without hex is unknown") << uR"(\Uxy)"_s << true << u"Uxy"_s;
        // The escaped backslash is resolved first, so the U after it starts no sequence in either
        // mode.
        QTest::newRow("escaped backslash before U, decoding") << uR"(\\U0041)"_s << true << uR"(\U0041)"_s;
        QTest::newRow("escaped backslash before U, kept") << uR"(\\U0041)"_s << false << uR"(\U0041)"_s;
        QTest::newRow("surrogate pair") << uR"(\UD83D\UDE00!)"_s << true << u"😀!"_s;
        // Surrogate sequences combine only as a high then low pair. A half on its own stays as
        // written, and a high half before another sequence stays text while that sequence is still
        // decoded.
        QTest::newRow("lone high surrogate stays text") << uR"(\UD83Dx)"_s << true << uR"(\UD83Dx)"_s;
        QTest::newRow("lone low surrogate stays text") << uR"(\UDE00)"_s << true << uR"(\UDE00)"_s;
        QTest::newRow("high surrogate then other sequence") << uR"(\UD83D\U0041)"_s << true << uR"(\UD83DA)"_s;
    }

    void replacing()
    {
        QFETCH(QString, escaped);
        QFETCH(bool, decodeUnicode);
        QFETCH(QString, expected);
        const QString resolved = SlashEscapes::stringByReplacingSlashEscapes(escaped, decodeUnicode);
        QCOMPARE(resolved, expected);
        // A text the store keeps carries no room to grow.
        QVERIFY(resolved.capacity() <= escaped.size());

        // Into a reader's buffer: one with room left from a longer text, and one that
        // shares its characters with a text that must stay as it is.
        QString reused(escaped.size() + 64, u'x');
        // The buffer starts 64 characters longer than the input, so any leftover characters from
        // it would fail the comparison.
        SlashEscapes::replaceSlashEscapes(escaped, decodeUnicode, reused);
        QCOMPARE(reused, expected);
        const QString kept = QStringLiteral("kept");
        QString sharing = kept;
        // sharing holds the same characters as kept before the call, so writing into it must leave
        // kept unchanged.
        SlashEscapes::replaceSlashEscapes(escaped, decodeUnicode, sharing);
        QCOMPARE(sharing, expected);
        QCOMPARE(kept, QStringLiteral("kept"));
    }

    void decodingUnicodeOnlyLeavesOtherEscapes()
    {
        QCOMPARE(SlashEscapes::stringByDecodingUnicodeSequences(uR"(\U00e9\n\"\UD83D\UDE00)"_s), uR"(é\n\"😀)"_s);
        // An escaped backslash is stepped over as a pair, so it starts no sequence.
        QCOMPARE(SlashEscapes::stringByDecodingUnicodeSequences(uR"(\\U0041)"_s), uR"(\\U0041)"_s);
    }

    void adding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unicodeDecoded");
        QTest::addColumn<QString>("expected");

        QTest::newRow("tab and quote") << u"a\t\"b\""_s << true << uR"(a\t\"b\")"_s;
        QTest::newRow("control table") << u"\a\b\n\v\f\r"_s << true << uR"(\a\b\n\v\f\r)"_s;
        QTest::newRow("backslash") << uR"(C:\dir)"_s << true << uR"(C:\\dir)"_s;
        QTest::newRow("apostrophe and others unchanged") << u"it's 😀 \x01"_s << true << u"it's 😀 \x01"_s;
        // When the reader will decode, a literal \U0041 gets its backslash doubled so it is not
        // read back as A. When it will not, the sequence stays as it is, yet \n still gets a
        // doubled backslash.
        QTest::newRow("U sequence escaped when decoded") << uR"(\U0041)"_s << true << uR"(\\U0041)"_s;
        QTest::newRow("U sequence kept when not decoded") << uR"(\U0041\n)"_s << false << uR"(\U0041\\n)"_s;
        QTest::newRow("backslash U without hex escaped") << uR"(\Ux)"_s << false << uR"(\\Ux)"_s;
    }

    void adding()
    {
        QFETCH(QString, text);
        QFETCH(bool, unicodeDecoded);
        QFETCH(QString, expected);
        QCOMPARE(SlashEscapes::stringByAddingSlashEscapesForStringsFile(text, unicodeDecoded), expected);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("empty") << QString();
        QTest::newRow("backslash") << uR"(a\b\\c\)"_s;
        QTest::newRow("quote") << u"say \"hi\""_s;
        QTest::newRow("line breaks") << u"one\ntwo\r\nthree\rfour\u2028five"_s;
        QTest::newRow("tab") << u"a\tb"_s;
        QTest::newRow("control characters") << QChar(0) + u"\x01\a\b\v\f\x1b"_s;
        QTest::newRow("U sequence as text") << uR"(\U0041 \u00e9 \UD83D)"_s;
        QTest::newRow("escaped backslash before U") << uR"(\\U0041)"_s;
        QTest::newRow("backslash U without hex") << uR"(\U \Uxyz)"_s;
        QTest::newRow("escape look-alikes") << uR"(\n \t \101 \q \")"_s;
        QTest::newRow("emoji") << u"😀 👍🏽"_s;
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        // Both flags are tried, since the U-sequence rows need different escaping in each mode to
        // come back unchanged.
        for (const bool unicode : { true, false }) {
            const QString written = SlashEscapes::stringByAddingSlashEscapesForStringsFile(text, unicode);
            QCOMPARE(SlashEscapes::stringByReplacingSlashEscapes(written, unicode), text);
        }
    }
};

QTEST_GUILESS_MAIN(TestSlashEscapes)
#include "tst_slashescapes.moc"
