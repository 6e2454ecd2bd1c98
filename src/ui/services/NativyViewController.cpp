/*
 * Specialises the translation-service page for one service. The signed-in address lives in
 * Preferences, and links and requests go to the service's shared API manager. The one order option
 * is a correction check box whose state is sent with each order. Sign-in turns the service's key
 * pair into the map that the page stores in the keychain.
 */
#include "ui/services/NativyViewController.h"

#include "platform/Preferences.h"
#include "services/NativyAPIManager.h"

#include <QCheckBox>

NativyViewController::NativyViewController(QWidget *parent)
    : TranslationServicePage(QStringLiteral("Nativy"), QStringLiteral("nativy"), parent),
      m_correctionCheckBox(new QCheckBox(tr("Correction by a second translator"), this))
{
    // The option is inserted into the base form before configureUI, so its enabled state is set
    // with the rest.
    addOrderOption(tr("Correction:"), m_correctionCheckBox);
    configureUI();
}

QString NativyViewController::signedInEmail() const
{
    return Preferences::sharedInstance().nativyEmail();
}

void NativyViewController::setSignedInEmail(const QString &email)
{
    Preferences::sharedInstance().setNativyEmail(email);
}

QUrl NativyViewController::siteURL() const
{
    return NativyAPIManager::sharedManager().siteURL();
}

QUrl NativyViewController::orderURL(const QString &orderId) const
{
    return NativyAPIManager::sharedManager().orderPageURL(orderId);
}

RequestHandlePointer NativyViewController::signIn(
    const QString &email, const QString &password, ServiceCompletion<QVariantMap> completion)
{
    // The password is kept nowhere: the key pair signs every later order.
    return NativyAPIManager::sharedManager().login(
        email, password, [completion = std::move(completion)](const ServiceResult<NativyAPIManager::KeyPair> &result) {
            // A failure is passed on with the service's error unchanged.
            if (!result.isSuccess())
                return completion(ServiceResult<QVariantMap>::failure(result.error));
            // The pair's first member is stored as private_key and its second as public_key.
            completion(ServiceResult<QVariantMap>::success({ { QStringLiteral("private_key"), result.value->first },
                { QStringLiteral("public_key"), result.value->second } }));
        });
}

RequestHandlePointer NativyViewController::placeOrder(ServiceCompletion<QString> completion)
{
    // The order takes the page's language pair and export text as they are when Upload is clicked.
    return NativyAPIManager::sharedManager().saveOrder(sourceLanguage(), targetLanguage(), xliffContent(),
        m_correctionCheckBox->checkState() == Qt::Checked, std::move(completion));
}
