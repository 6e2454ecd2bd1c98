/*
 * Drives the Tethras and Nativy pages against the fixture's fake server through sign-in on the
 * login sheet, upload of an order, and sign-out. Along the way it checks keychain and settings
 * side effects, error alerts and cancellation. The helpers flatten the visible state of a page
 * into one string so each step is checked with a single compare, and signIn opens the sheet, types
 * into it and waits for signInFinished. Preferences is shared across tests, so tests that set an
 * e-mail there clear it at the end. Several tests also check the report each finished order sends
 * to the orders address, including when the wizard closes before the service answers.
 */
#include "ServiceFixture.h"
#include "platform/Preferences.h"
#include "ui/services/LoginViewController.h"
#include "ui/services/NativyViewController.h"
#include "ui/services/TethrasViewController.h"
#include "ui/widgets/WizardViewController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The state a user sees: e-mail text, login title, register shown, upload enabled,
// option enabled, order text, open enabled.
QString controls(TranslationServicePage &page, QWidget *option)
{
    // Seven fields joined by " | " in the order listed above, with "-" for a hidden register
    // button or a disabled control; a signed-out page reads "Not Signed In | Login | register | -
    // | - | N/A | -".
    return QStringList { page.emailTextField()->text(), page.loginButton()->text(),
        page.registerButton()->isVisibleTo(&page) ? "register" : "-",
        page.uploadTokensButton()->isEnabled() ? page.uploadTokensButton()->text().toLower() : "-",
        option->isEnabled() ? "option" : "-", page.orderIdTextField()->text(),
        page.openSiteButton()->isEnabled() ? "open" : "-" }
        .join(" | ");
}

void signIn(TranslationServicePage &page, const QString &email, const QString &password)
{
    // On a signed-out page this opens the sheet as a child of the page, which findChild then picks
    // up.
    page.loginClicked();
    auto *sheet = page.findChild<LoginViewController *>();
    QVERIFY(sheet);
    QTest::keyClicks(sheet->emailField(), email);
    QTest::keyClicks(sheet->passwordField(), password);
    // The spy exists before the click so a fast reply cannot be missed.
    QSignalSpy finished(&page, &TranslationServicePage::signInFinished);
    sheet->loginClicked();
    // QVERIFY here only returns from this helper, so the caller carries on after a failure.
    QVERIFY(finished.wait(5000));
}

// Signed in as the keychain and the settings hold it after a sign-in.
void signInAsAnn(ServiceFixture &fixture, TethrasViewController &page)
{
    // Writes the same e-mail and keychain entry that a sign-in stores, then configureUI rereads
    // them, so no network sign-in is needed.
    Preferences::sharedInstance().setTethrasEmail("ann@example.com");
    fixture.keys.updateData({ { "email", "ann@example.com" }, { "password", "pw" } }, "Tethras");
    page.configureUI();
}

void closeAlerts(QWidget &page)
{
    for (QMessageBox *alert : page.findChildren<QMessageBox *>())
        alert->close();
}

QString alertText(QWidget &page)
{
    const auto alerts = page.findChildren<QMessageBox *>();
    // An empty string when no alert is up; only the first alert's text is read.
    return alerts.isEmpty() ? QString() : alerts.first()->text();
}

} // namespace

class TestTranslationServicePages : public QObject
{
    Q_OBJECT
private slots:
    void tethrasSignInAndOrder();
    void tethrasUploadFailureShowsTheError();
    void keychainFailureLeavesThePageSignedOut();
    void nativyOrderCarriesCorrectionAndSignOutClearsIt_data();
    void nativyOrderCarriesCorrectionAndSignOutClearsIt();
    void orderOfAClosedWizardIsReported_data();
    void orderOfAClosedWizardIsReported();
    void uploadAndSignInCanBeCancelled();
};

