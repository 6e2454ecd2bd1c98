#include "platform/CharacterSearch.h"

#include <QtTest>

// The search compares bytes: characters that hold the wanted byte in either half must
// not be taken for it.
class TestCharacterSearch : public QObject
{
    Q_OBJECT

private slots:
    void indexOfAscii_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("character");
        QTest::addColumn<int>("from");
        QTest::newRow("first") << QStringLiteral("a\"b\"") << QChar(u'"') << 0;
        QTest::newRow("after from") << QStringLiteral("a\"b\"") << QChar(u'"') << 2;
        QTest::newRow("at from") << QStringLiteral("a\"b\"") << QChar(u'"') << 3;
        QTest::newRow("none") << QStringLiteral("abc") << QChar(u'\\') << 0;
        QTest::newRow("none after from") << QStringLiteral("\\bc") << QChar(u'\\') << 1;
        QTest::newRow("from at the end") << QStringLiteral("ab\\") << QChar(u'\\') << 3;
        QTest::newRow("empty") << QString() << QChar(u'*') << 0;
        // U+5C00 holds 0x5c as its high byte, U+225C as its low byte, U+2222 both.
        QTest::newRow("high byte") << QStringLiteral("\u5c00x\\") << QChar(u'\\') << 0;
        QTest::newRow("low byte of another") << QStringLiteral("\u225cx\\") << QChar(u'\\') << 0;
        QTest::newRow("both bytes") << QStringLiteral("\u2222\u2222\"") << QChar(u'"') << 0;
        QTest::newRow("only in others") << QStringLiteral("\u5c00\u225c") << QChar(u'\\') << 0;
        QTest::newRow("beside a surrogate pair") << QStringLiteral("\U0001F600*/") << QChar(u'*') << 0;
    }
    void indexOfAscii()
    {
        QFETCH(QString, text);
        QFETCH(QChar, character);
        QFETCH(int, from);
        QCOMPARE(CharacterSearch::indexOfAscii(text, character.unicode(), from), text.indexOf(character, from));
    }
};

QTEST_GUILESS_MAIN(TestCharacterSearch)
#include "tst_charactersearch.moc"
