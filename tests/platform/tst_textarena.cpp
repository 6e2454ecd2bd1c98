#include "platform/TextArena.h"

#include <QtTest>

#include <memory>

// Texts copied into an arena must behave as any other QString: equal to what was
// copied, terminated, independent of the texts beside them, and alive after the arena.
class TestTextArena : public QObject
{
    Q_OBJECT

private slots:
    void copiesAreEqualAndTerminated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QString(QLatin1String(""));
        QTest::newRow("word") << QStringLiteral("Hello");
        QTest::newRow("beyond Latin-1") << QStringLiteral("漢字 éü \U0001F600");
        QTest::newRow("longer than a packed text") << QString(5000, u'x');
        QTest::newRow("as long as a block") << QString(32 * 1024, u'y');
    }
    void copiesAreEqualAndTerminated()
    {
        QFETCH(QString, text);
        TextArena arena;
        // Beside other texts, so that a copy that ran into its neighbour would show.
        const QString before = arena.copy(u"before");
        const QString copy = arena.copy(text);
        const QString after = arena.copy(u"after");
        QCOMPARE(copy, text);
        QCOMPARE(copy.isNull(), text.isNull());
        QCOMPARE(copy.isEmpty(), text.isEmpty());
        if (!copy.isNull())
            QCOMPARE(copy.utf16()[copy.size()], u'\0');
        QCOMPARE(before, u"before");
        QCOMPARE(after, u"after");
    }

    // Thousands of texts fill several blocks; each stays what it was.
    void manyTextsStayApart()
    {
        TextArena arena;
        QStringList copies;
        for (int i = 0; i < 20000; ++i)
            copies.append(arena.copy(QStringLiteral("text number %1").arg(i)));
        for (int i = 0; i < copies.size(); ++i)
            QCOMPARE(copies[i], QStringLiteral("text number %1").arg(i));
    }

    // A changed copy, also one whose arena and neighbours are gone, leaves the others alone.
    void changesStayWithTheirText()
    {
        auto arena = std::make_unique<TextArena>();
        QString first = arena->copy(u"first");
        QString second = arena->copy(u"second");
        QString third = arena->copy(u"third");
        first.append(u" changed");
        second[0] = u'S';
        QCOMPARE(first, u"first changed");
        QCOMPARE(second, u"Second");
        QCOMPARE(third, u"third");

        arena.reset();
        first.clear();
        second.clear();
        // The last text of its block: growing it may use the block's room, and must
        // still give the right text.
        third.append(QString(100, u'!'));
        third.prepend(u">");
        QCOMPARE(third, QStringLiteral(">third") + QString(100, u'!'));
    }
};

QTEST_GUILESS_MAIN(TestTextArena)
#include "tst_textarena.moc"