void TestTranslationServicePages::tethrasSignInAndOrder()
{
    ServiceFixture fixture;
    QWidget window; // outlives the wizard, which becomes its child
    WizardViewController wizard;
    auto *page = new TethrasViewController;
    // The missing count 1234 appears in the missing-token field and later as m in the order
    // report.
    page->setTokenStats({ 1234, 0 });
    page->setXliffContent("<xliff/>");
    wizard.setPages({ page });
    wizard.beginSheetModalForWindow(&window);

    QCOMPARE(
        controls(*page, page->platformPopUpButton()), QString("Not Signed In | Login | register | - | - | N/A | -"));
    QCOMPARE(page->missingTokenCountTextField()->text(), QString("1234"));
    QCOMPARE(page->translatedTokenCountTextField()->text(), QString("0"));
    QCOMPARE(wizard.finalButtonTitle(), QString("Close"));
    QVERIFY(!wizard.finalButtonEnabled());
    QCOMPARE(page->platformPopUpButton()->currentText(), QString("iPhone/iPad"));

    signIn(*page, "ann@example.com", "pw");
    // After success the sheet may be gone or just hidden; either is accepted.
    QTRY_VERIFY(!page->findChild<LoginViewController *>() || !page->findChild<LoginViewController *>()->isVisible());
    QCOMPARE(Preferences::sharedInstance().tethrasEmail(), QString("ann@example.com"));
    // The password goes only to the keychain under the account Tethras, and the e-mail also goes
    // to Preferences.
    QCOMPARE(fixture.keys.loadDataForUserAccount("Tethras"),
        std::optional<QVariantMap>({ { "email", "ann@example.com" }, { "password", "pw" } }));
    QCOMPARE(controls(*page, page->platformPopUpButton()),
        QString("ann@example.com | Logout | - | upload | option | N/A | -"));

    QSignalSpy uploaded(page, &TranslationServicePage::uploadFinished);
    page->uploadClicked();
    // While uploading, the upload button becomes cancel and the platform option is locked, but
    // Login stays enabled.
    QCOMPARE(
        controls(*page, page->platformPopUpButton()), QString("ann@example.com | Logout | - | cancel | - | N/A | -"));
    QVERIFY(page->loginButton()->isEnabled());
    QVERIFY(uploaded.wait(5000));
    QCOMPARE(controls(*page, page->platformPopUpButton()),
        QString("ann@example.com | Logout | - | upload | option | 77 | open"));
    QVERIFY(wizard.finalButtonEnabled());
    // The platform chosen in the pop-up goes into the order body.
    QVERIFY(fixture.requestsTo("/tethras/api/add_project").first().body.contains("iPhone/iPad"));

    // The report is sent after the upload finishes, so it is polled for rather than checked at
    // once.
    QTRY_COMPARE(fixture.requestsTo("/verbosa/api/orders").size(), 1);
    const QJsonObject report = QJsonDocument::fromJson(fixture.requestsTo("/verbosa/api/orders").first().body).object();
    QCOMPARE(report.value("p").toString(), QString("tethras"));
    QCOMPARE(report.value("m").toInt(), 1234);

    // Signing out keeps the project that was made.
    page->loginClicked();
    QCOMPARE(
        controls(*page, page->platformPopUpButton()), QString("Not Signed In | Login | register | - | - | 77 | open"));
    // Sign-out deletes the keychain entry and sets the stored e-mail back to a null string.
    QVERIFY(!fixture.keys.loadDataForUserAccount("Tethras"));
    QVERIFY(Preferences::sharedInstance().tethrasEmail().isNull());
}

void TestTranslationServicePages::tethrasUploadFailureShowsTheError()
{
    ServiceFixture fixture;
    // An HTTP 200 whose result_code is error still ends in an alert and no order id.
    fixture.replies.insert("/tethras/api/add_project",
        { 200, "application/json",
            R"({"result_code":"error","result_message":"Quota exceeded, <a href='http://evil.example/'>renew</a>"})" });
    TethrasViewController page;
    signInAsAnn(fixture, page);
    QSignalSpy uploaded(&page, &TranslationServicePage::uploadFinished);
    page.uploadClicked();
    QVERIFY(uploaded.wait(5000));
    // The server's text as it stands: no markup, no link to click.
    QCOMPARE(alertText(page), QString("Quota exceeded, <a href='http://evil.example/'>renew</a>"));
    // PlainText format makes the anchor tag show as characters rather than as a link.
    QCOMPARE(page.findChild<QMessageBox *>()->textFormat(), Qt::PlainText);
    closeAlerts(page);
    QCOMPARE(controls(page, page.platformPopUpButton()),
        QString("ann@example.com | Logout | - | upload | option | N/A | -"));
    // A failed order sends no report.
    QVERIFY(fixture.requestsTo("/verbosa/api/orders").isEmpty());
    // Clears the shared preference so later tests start signed out.
    Preferences::sharedInstance().setTethrasEmail(QString());
}

