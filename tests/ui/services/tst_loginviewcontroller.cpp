/*
 * Tests the sign-in sheet on its own, with the authenticator replaced by a lambda so no network is
 * used. The data-driven case checks that the Login button needs both fields non-empty and an
 * authenticator set. Other cases check the heading built from the account name, and that a failure
 * message from the authenticator is swapped for a fixed text while the inputs lock during the
 * attempt. The last case checks that Cancel stays usable and emits signInCancelled while a request
 * is still outstanding.
 */
#include "ui/services/LoginViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestLoginViewController : public QObject
{
    Q_OBJECT
private slots:
    void loginFollowsTheFields_data();
    void loginFollowsTheFields();
    void headingNamesTheAccount();
    void failureShowsTheFixedTextOnly();
    void cancelWhileAskingStopsTheSignIn();
};

void TestLoginViewController::loginFollowsTheFields_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("hasAuthenticator");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("both empty") << ""
                                << "" << true << false;
    QTest::newRow("only e-mail") << "a@b.c"
                                 << "" << true << false;
    QTest::newRow("only password") << ""
                                   << "pw" << true << false;
    // Whitespace counts as text: a single space in each field enables the button, so the rule is
    // non-empty, not non-blank.
    QTest::newRow("a space is text") << " "
                                     << " " << true << true;
    QTest::newRow("both") << "a@b.c"
                          << "pw" << true << true;
    // Without an authenticator the button stays off even with both fields filled.
    QTest::newRow("no authenticator") << "a@b.c"
                                      << "pw" << false << false;
}

void TestLoginViewController::loginFollowsTheFields()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(bool, hasAuthenticator);
    QFETCH(bool, enabled);

    LoginViewController sheet;
    int calls = 0;
    if (hasAuthenticator)
        sheet.setAuthenticator(
            [&calls](const QString &, const QString &, const LoginViewController::Completion &) { ++calls; });
    QTest::keyClicks(sheet.emailField(), email);
    QTest::keyClicks(sheet.passwordField(), password);
    QCOMPARE(sheet.loginButton()->isEnabled(), enabled);
    // Called directly rather than by mouse, so rows with a disabled button still reach
    // loginClicked; the expected count depends only on hasAuthenticator, so the call goes through
    // even with empty fields.
    sheet.loginClicked();
    QCOMPARE(calls, hasAuthenticator ? 1 : 0);
}

void TestLoginViewController::headingNamesTheAccount()
{
    QWidget page;
    auto *sheet = new LoginViewController(&page);
    // Before setAccountName the sheet uses this generic name.
    QCOMPARE(sheet->accountName(), QString("Translation Provider"));
    sheet->setAccountName("Tethras");
    // The labels are read after presentAsSheet, once the name has been set.
    sheet->presentAsSheet();
    QCOMPARE(sheet->titleField()->text(), QString("Sign in to your Tethras Account"));
    QCOMPARE(
        sheet->descriptionField()->text(), QString("Enter the email and password you used to register with Tethras."));
    sheet->close();
}

void TestLoginViewController::failureShowsTheFixedTextOnly()
{
    LoginViewController sheet;
    // Holds the completion so the test can end the attempt later, leaving the sheet waiting in the
    // meantime.
    LoginViewController::Completion pending;
    QString typedEmail, typedPassword;
    sheet.setAuthenticator(
        [&](const QString &email, const QString &password, const LoginViewController::Completion &failed) {
            typedEmail = email;
            typedPassword = password;
            pending = failed;
        });
    // Shown so that the isVisible checks on the error label below can pass.
    sheet.show();
    QTest::keyClicks(sheet.emailField(), " ann@example.com");
    QTest::keyClicks(sheet.passwordField(), "p w");
    QTest::mouseClick(sheet.loginButton(), Qt::LeftButton);
    QCOMPARE(typedEmail, QString(" ann@example.com")); // untrimmed
    QCOMPARE(typedPassword, QString("p w"));
    // While the attempt is pending, both fields and Login are disabled but Cancel is not.
    for (QWidget *control : { static_cast<QWidget *>(sheet.emailField()), static_cast<QWidget *>(sheet.passwordField()),
             static_cast<QWidget *>(sheet.loginButton()) })
        QVERIFY(!control->isEnabled());
    QVERIFY(sheet.cancelButton()->isEnabled());

    // The raw message handed to the completion is not displayed; the label gets a fixed text
    // instead.
    pending("Response status code was unacceptable: 401.");
    QCOMPARE(sheet.errorField()->text(), QString("Incorrect Email/Password"));
    QVERIFY(sheet.errorField()->isVisible());
    QVERIFY(sheet.loginButton()->isEnabled() && sheet.cancelButton()->isEnabled());

    // The next attempt blanks the text but keeps the field where it is.
    QTest::mouseClick(sheet.loginButton(), Qt::LeftButton);
    QVERIFY(sheet.errorField()->text().isEmpty());
    QVERIFY(sheet.errorField()->isVisible());
}

// A server that never answers must not hold the sheet: Cancel stays and tells the presenter.
void TestLoginViewController::cancelWhileAskingStopsTheSignIn()
{
    LoginViewController sheet;
    // The completion is never called, as with a server that does not answer.
    sheet.setAuthenticator([](const QString &, const QString &, const LoginViewController::Completion &) {});
    QSignalSpy cancelled(&sheet, &LoginViewController::signInCancelled);
    sheet.show();
    QTest::keyClicks(sheet.emailField(), "ann@example.com");
    QTest::keyClicks(sheet.passwordField(), "pw");
    QTest::mouseClick(sheet.loginButton(), Qt::LeftButton);
    QVERIFY(sheet.cancelButton()->isEnabled());
    QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
    QCOMPARE(cancelled.size(), 1);
    // Cancel also hides the sheet.
    QVERIFY(!sheet.isVisible());
}

QTEST_MAIN(TestLoginViewController)
#include "tst_loginviewcontroller.moc"
