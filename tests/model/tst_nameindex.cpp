#include "model/NameIndex.h"

#include <QtTest>

// Objects filed and taken out in any order: the index answers as a list of all of them.
class TestNameIndex : public QObject
{
    Q_OBJECT

private slots:
    void answersAsAList_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // Steps: "+k1" files object 1 under k, "-k1" takes it out. Expected: each name's
        // objects in filing order, or "k:" for none.
        QTest::newRow("one each") << QStringList({ "+a1", "+b2" }) << QStringList({ "a:1", "b:2" });
        QTest::newRow("shared") << QStringList({ "+a1", "+a2", "+a3", "+b4" }) << QStringList({ "a:123", "b:4" });
        QTest::newRow("first out") << QStringList({ "+a1", "+a2", "+a3", "-a1" }) << QStringList({ "a:23", "b:" });
        QTest::newRow("middle out") << QStringList({ "+a1", "+a2", "+a3", "-a2" }) << QStringList({ "a:13", "b:" });
        QTest::newRow("newest first") << QStringList({ "+a1", "+a2", "+a3", "-a3", "-a2", "-a1" })
                                      << QStringList({ "a:", "b:" });
        QTest::newRow("not filed") << QStringList({ "+a1", "+a2", "-a5", "-b1" }) << QStringList({ "a:12", "b:" });
        QTest::newRow("filed again") << QStringList({ "+a1", "+a2", "-a1", "+a1" }) << QStringList({ "a:21", "b:" });
    }
    void answersAsAList()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        int objects[10] = {};
        NameIndex<int> index;
        qsizetype filed = 0;
        for (const QString &step : steps) {
            const QString name = step.mid(1, 1);
            int *object = &objects[step.mid(2).toInt()];
            if (step.startsWith(u'+')) {
                index.insert(name, object);
                ++filed;
            } else if (index.remove(name, object)) {
                --filed;
            }
        }
        QStringList actual;
        qsizetype listed = 0;
        for (const QString &name : { QStringLiteral("a"), QStringLiteral("b") }) {
            const QList<int *> all = index.all(name);
            QString numbers;
            for (const int *object : all)
                numbers += QString::number(object - objects);
            actual.append(name + u':' + numbers);
            listed += all.size();
            QCOMPARE(index.sole(name), all.size() == 1 ? all.first() : nullptr);
            QCOMPARE(index.contains(name), !all.isEmpty());
        }
        QCOMPARE(actual, expected);
        QCOMPARE(listed, filed);
        QCOMPARE(index.repeatCount(), listed - index.nameCount());
    }
};

QTEST_GUILESS_MAIN(TestNameIndex)
#include "tst_nameindex.moc"
