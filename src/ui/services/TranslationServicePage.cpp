/*
 * Provides the base page of the export wizard for translation services: it lays out the account,
 * key-count, upload and order rows and leaves every service detail to the subclass's virtuals.
 * Login opens a dialog whose authenticator calls signIn, stores the returned map in the keychain
 * and records the address. Upload calls placeOrder and turns into Cancel while the request runs.
 * configureUI derives every control from the signed-in address (null means signed out),
 * m_pendingAPIResponse and m_orderId, and must run after any of them changes. m_pendingRequest
 * holds the running request so that a cancel can reach it.
 */
#include "ui/services/TranslationServicePage.h"

#include "services/HttpRequestTask.h"
#include "services/KeyStore.h"
#include "services/ServiceReply.h"
#include "services/VerbosaAPIManager.h"
#include "ui/services/LoginViewController.h"
#include "ui/widgets/PlainTextFormat.h"
#include "ui/widgets/WizardViewController.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Lays the widgets side by side, flush with the form's edges, with a trailing stretch so they stay
// left-aligned.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *container = new QWidget(parent);
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return container;
}

} // namespace

TranslationServicePage::TranslationServicePage(QString accountName, QString providerCode, QWidget *parent)
    : QWidget(parent),
      m_accountName(std::move(accountName)),
      m_providerCode(std::move(providerCode)),
      m_form(new QFormLayout(this)),
      m_registerButton(new QPushButton(tr("Register"), this)),
      m_loginButton(new QPushButton(tr("Login"), this)),
      m_emailTextField(new QLabel(this)),
      m_missingTokenCountTextField(new QLabel(this)),
      m_translatedTokenCountTextField(new QLabel(this)),
      m_uploadTokensButton(new QPushButton(tr("Upload"), this)),
      m_progressIndicator(new QProgressBar(this)),
      m_orderIdTextField(new QLabel(this)),
      m_openSiteButton(new QPushButton(tr("Open"), this))
{
    // The address and the order id come from the keychain and the server: never markup.
    for (QLabel *field : { m_emailTextField, m_orderIdTextField }) {
        field->setTextFormat(Qt::PlainText);
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setMaximumWidth(120);
    m_progressIndicator->hide();
    m_form->addRow(
        tr("%1 account:").arg(m_accountName), row(this, { m_emailTextField, m_loginButton, m_registerButton }));
    m_form->addRow(tr("Keys without translation:"), m_missingTokenCountTextField);
    m_form->addRow(tr("Translated keys:"), m_translatedTokenCountTextField);
    m_form->addRow(QString(), row(this, { m_uploadTokensButton, m_progressIndicator }));
    m_form->addRow(tr("Order:"), row(this, { m_orderIdTextField, m_openSiteButton }));

    connect(m_registerButton, &QPushButton::clicked, this, &TranslationServicePage::registerClicked);
    connect(m_loginButton, &QPushButton::clicked, this, &TranslationServicePage::loginClicked);
    connect(m_uploadTokensButton, &QPushButton::clicked, this, &TranslationServicePage::uploadClicked);
    connect(m_openSiteButton, &QPushButton::clicked, this, &TranslationServicePage::openSiteClicked);
}

void TranslationServicePage::addOrderOption(const QString &label, QWidget *control)
{
    m_orderOption = control;
    // Row 3 places the option just above the Upload row, after the account row and the two count
    // rows.
    m_form->insertRow(3, label, control);
}

void TranslationServicePage::setTokenStats(const TokenStats &tokenStats)
{
    m_tokenStats = tokenStats;
    configureUI();
}

void TranslationServicePage::configureUI()
{
    m_missingTokenCountTextField->setText(QString::number(m_tokenStats.missingCount));
    m_translatedTokenCountTextField->setText(QString::number(m_tokenStats.translatedCount));
    const QString email = signedInEmail();
    // A null address means signed out; an empty but non-null one still counts as signed in.
    const bool signedIn = !email.isNull();
    m_emailTextField->setText(signedIn ? email : tr("Not Signed In"));
    m_loginButton->setText(signedIn ? tr("Logout") : tr("Login"));
    m_registerButton->setVisible(!signedIn);
    // While the order is on its way the button cancels it.
    m_uploadTokensButton->setText(m_pendingAPIResponse ? tr("Cancel") : tr("Upload"));
    // Cancel stays clickable even if the account signs out during an upload.
    m_uploadTokensButton->setEnabled(signedIn || m_pendingAPIResponse);
    if (m_orderOption)
        m_orderOption->setEnabled(signedIn && !m_pendingAPIResponse);
    // A service that does not keep orders across sign-outs forgets the order here.
    if (!signedIn && !keepsOrderWhenSignedOut())
        m_orderId.reset();

    const bool hasOrder = m_orderId.has_value();
    m_orderIdTextField->setText(hasOrder ? *m_orderId : tr("N/A"));
    m_orderIdTextField->setEnabled(hasOrder);
    m_openSiteButton->setEnabled(hasOrder);
    if (m_wizardViewController)
        m_wizardViewController->setFinalButtonEnabled(hasOrder);
}

void TranslationServicePage::pageWillAppear(WizardViewController *wizard)
{
    m_wizardViewController = wizard;
    wizard->setFinalButtonTitle(tr("Close"));
    // The wizard reset its final button: bring it in line with the order on show.
    configureUI();
}

void TranslationServicePage::finalButtonClicked(WizardViewController *wizard)
{
    wizard->closeWizard();
}

void TranslationServicePage::registerClicked()
{
    if (const QUrl url = siteURL(); url.isValid())
        QDesktopServices::openUrl(url);
}

void TranslationServicePage::openSiteClicked()
{
    if (!m_orderId)
        return;
    if (const QUrl url = orderURL(*m_orderId); url.isValid())
        QDesktopServices::openUrl(url);
}

void TranslationServicePage::loginClicked()
{
    // The same button signs out when an account is signed in.
    if (!signedInEmail().isNull())
        return signOut();
    auto *sheet = new LoginViewController(this);
    sheet->setAccountName(m_accountName);
    // Both pointers are guarded: the dialog deletes itself on close, and the page may go away
    // while a request runs.
    QPointer<LoginViewController> guardedSheet(sheet);
    QPointer<TranslationServicePage> page(this);
    sheet->setAuthenticator([page, guardedSheet](const QString &email, const QString &password,
                                const LoginViewController::Completion &failed) {
        // The request handle is kept so that a Cancel in the dialog reaches it through
        // cancelPendingRequest.
        page->m_pendingRequest = page->signIn(
            email, password, [page, guardedSheet, email, failed](const ServiceResult<QVariantMap> &result) {
                if (!page)
                    return;
                page->m_pendingRequest.reset();
                if (!result.isSuccess()) {
                    // A sign-in the user cancelled has closed its sheet already.
                    if (!HttpRequestTask::isCancellation(result.error))
                        failed(result.error.localizedDescription());
                    emit page->signInFinished();
                    return;
                }
                // Success is deferred to the event loop, so the dialog closes and the keychain is
                // written outside the service's callback. The map is copied into the lambda for
                // that.
                QTimer::singleShot(0, page, [page, guardedSheet, email, item = *result.value] {
                    if (guardedSheet)
                        guardedSheet->accept();
                    if (page)
                        page->signInSucceeded(email, item);
                });
            });
    });
    // Cancelling a busy dialog cancels the sign-in request, whose cancellation error is then not
    // shown.
    connect(sheet, &LoginViewController::signInCancelled, this, &TranslationServicePage::cancelPendingRequest);
    sheet->presentAsSheet();
}

void TranslationServicePage::signInSucceeded(const QString &email, const QVariantMap &keychainItem)
{
    // The address is the user's own: it goes nowhere, not even to the console.
    ServiceReply::printLine(QStringLiteral("Signed in to ") + m_accountName);
    Error error;
    // An account whose credentials did not reach the keychain is not signed in: every
    // later order would fail for want of them.
    if (KeyStore::defaultStore().updateData(keychainItem, m_accountName, &error)) {
        setSignedInEmail(email);
    } else {
        ServiceReply::printLine(QStringLiteral("An error occured writing to keychain"));
        showError(error);
    }
    configureUI();
    emit signInFinished();
}

void TranslationServicePage::signOut()
{
    // The address is cleared first, so the page shows signed out even if the keychain delete
    // fails.
    setSignedInEmail(QString());
    if (!KeyStore::defaultStore().deleteDataForUserAccount(m_accountName))
        ServiceReply::printLine(QStringLiteral("An error occured removing creds from keychain"));
    configureUI();
}

void TranslationServicePage::cancelPendingRequest()
{
    if (m_pendingRequest)
        m_pendingRequest->cancel();
}

void TranslationServicePage::uploadClicked()
{
    if (m_pendingAPIResponse)
        return cancelPendingRequest();
    m_progressIndicator->show();
    // The flag is set before configureUI, so the button turns into Cancel and the order option
    // locks. The old order is dropped so that a failed upload leaves none behind.
    m_pendingAPIResponse = true;
    m_orderId.reset();
    configureUI();
    QPointer<TranslationServicePage> page(this);
    // Closing the wizard leaves the order on its way: what its report needs outlives the page.
    m_pendingRequest = placeOrder([page, providerCode = m_providerCode, email = signedInEmail(),
                                      tokenStats = m_tokenStats](const ServiceResult<QString> &result) {
        // The result is handled on the next turn of the event loop, queued on the application
        // object so it still runs after the page is gone. A surviving page handles it itself;
        // otherwise a successful order is still reported with the values captured at Upload time.
        QTimer::singleShot(0, qApp, [page, providerCode, email, tokenStats, result] {
            if (page)
                page->uploadCompleted(result);
            else if (result.isSuccess() && !email.isNull())
                VerbosaAPIManager::postOrder(providerCode, email, tokenStats.missingCount, tokenStats.translatedCount);
        });
    });
}

void TranslationServicePage::uploadCompleted(const ServiceResult<QString> &result)
{
    m_progressIndicator->hide();
    m_pendingAPIResponse = false;
    m_pendingRequest.reset();
    // A cancelled upload ends silently; any other failure shows an alert.
    if (!result.isSuccess()) {
        if (!HttpRequestTask::isCancellation(result.error))
            showError(result.error);
    } else {
        const QString email = signedInEmail();
        // Signed out meanwhile: there is no account to report the order for.
        if (!email.isNull())
            VerbosaAPIManager::postOrder(
                m_providerCode, email, m_tokenStats.missingCount, m_tokenStats.translatedCount);
        // The new order id enables the order label, the Open button and the wizard's final button
        // through configureUI.
        m_orderId = *result.value;
    }
    configureUI();
    emit uploadFinished();
}

void TranslationServicePage::showError(const Error &error)
{
    auto *alert
        = new QMessageBox(QMessageBox::Warning, m_accountName, error.localizedDescription(), QMessageBox::Ok, this);
    // The text may be the server's: shown as it stands, never as markup with links.
    PlainTextFormat::apply(*alert);
    // open() returns at once, and the box frees itself when it is dismissed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}
