#include "model/NameIndex.h"

#include <QMap>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace {

struct Named
{
    QString text;
    int number;
    const QString &name() const { return text; }
};

// What the index must answer: each name's objects in filing order.
using Expected = QMap<QString, QList<Named *>>;

void compare(const NameIndex<Named> &index, const Expected &expected, const QStringList &names)
{
    qsizetype repeats = 0;
    for (const QString &name : names) {
        const QList<Named *> objects = expected.value(name);
        QCOMPARE(index.all(name), objects);
        QCOMPARE(index.sole(name), objects.size() == 1 ? objects.first() : nullptr);
        QCOMPARE(index.contains(name), !objects.isEmpty());
        // In the order opposite to filing, the last filed comes first.
        const QList<Named *> reversed(objects.crbegin(), objects.crend());
        QCOMPARE(index.firstIn(name, reversed), reversed.value(0));
        repeats += std::max<qsizetype>(objects.size() - 1, 0);
    }
    QCOMPARE(index.repeatCount(), repeats);
}

} // namespace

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
        std::vector<std::unique_ptr<Named>> objects;
        for (int number = 0; number < 10; ++number) {
            objects.push_back(std::make_unique<Named>(Named { QString(), number }));
        }
        NameIndex<Named> index;
        for (const QString &step : steps) {
            Named *object = objects[step.mid(2).toInt()].get();
            const QString name = step.mid(1, 1);
            if (step.startsWith(u'+')) {
                object->text = name;
                index.insert(name, object);
            } else {
                index.remove(name, object);
            }
        }
        QStringList actual;
        for (const QString &name : { QStringLiteral("a"), QStringLiteral("b") }) {
            QString numbers;
            for (const Named *object : index.all(name))
                numbers += QString::number(object->number);
            actual.append(name + u':' + numbers);
        }
        QCOMPARE(actual, expected);
    }

    // Many names filed and taken out at random, so that the table grows and its runs of
    // neighbouring slots close up behind every removal.
    void randomFilingAndRemoval()
    {
        QRandomGenerator random(36);
        QStringList names;
        for (int i = 0; i < 300; ++i)
            names.append(QStringLiteral("name %1").arg(i));
        std::vector<std::unique_ptr<Named>> objects;
        NameIndex<Named> index;
        Expected expected;
        for (int step = 0; step < 20000; ++step) {
            const QString &name = names[random.bounded(qsizetype(names.size()))];
            QList<Named *> &filed = expected[name];
            if (filed.isEmpty() || random.bounded(3) > 0) {
                objects.push_back(std::make_unique<Named>(Named { name, step }));
                index.insert(name, objects.back().get());
                filed.append(objects.back().get());
            } else {
                Named *object = filed.takeAt(random.bounded(filed.size()));
                QVERIFY(index.remove(name, object));
                QVERIFY(!index.remove(name, object));
            }
            if (step % 1000 == 0)
                compare(index, expected, names);
        }
        compare(index, expected, names);
    }
};

QTEST_GUILESS_MAIN(TestNameIndex)
#include "tst_nameindex.moc"
