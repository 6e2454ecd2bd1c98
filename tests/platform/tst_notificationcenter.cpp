/*
 * Tests how NotificationCenter matches observations to posts, what a delivered Notification
 * carries, and how it behaves when handlers remove observers, add observers or post during a post.
 * Each observation is registered under an owner pointer, and removeObserver later finds it by that
 * owner alone or by owner and name. Every test builds its own center except the last, which checks
 * the shared default center.
 */
#include "platform/NotificationCenter.h"

#include <QtTest>

namespace {
// A plain type that is not a QObject, so the tests show that a pointer to any type can identify a
// sender.
struct Document
{
    int number = 0;
};

// Two names, so that rows can post a name other than the one being observed.
const QString Changed = QStringLiteral("XRCurrentFileChangedNotification");
const QString Finished = QStringLiteral("XRDerevireduvuZurevaDocumentLoadingFinishedNotification");
} // namespace

class TestNotificationCenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row registers one observation and makes one post. A null observed name or an observed
    // sender of -1 means any, so "any sender, none posted" expects a delivery, while "no sender
    // posted" does not.
    void deliversByNameAndSender_data()
    {
        QTest::addColumn<QString>("observedName");
        QTest::addColumn<int>("observedSender"); // index into the documents, -1 for any
        QTest::addColumn<QString>("postedName");
        QTest::addColumn<int>("postedSender");
        QTest::addColumn<bool>("delivered");

        QTest::newRow("same name and sender") << Finished << 0 << Finished << 0 << true;
        QTest::newRow("other sender") << Finished << 0 << Finished << 1 << false;
        // An observation of a particular sender is not reached by a post that has no sender.
        QTest::newRow("no sender posted") << Finished << 0 << Finished << -1 << false;
        QTest::newRow("other name") << Finished << 0 << Changed << 0 << false;
        QTest::newRow("any sender") << Finished << -1 << Finished << 1 << true;
        QTest::newRow("any sender, none posted") << Finished << -1 << Finished << -1 << true;
        // A null name matches any posted name, but the sender must still match, as the next row
        // shows.
        QTest::newRow("any name") << QString() << 1 << Changed << 1 << true;
        QTest::newRow("any name, other sender") << QString() << 1 << Changed << 0 << false;
    }

    void deliversByNameAndSender()
    {
        QFETCH(QString, observedName);
        QFETCH(int, observedSender);
        QFETCH(QString, postedName);
        QFETCH(int, postedSender);
        QFETCH(bool, delivered);

        Document documents[2];
        // Turns a row index into a sender pointer; -1 gives nullptr, which observes any sender or
        // posts without one.
        auto documentAt = [&](int index) { return index < 0 ? nullptr : &documents[index]; };
        NotificationCenter center;
        int calls = 0;
        center.addObserver(this, observedName, documentAt(observedSender), [&](const Notification &) { ++calls; });
        center.post(postedName, documentAt(postedSender));
        // Delivered rows expect exactly one call, so a duplicate delivery fails as well.
        QCOMPARE(calls, delivered ? 1 : 0);
    }

    // The sender pointer comes back wrapped in the object() QVariant, and the map passed to post
    // comes back through userInfo().
    void carriesObjectAndUserInfo()
    {
        NotificationCenter center;
        QObject document;
        std::optional<Notification> received;
        center.addObserver(this, Finished, &document, [&](const Notification &n) { received = n; });
        // The third argument is the user-info map; its value 3 is read back with toInt().
        center.post(Finished, &document, { { QStringLiteral("count"), 3 } });
        QVERIFY(received);
        QCOMPARE(received->object().value<QObject *>(), &document);
        QCOMPARE(received->userInfo().value(QStringLiteral("count")).toInt(), 3);

        // A payload that is not a pointer has no sender, so it only reaches observers of any object.
        const QVariantList selection { QStringLiteral("a"), QStringLiteral("b") };
        int anyObjectCalls = 0;
        // Observes Changed from any sender, so it receives a post whose object is a list.
        center.addObserver(this, Changed, nullptr, [&](const Notification &n) {
            ++anyObjectCalls;
            QCOMPARE(n.object().toList(), selection);
            QCOMPARE(n.sender(), nullptr);
        });
        // Tied to the document, so with a list payload it must never fire.
        center.addObserver(this, Changed, &document, [&](const Notification &) { QFAIL("wrong sender"); });
        // The list goes in as the object, so object() returns it and sender() is null.
        center.post(Changed, selection);
        QCOMPARE(anyObjectCalls, 1);
    }

    // The middle observer removes itself on the first post. The observers on either side must
    // still get both posts, so removal during dispatch must not skip the next observer.
    void observerRemovingItselfDuringPost()
    {
        NotificationCenter center;
        int first = 0;
        int second = 0;
        int selfRemoving = 0;
        int selfOwner = 0;
        center.addObserver(&first, Finished, nullptr, [&](const Notification &) { ++first; });
        center.addObserver(&selfOwner, Finished, nullptr, [&](const Notification &) {
            ++selfRemoving;
            // Removing by owner alone drops every observation of that owner.
            center.removeObserver(&selfOwner);
        });
        center.addObserver(&second, Finished, nullptr, [&](const Notification &) { ++second; });
        center.post(Finished);
        center.post(Finished);
        QCOMPARE(selfRemoving, 1);
        QCOMPARE(first, 2);
        QCOMPARE(second, 2);
    }

    // An observation removed by an earlier handler of the same post is not called for that post,
    // so later stays 0.
    void observerRemovingAnotherDuringPost()
    {
        NotificationCenter center;
        int later = 0;
        int laterOwner = 0;
        center.addObserver(this, Finished, nullptr, [&](const Notification &) { center.removeObserver(&laterOwner); });
        center.addObserver(&laterOwner, Finished, nullptr, [&](const Notification &) { ++later; });
        center.post(Finished);
        QCOMPARE(later, 0);
    }

    // An observation added during a post does not receive that post, but it does receive the next
    // one.
    void observerAddedDuringPostWaitsForTheNextOne()
    {
        NotificationCenter center;
        int added = 0;
        bool once = false;
        center.addObserver(this, Finished, nullptr, [&](const Notification &) {
            // std::exchange returns the old value, so only the first call adds an observation.
            if (std::exchange(once, true))
                return;
            center.addObserver(&added, Finished, nullptr, [&](const Notification &) { ++added; });
        });
        center.post(Finished);
        QCOMPARE(added, 0);
        center.post(Finished);
        QCOMPARE(added, 1);
    }

    // A post made inside a handler is delivered before the outer post returns, so "changed"
    // follows "finished". Both observations share the owner this but differ in name.
    void postingFromAHandler()
    {
        NotificationCenter center;
        QStringList order;
        center.addObserver(this, Finished, nullptr, [&](const Notification &) {
            order << QStringLiteral("finished");
            center.post(Changed);
        });
        center.addObserver(this, Changed, nullptr, [&](const Notification &) { order << QStringLiteral("changed"); });
        center.post(Finished);
        QCOMPARE(order, QStringList({ QStringLiteral("finished"), QStringLiteral("changed") }));
    }

    // Removing by owner and name drops only that pair. Another owner's observation of the same
    // name and sender still fires, and the owner's other names still fire until it is removed by
    // owner alone.
    void removingByNameKeepsOtherObservations()
    {
        NotificationCenter center;
        Document document;
        int finished = 0;
        int changed = 0;
        center.addObserver(this, Finished, &document, [&](const Notification &) { ++finished; });
        center.addObserver(this, Changed, nullptr, [&](const Notification &) { ++changed; });
        int other = 0;
        center.addObserver(&other, Finished, &document, [&](const Notification &) { ++other; });

        center.removeObserver(this, Finished);
        center.post(Finished, &document);
        center.post(Changed);
        QCOMPARE(finished, 0);
        QCOMPARE(changed, 1);
        QCOMPARE(other, 1);

        center.removeObserver(this);
        center.post(Changed);
        QCOMPARE(changed, 1);
    }

    void defaultCenterIsShared()
    {
        // Every call returns the same instance.
        QCOMPARE(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    }
};

QTEST_GUILESS_MAIN(TestNotificationCenter)
#include "tst_notificationcenter.moc"
