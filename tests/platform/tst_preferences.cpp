/*
 * Tests Preferences on top of UserDefaults: the values it reports before anything is stored, how
 * setters persist under the property names, and how a null string removes a value. Two tests
 * create a TestDefaults before using Preferences::sharedInstance(). The other points the standard
 * user defaults at a settings file in a temporary folder and resets them over the same file to
 * read the values back.
 */
#include "platform/Preferences.h"
#include "platform/UserDefaults.h"

#include "TestDefaults.h"

#include <QtTest>

class TestPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With nothing stored, the integer and boolean settings report their registered defaults, and
    // the strings with no default read as null.
    void exportSettingsStartFromTheRegisteredDefaults()
    {
        TestDefaults defaults;
        const Preferences &preferences = Preferences::sharedInstance();
        QCOMPARE(preferences.lastExportDestination(), 2);
        QCOMPARE(preferences.lastExportType(), 3);
        QVERIFY(preferences.lastIncludeSourceLanguage());
        QVERIFY(preferences.preferredProvider().isNull());
        QVERIFY(preferences.nativyEmail().isNull());
        QVERIFY(preferences.tethrasEmail().isNull());
    }

    // Each setter writes through to the settings file. A second reset over the same path must
    // still find the values, both from UserDefaults and from the Preferences instance obtained
    // before that reset.
    void valuesAreStoredUnderThePropertyNamesAndOutliveTheInstance()
    {
        QTemporaryDir dir;
        const QString settingsPath = dir.filePath(QStringLiteral("settings.ini"));
        UserDefaults::resetStandardUserDefaults(settingsPath);
        Preferences &preferences = Preferences::sharedInstance();
        preferences.setPreferredProvider(QStringLiteral("nativy"));
        preferences.setNativyEmail(QStringLiteral("ana@example.com"));
        // Stored as an empty but non-null string, to be told apart from a removed value later.
        preferences.setTethrasEmail(QStringLiteral(""));
        preferences.setLastExportDestination(1);
        preferences.setLastExportType(2);
        preferences.setLastIncludeSourceLanguage(false);

        // A new process: fresh defaults over the same settings file.
        UserDefaults::resetStandardUserDefaults(settingsPath);
        const UserDefaults &stored = UserDefaults::standardUserDefaults();
        // The keys in the settings are the property names themselves.
        QCOMPARE(stored.stringForKey(QStringLiteral("preferredProvider")), QStringLiteral("nativy"));
        QCOMPARE(stored.stringForKey(QStringLiteral("nativyEmail")), QStringLiteral("ana@example.com"));
        QCOMPARE(preferences.preferredProvider(), QStringLiteral("nativy"));
        QCOMPARE(preferences.nativyEmail(), QStringLiteral("ana@example.com"));
        // An empty address is still an address: only a removed one means signed out.
        QVERIFY(!preferences.tethrasEmail().isNull());
        QVERIFY(preferences.tethrasEmail().isEmpty());
        QCOMPARE(preferences.lastExportDestination(), 1);
        QCOMPARE(preferences.lastExportType(), 2);
        QVERIFY(!preferences.lastIncludeSourceLanguage());
        // Moves the standard defaults to another file before QTemporaryDir deletes its folder as
        // the test returns.
        UserDefaults::resetStandardUserDefaults(dir.filePath(QStringLiteral("after.ini")));
    }

    // Setting a null QString removes that one value, so its getter returns null again while other
    // keys keep theirs. The previous test shows that an empty string is kept instead.
    void aNullStringSignsOut()
    {
        TestDefaults defaults;
        Preferences &preferences = Preferences::sharedInstance();
        preferences.setTethrasEmail(QStringLiteral("ana@example.com"));
        preferences.setNativyEmail(QStringLiteral("bo@example.com"));
        preferences.setTethrasEmail(QString());
        QVERIFY(preferences.tethrasEmail().isNull());
        QCOMPARE(preferences.nativyEmail(), QStringLiteral("bo@example.com"));
        preferences.setPreferredProvider(QStringLiteral("tethras"));
        preferences.setPreferredProvider(QString());
        QVERIFY(preferences.preferredProvider().isNull());
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
