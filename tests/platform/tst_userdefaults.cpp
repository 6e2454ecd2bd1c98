/*
 * Tests check the application defaults that UserDefaults::standardUserDefaults registers, and how
 * stored values shadow them. Each slot first creates a TestDefaults object, which can also be
 * given values to store, as the last slot does. registersTheApplicationDefaults is data-driven:
 * each row names a key and its expected value, and the QVariant's type decides which typed getter
 * is asked. The other two slots cover the computed ibtool path and the precedence of stored over
 * registered values.
 */
#include "platform/UserDefaults.h"

#include "TestDefaults.h"

#include <QtTest>

class TestUserDefaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registersTheApplicationDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("enableXIBSupport") << QStringLiteral("enableXIBSupport") << QVariant(true);
        QTest::newRow("suppressIBToolCheck") << QStringLiteral("suppressIBToolCheck") << QVariant(false);
        QTest::newRow("showWelcomeScreen") << QStringLiteral("showWelcomeScreen") << QVariant(true);
        QTest::newRow("defaultImportLanguage") << QStringLiteral("defaultImportLanguage") << QVariant("en");
        QTest::newRow("warnMissingTranslations") << QStringLiteral("warnMissingTranslations") << QVariant(true);
        QTest::newRow("warnMissingTranslationsInPrimaryLanguage")
            << QStringLiteral("warnMissingTranslationsInPrimaryLanguage") << QVariant(false);
        QTest::newRow("convertUnicodeCharacters") << QStringLiteral("convertUnicodeCharacters") << QVariant(true);
        // qint64 makes the QVariant a LongLong, so this row is routed to integerForKey rather than
        // the string getter.
        QTest::newRow("tokenSortOrder") << QStringLiteral("tokenSortOrder") << QVariant(qint64(1));
        QTest::newRow("localizationMacro") << QStringLiteral("localizationMacro") << QVariant("NSLocalizedString");
        // Each ignore-list entry is a map with a single path key holding a glob pattern.
        const auto ignore = [](const char *pattern) { return QVariantMap { { QStringLiteral("path"), pattern } }; };
        QTest::newRow("globalIgnoreList") << QStringLiteral("globalIgnoreList")
                                          << QVariant(QVariantList { ignore("*/build/*"), ignore("*/DerivedData/*"),
                                                 ignore("*/Pods/*"), ignore("*/.git/*") });
    }

    void registersTheApplicationDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        TestDefaults defaults;
        const UserDefaults &userDefaults = UserDefaults::standardUserDefaults();
        // The key must be registered, not merely readable; the failure message names the missing
        // key.
        QVERIFY2(userDefaults.registeredDefaults().contains(key), qPrintable(key));
        // The expected value's type picks the getter; anything not listed falls to default and is
        // compared as a string, so a default of a new type needs its own case.
        switch (expected.typeId()) {
        case QMetaType::Bool:
            QCOMPARE(userDefaults.boolForKey(key), expected.toBool());
            break;
        case QMetaType::LongLong:
            QCOMPARE(userDefaults.integerForKey(key), expected.toLongLong());
            break;
        case QMetaType::QVariantList:
            // The lists are compared whole, so the order of the patterns matters as well as their
            // content.
            QCOMPARE(userDefaults.objectForKey(key).toList(), expected.toList());
            break;
        default:
            QCOMPARE(userDefaults.stringForKey(key), expected.toString());
        }
    }

    void ibtoolPathPointsBesideTheApplication()
    {
        TestDefaults defaults;
        const QString path = UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("ibtoolPath"));
        // Test executables live in tests/, the application's tools in bin/ beside it.
        const QString applicationDir = QCoreApplication::applicationDirPath();
        // When an executable ibtool was built in bin/, its cleaned absolute path is expected;
        // otherwise the expected path is ibtool in the test's own directory.
        const QFileInfo built(applicationDir + QStringLiteral("/../bin/ibtool"));
        const QString expected = built.isExecutable() ? QDir::cleanPath(built.absoluteFilePath())
                                                      : applicationDir + QStringLiteral("/ibtool");
        QCOMPARE(path, expected);
    }

    void storedValuesOverrideTheRegisteredOnes()
    {
        // Stored values for two keys: a fixed string in place of the computed ibtoolPath, and
        // false in place of the registered true.
        TestDefaults defaults({ { QStringLiteral("ibtoolPath"), QStringLiteral("/usr/bin/ibtool") },
            { QStringLiteral("enableXIBSupport"), false } });
        auto &userDefaults = UserDefaults::standardUserDefaults();
        QCOMPARE(userDefaults.stringForKey(QStringLiteral("ibtoolPath")), QStringLiteral("/usr/bin/ibtool"));
        QVERIFY(!userDefaults.boolForKey(QStringLiteral("enableXIBSupport")));
        // Removing the stored value makes the registered true visible again, showing that it was
        // only shadowed.
        userDefaults.removeObjectForKey(QStringLiteral("enableXIBSupport"));
        QVERIFY(userDefaults.boolForKey(QStringLiteral("enableXIBSupport")));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which applicationDirPath needs.
QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
