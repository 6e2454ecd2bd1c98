/*
 * Checks ByteSearch::find against std::string_view::find, which serves as the reference, from
 * every start offset. Hand-made rows place matches, near misses and long terms around sixteen-byte
 * blocks. A seeded random round then tries many short two-letter texts and terms. Each comparison
 * includes the result when nothing is found.
 */
#include "platform/ByteSearch.h"

#include <QtTest>

#include <random>
#include <string>

class ByteSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void findsWhatStringViewFinds_data();
    void findsWhatStringViewFinds();
    void findsWhatStringViewFindsInTextsOfFewBytes();
};

void ByteSearchTest::findsWhatStringViewFinds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("term");
    // Sixteen filler bytes, so matches can be placed at the start, end or across the edge of such
    // a block.
    const QByteArray block(16, 'a');
    QTest::newRow("one byte") << block + "xa" << QByteArray("x");
    QTest::newRow("at the start") << "abc" + block + block << QByteArray("abc");
    QTest::newRow("at the very end") << block + block + "abc" << QByteArray("abc");
    // Fourteen 'a's put "xyz" at 14..16, so the term "axyz" matches at 13..16 and crosses the
    // sixteen-byte edge.
    QTest::newRow("across sixteen bytes") << QByteArray(14, 'a') + "xyz" + block << QByteArray("axyz");
    // "xqz" at 16 shares the first and last bytes of the term, so a check of the ends alone would
    // report it. The real match is at 35.
    QTest::newRow("first and last bytes without the middle") << block + "xqz" + block + "xyz" << QByteArray("xyz");
    QTest::newRow("longer than sixteen bytes")
        << block + block + "0123456789abcdefghij" + block << QByteArray("0123456789abcdefghij");
    QTest::newRow("text shorter than sixteen bytes") << QByteArray("short text") << QByteArray("text");
    QTest::newRow("term longer than the text") << QByteArray("abc") << QByteArray("abcd");
    QTest::newRow("not there") << block + block << QByteArray("ab");
    QTest::newRow("bytes above 127") << block + "\xD0\xBD\xD0\xB0\xFF" + block << QByteArray("\xB0\xFF");
}

void ByteSearchTest::findsWhatStringViewFinds()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, term);
    const std::string_view bytes(text.constData(), size_t(text.size()));
    const std::string_view searched(term.constData(), size_t(term.size()));
    // The start runs to one past size(), where string_view::find returns npos, so a start beyond
    // the text is covered too.
    for (size_t from = 0; from <= bytes.size() + 1; ++from)
        QCOMPARE(ByteSearch::find(bytes, from, searched), bytes.find(searched, from));
}

// Texts of two letters hold every kind of near miss in every place.
void ByteSearchTest::findsWhatStringViewFindsInTextsOfFewBytes()
{
    // A fixed seed makes every run try the same texts and terms.
    std::mt19937 random(36);
    const auto randomBytes = [&](size_t size) {
        std::string bytes(size, 'a');
        for (char &byte : bytes)
            byte = random() % 2 ? 'a' : 'b';
        return bytes;
    };
    for (int round = 0; round < 200; ++round) {
        // Texts of 0 to 79 bytes and terms of 1 to 6 bytes. With only 'a' and 'b', partial matches
        // and overlaps are frequent.
        const std::string text = randomBytes(random() % 80);
        const std::string term = randomBytes(1 + random() % 6);
        for (size_t from = 0; from <= text.size(); ++from)
            QCOMPARE(ByteSearch::find(text, from, term), std::string_view(text).find(term, from));
    }
}

QTEST_GUILESS_MAIN(ByteSearchTest)
#include "tst_bytesearch.moc"