void TestTranslationServicePages::keychainFailureLeavesThePageSignedOut()
{
    ServiceFixture fixture;
    // The server accepts the sign-in, but the keychain refuses the write, so nothing may end up
    // stored or shown as signed in.
    fixture.keys.setRefusesWrites(true);
    TethrasViewController page;
    signIn(page, "ann@example.com", "pw");
    QVERIFY(Preferences::sharedInstance().tethrasEmail().isNull());
    QCOMPARE(page.emailTextField()->text(), QString("Not Signed In"));
    // The keychain's own error text is what the alert shows.
    QCOMPARE(alertText(page), QString("The keychain refused to store the item."));
    closeAlerts(page);
}

void TestTranslationServicePages::nativyOrderCarriesCorrectionAndSignOutClearsIt_data()
{
    // Checked maps to true; anything else, including the partial state, maps to false.
    QTest::addColumn<Qt::CheckState>("state");
    QTest::addColumn<bool>("correction");
    QTest::newRow("on") << Qt::Checked << true;
    QTest::newRow("off") << Qt::Unchecked << false;
    QTest::newRow("mixed") << Qt::PartiallyChecked << false;
}

void TestTranslationServicePages::nativyOrderCarriesCorrectionAndSignOutClearsIt()
{
    QFETCH(Qt::CheckState, state);
    QFETCH(bool, correction);
    ServiceFixture fixture;
    NativyViewController page;
    page.setTokenStats({ 3, 4 });
    page.setSourceLanguage("en");
    page.setTargetLanguage("de");
    // Nativy's correction box stays off until sign-in.
    QVERIFY(!page.correctionCheckBox()->isEnabled());

    signIn(page, "ann@example.com", "p w&rd");
    // The keychain holds the two keys from the login reply, not the e-mail or the password.
    QCOMPARE(fixture.keys.loadDataForUserAccount("Nativy"),
        std::optional<QVariantMap>({ { "private_key", "priv" }, { "public_key", "pub" } }));
    QCOMPARE(Preferences::sharedInstance().nativyEmail(), QString("ann@example.com"));
    QVERIFY(page.correctionCheckBox()->isEnabled());

    // Made tristate so that PartiallyChecked can be set at all.
    page.correctionCheckBox()->setTristate(true);
    page.correctionCheckBox()->setCheckState(state);
    QSignalSpy uploaded(&page, &TranslationServicePage::uploadFinished);
    page.uploadClicked();
    QVERIFY(uploaded.wait(5000));
    const QJsonObject order
        = QJsonDocument::fromJson(fixture.requestsTo("/nativy/connect/saveorder").first().body).object();
    QCOMPARE(order.value("correction_required").toBool(), correction);
    QCOMPARE(order.value("language_to").toString(), QString("de"));
    // The order carries an api_sign field, whose value is not checked.
    QVERIFY(order.contains("api_sign"));
    QCOMPARE(page.orderIdTextField()->text(), QString("N-5"));

    page.loginClicked();
    // Here the correction box fills the option column, and it is disabled again after sign-out.
    QCOMPARE(controls(page, page.correctionCheckBox()), QString("Not Signed In | Login | register | - | - | N/A | -"));
    QVERIFY(!fixture.keys.loadDataForUserAccount("Nativy"));
}

void TestTranslationServicePages::orderOfAClosedWizardIsReported_data()
{
    QTest::addColumn<bool>("nativy");
    QTest::addColumn<QByteArray>("orderPath");
    QTest::newRow("tethras") << false << QByteArray("/tethras/api/add_project");
    QTest::newRow("nativy") << true << QByteArray("/nativy/connect/saveorder");
}

