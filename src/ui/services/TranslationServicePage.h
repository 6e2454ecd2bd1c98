#pragma once

#include "model/TokenStats.h"
#include "services/RequestHandle.h"
#include "services/ServiceResult.h"
#include "ui/widgets/WizardPageController.h"

#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class QFormLayout;
class QLabel;
class QProgressBar;
class QPushButton;

// The last page of the export wizard for one translation service: sign in (or
// register), place the order with the ticked files' XLIFF text, see its id, open its
// page, close the wizard. configureUI() sets every control from the page's state; the
// services differ only in the hooks below.
class TranslationServicePage : public QWidget, public WizardPageController
{
    Q_OBJECT
public:
    void setTokenStats(const TokenStats &tokenStats);
    TokenStats tokenStats() const { return m_tokenStats; }
    void setSourceLanguage(const QString &language) { m_sourceLanguage = language; }
    QString sourceLanguage() const { return m_sourceLanguage; }
    void setTargetLanguage(const QString &language) { m_targetLanguage = language; }
    QString targetLanguage() const { return m_targetLanguage; }
    void setXliffContent(const QString &xliff) { m_xliffContent = xliff; }
    QString xliffContent() const { return m_xliffContent; }
    std::optional<QString> orderId() const { return m_orderId; }
    bool pendingAPIResponse() const { return m_pendingAPIResponse; }

    void pageWillAppear(WizardViewController *wizard) override;
    void finalButtonClicked(WizardViewController *wizard) override;

    void registerClicked();
    void loginClicked();
    void uploadClicked();
    void openSiteClicked();
    void configureUI();

    QPushButton *registerButton() const { return m_registerButton; }
    QPushButton *loginButton() const { return m_loginButton; }
    QLabel *emailTextField() const { return m_emailTextField; }
    QLabel *missingTokenCountTextField() const { return m_missingTokenCountTextField; }
    QLabel *translatedTokenCountTextField() const { return m_translatedTokenCountTextField; }
    QPushButton *uploadTokensButton() const { return m_uploadTokensButton; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    QLabel *orderIdTextField() const { return m_orderIdTextField; }
    QPushButton *openSiteButton() const { return m_openSiteButton; }

signals:
    // The wizard or a test hears of a finished sign-in or order (success or not).
    void signInFinished();
    void uploadFinished();

protected:
    TranslationServicePage(QString accountName, QString providerCode, QWidget *parent);

    // The control that only an idle, signed-in page enables (platform or correction),
    // placed in the form under its label.
    void addOrderOption(const QString &label, QWidget *control);

    virtual QString signedInEmail() const = 0;
    virtual void setSignedInEmail(const QString &email) = 0;
    virtual QUrl siteURL() const = 0;
    virtual QUrl orderURL(const QString &orderId) const = 0;
    // Checks the credentials with the service; succeeds with the keychain item to store.
    virtual RequestHandlePointer signIn(
        const QString &email, const QString &password, ServiceCompletion<QVariantMap> completion)
        = 0;
    virtual RequestHandlePointer placeOrder(ServiceCompletion<QString> completion) = 0;
    // Whether an order id outlives a sign-out.
    virtual bool keepsOrderWhenSignedOut() const = 0;

private:
    void signOut();
    void cancelPendingRequest();
    void signInSucceeded(const QString &email, const QVariantMap &keychainItem);
    void uploadCompleted(const ServiceResult<QString> &result);
    void showError(const Error &error);

    QString m_accountName;
    QString m_providerCode;
    QPointer<WizardViewController> m_wizardViewController;
    bool m_pendingAPIResponse = false;
    // The sign-in or order being asked, so that Cancel can stop it.
    RequestHandlePointer m_pendingRequest;
    QString m_sourceLanguage;
    QString m_targetLanguage;
    QString m_xliffContent;
    std::optional<QString> m_orderId;
    TokenStats m_tokenStats;

    QFormLayout *m_form;
    QPushButton *m_registerButton;
    QPushButton *m_loginButton;
    QLabel *m_emailTextField;
    QLabel *m_missingTokenCountTextField;
    QLabel *m_translatedTokenCountTextField;
    QPushButton *m_uploadTokensButton;
    QProgressBar *m_progressIndicator;
    QLabel *m_orderIdTextField;
    QPushButton *m_openSiteButton;
    QWidget *m_orderOption = nullptr;
};
