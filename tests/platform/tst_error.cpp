/*
 * Checks three small behaviours. An Error without a description falls back to text naming its
 * domain and code. Error::set fills a target only when given one. UserDefaults return a stored
 * value in place of a registered one, and the registered one again once the stored value is
 * removed.
 */
#include "platform/Error.h"
#include "platform/UserDefaults.h"

#include "TestDefaults.h"

#include <QtTest>

class TestError : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void descriptionFallsBackToDomainAndCode()
    {
        // No LocalizedDescriptionKey is given, so the description must contain the domain and the
        // code.
        const Error plain(QStringLiteral("XRStringsFileWriter"), 2);
        QVERIFY(plain.localizedDescription().contains(QStringLiteral("XRStringsFileWriter")));
        QVERIFY(plain.localizedDescription().contains(QStringLiteral("2")));

        const Error described(QStringLiteral("D"), 1, { { Error::LocalizedDescriptionKey, QStringLiteral("Broken") } });
        QCOMPARE(described.localizedDescription(), QStringLiteral("Broken"));
    }

    void setFillsOnlyWhenAsked()
    {
        // Both calls return false. The test then checks that only the second, which has a target,
        // leaves the code in it.
        QVERIFY(!Error::set(nullptr, Error(QStringLiteral("D"), 1)));
        Error target;
        QVERIFY(target.isNull());
        QVERIFY(!Error::set(&target, Error(QStringLiteral("D"), 7)));
        QCOMPARE(target.code(), 7);
    }

    void userDefaultsPreferStoredOverRegistered()
    {
        TestDefaults defaults;
        auto &userDefaults = UserDefaults::standardUserDefaults();
        userDefaults.registerDefaults(
            { { QStringLiteral("flag"), true }, { QStringLiteral("name"), QStringLiteral("en") } });
        QVERIFY(userDefaults.boolForKey(QStringLiteral("flag")));
        userDefaults.setObject(false, QStringLiteral("flag"));
        QVERIFY(!userDefaults.boolForKey(QStringLiteral("flag")));
        // With the stored false removed, the registered true shows through again.
        userDefaults.removeObjectForKey(QStringLiteral("flag"));
        QVERIFY(userDefaults.boolForKey(QStringLiteral("flag")));
        QCOMPARE(userDefaults.stringForKey(QStringLiteral("name")), QStringLiteral("en"));
    }
};

QTEST_GUILESS_MAIN(TestError)
#include "tst_error.moc"