// The user closes the wizard while the service still works on the order.
void TestTranslationServicePages::orderOfAClosedWizardIsReported()
{
    QFETCH(bool, nativy);
    QFETCH(QByteArray, orderPath);
    ServiceFixture fixture;
    // operator[] edits the existing reply in place; the 300 ms delay gives the wizard time to
    // close before the service answers.
    fixture.replies[orderPath].delayMs = 300;
    // Both services are set up as signed in, so either page can upload without a sign-in step.
    Preferences::sharedInstance().setNativyEmail("ann@example.com");
    Preferences::sharedInstance().setTethrasEmail("ann@example.com");
    fixture.keys.updateData({ { "email", "ann@example.com" }, { "password", "pw" } }, "Tethras");
    fixture.keys.updateData({ { "private_key", "priv" }, { "public_key", "pub" } }, "Nativy");
    QWidget window;
    auto *wizard = new WizardViewController;
    // Deleting on close lets the QPointer below observe the wizard's destruction after cancel.
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    TranslationServicePage *page
        = nativy ? static_cast<TranslationServicePage *>(new NativyViewController) : new TethrasViewController;
    page->setTokenStats({ 12, 3 });
    page->setXliffContent("<xliff/>");
    wizard->setPages({ page });
    wizard->beginSheetModalForWindow(&window);
    // The upload starts before the wizard is cancelled, so its reply comes back after the page is
    // gone.
    page->uploadClicked();
    QPointer<WizardViewController> closed(wizard);
    wizard->cancelClicked();
    QTRY_VERIFY(!closed);

    // The report is still sent once the delayed reply arrives, with p naming the service, m the
    // missing count 12 and t the translated count 3.
    QTRY_COMPARE(fixture.requestsTo("/verbosa/api/orders").size(), 1);
    QCOMPARE(fixture.requestsTo(orderPath).size(), 1);
    const QJsonObject report = QJsonDocument::fromJson(fixture.requestsTo("/verbosa/api/orders").first().body).object();
    QCOMPARE(report.value("p").toString(), QString(nativy ? "nativy" : "tethras"));
    QCOMPARE(report.value("m").toInt(), 12);
    QCOMPARE(report.value("t").toInt(), 3);
    Preferences::sharedInstance().setNativyEmail(QString());
    Preferences::sharedInstance().setTethrasEmail(QString());
}

// A server that never answers holds neither the page nor the sign-in sheet.
void TestTranslationServicePages::uploadAndSignInCanBeCancelled()
{
    ServiceFixture fixture;
    // Both delays exceed every wait in this test, so neither reply arrives in time and only cancel
    // can end each step.
    fixture.replies["/tethras/api/add_project"].delayMs = 20000;
    fixture.replies["/tethras/api/supported_languages"].delayMs = 20000;
    TethrasViewController page;
    signInAsAnn(fixture, page);
    QSignalSpy uploaded(&page, &TranslationServicePage::uploadFinished);
    page.uploadClicked();
    // Waits until the server holds the request, so cancel interrupts a request already sent.
    QTRY_COMPARE(fixture.requestsTo("/tethras/api/add_project").size(), 1);
    QCOMPARE(page.uploadTokensButton()->text(), QString("Cancel"));
    page.uploadTokensButton()->click();
    // Cancel still emits uploadFinished, with no alert, and the page returns to its signed-in
    // state.
    QVERIFY(uploaded.wait(2000));
    QCOMPARE(alertText(page), QString());
    QCOMPARE(controls(page, page.platformPopUpButton()),
        QString("ann@example.com | Logout | - | upload | option | N/A | -"));

    page.loginClicked(); // signs out
    // The second click, now signed out, opens the sign-in sheet.
    page.loginClicked();
    auto *sheet = page.findChild<LoginViewController *>();
    QVERIFY(sheet);
    QTest::keyClicks(sheet->emailField(), "bob@example.com");
    QTest::keyClicks(sheet->passwordField(), "pw");
    QSignalSpy signedIn(&page, &TranslationServicePage::signInFinished);
    sheet->loginClicked();
    // Sign-in asks the supported_languages address, which here never answers in time.
    QTRY_COMPARE(fixture.requestsTo("/tethras/api/supported_languages").size(), 1);
    QVERIFY(sheet->cancelButton()->isEnabled());
    sheet->cancelButton()->click();
    // Cancelling on the sheet still ends with signInFinished, and nothing is stored.
    QVERIFY(signedIn.wait(2000));
    QVERIFY(Preferences::sharedInstance().tethrasEmail().isNull());
    QCOMPARE(alertText(page), QString());
}

QTEST_MAIN(TestTranslationServicePages)
#include "tst_translationservicepages.moc"
