/*
 * Tests the Preferences window against a private settings store. Clearing the tool path brings
 * back the registered path and re-runs the check. Closing with XIB support on and a tool that does
 * not run asks first, and the answer decides whether the window closes and whether support stays
 * on. Settings are created before the delegate, and the window is built from that delegate and the
 * same presenter.
 */
#include "TestDefaults.h"

#include "ScriptedAlertPresenter.h"
#include "platform/UserDefaults.h"
#include "ui/application/DerevireduvuZurevaAppDelegate.h"
#include "ui/application/IBToolCheckAlert.h"
#include "ui/application/PreferencesWindowController.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

class PreferencesWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyPathRestoresTheBuiltTool_data();
    void emptyPathRestoresTheBuiltTool();
    void closingWithABrokenToolAsks_data();
    void closingWithABrokenToolAsks();
};

// An empty field and a field of only blanks both count as no path.
void PreferencesWindowTest::emptyPathRestoresTheBuiltTool_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("  \t ");
}

void PreferencesWindowTest::emptyPathRestoresTheBuiltTool()
{
    QFETCH(QString, typed);
    TestDefaults defaults({ { "ibtoolPath", "/nonexistent/ibtool" } });
    // The value registered by the application, not the user value set just above, is what an empty
    // field must restore.
    const QString builtTool = UserDefaults::standardUserDefaults().registeredDefaults().value("ibtoolPath").toString();
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    // Starts from the state of a failed check, so only the reset can make xib allowed again.
    delegate.updateAllowedFileTypesWithIBToolWorking(false);
    PreferencesWindowController preferences(delegate, presenter);

    preferences.ibtoolPathTextField()->setText(typed);
    // The end-of-editing handler is called directly instead of moving focus away from the field.
    preferences.controlTextDidEndEditing();
    QCOMPARE(UserDefaults::standardUserDefaults().stringForKey("ibtoolPath"), builtTool);
    QCOMPARE(preferences.ibtoolPathTextField()->text(), builtTool);
    // The restored tool must pass the check and bring xib back into the allowed types.
    QVERIFY(preferences.ibtoolStatusWorking());
    QVERIFY(delegate.allowedFileTypes().contains("xib"));
}

// Continue lets the window close and turns support off. Configure keeps the window open with
// support on.
void PreferencesWindowTest::closingWithABrokenToolAsks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("xibSupportAfter");
    QTest::newRow("continue without IB support")
        << int(IBToolCheckAlert::Answer::ContinueWithoutIBSupport) << true << false;
    QTest::newRow("configure IB") << int(IBToolCheckAlert::Answer::ConfigureIB) << false << true;
}

void PreferencesWindowTest::closingWithABrokenToolAsks()
{
    QFETCH(int, button);
    QFETCH(bool, closes);
    QFETCH(bool, xibSupportAfter);
    TestDefaults defaults({ { "enableXIBSupport", true } });
    ScriptedAlertPresenter presenter;
    // One scripted answer for the single alert expected on the first close.
    presenter.enqueueResponse({ button, false });
    DerevireduvuZurevaAppDelegate delegate(presenter);
    PreferencesWindowController preferences(delegate, presenter);
    preferences.show();
    // The path is only typed, never committed through controlTextDidEndEditing, yet closing must
    // still catch the broken tool.
    preferences.ibtoolPathTextField()->setText("/nonexistent/ibtool");

    QCOMPARE(preferences.close(), closes);
    QCOMPARE(presenter.shownAlerts().size(), 1);
    // The alert on close has no suppression box.
    QVERIFY(presenter.shownAlerts().constFirst().suppressionButtonTitle.isEmpty());
    QCOMPARE(UserDefaults::standardUserDefaults().boolForKey("enableXIBSupport"), xibSupportAfter);
    // The checkbox must match the saved setting after the answer.
    QCOMPARE(preferences.xibSupportCheckBox()->isChecked(), xibSupportAfter);
    // Support off: the window closes without asking.
    UserDefaults::standardUserDefaults().setObject(false, "enableXIBSupport");
    QVERIFY(preferences.close());
    // Still one alert, so the second close asked nothing.
    QCOMPARE(presenter.shownAlerts().size(), 1);
}

QTEST_MAIN(PreferencesWindowTest)
#include "tst_preferenceswindow.moc"
