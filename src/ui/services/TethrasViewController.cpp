/*
 * Specialises the translation-service page for a service whose sign-in is only a credential check
 * and whose order is a project upload. Each upload is tagged with a platform from a fixed list. On
 * success the email and password themselves form the keychain item the page stores. The signed-in
 * address lives in Preferences, and links go to the service's shared API manager.
 */
#include "ui/services/TethrasViewController.h"

#include "platform/Preferences.h"
#include "services/TethrasAPIManager.h"

#include <QComboBox>

TethrasViewController::TethrasViewController(QWidget *parent)
    : TranslationServicePage(QStringLiteral("Tethras"), QStringLiteral("tethras"), parent),
      m_platformPopUpButton(new QComboBox(this))
{
    m_platformPopUpButton->addItems(platforms());
    // The first platform is preselected, so an order names one from the start.
    m_platformPopUpButton->setCurrentIndex(0);
    addOrderOption(tr("Platform:"), m_platformPopUpButton);
    configureUI();
}

const QStringList &TethrasViewController::platforms()
{
    // The list is built once, on first use, and shared; the combo box shows it in this order, with
    // "Other" last.
    static const QStringList platforms { QStringLiteral("iPhone/iPad"), QStringLiteral("MacOS"),
        QStringLiteral("Android"), QStringLiteral("Windows 8/RT/Phone"), QStringLiteral("BlackBerry"),
        QStringLiteral("Subtitles"), QStringLiteral("Other") };
    return platforms;
}

QString TethrasViewController::signedInEmail() const
{
    return Preferences::sharedInstance().tethrasEmail();
}

void TethrasViewController::setSignedInEmail(const QString &email)
{
    Preferences::sharedInstance().setTethrasEmail(email);
}

QUrl TethrasViewController::siteURL() const
{
    return TethrasAPIManager::sharedManager().siteURL();
}

QUrl TethrasViewController::orderURL(const QString &orderId) const
{
    return TethrasAPIManager::sharedManager().projectURL(orderId);
}

RequestHandlePointer TethrasViewController::signIn(
    const QString &email, const QString &password, ServiceCompletion<QVariantMap> completion)
{
    // The language list is only the check of the credentials.
    return TethrasAPIManager::sharedManager().supportedLanguages(email, password,
        [email, password, completion = std::move(completion)](const ServiceResult<QStringList> &result) {
            // A failed language request means the credentials are rejected, and its error is
            // passed on unchanged.
            if (!result.isSuccess())
                return completion(ServiceResult<QVariantMap>::failure(result.error));
            // The keychain item holds the credentials themselves, captured by value in the
            // callback.
            completion(ServiceResult<QVariantMap>::success(
                { { QStringLiteral("email"), email }, { QStringLiteral("password"), password } }));
        });
}

RequestHandlePointer TethrasViewController::placeOrder(ServiceCompletion<QString> completion)
{
    // With no current item (index -1) the upload falls back to "Other".
    const QString platform
        = m_platformPopUpButton->currentIndex() < 0 ? QStringLiteral("Other") : m_platformPopUpButton->currentText();
    // Every upload uses the same fixed project name.
    return TethrasAPIManager::sharedManager().uploadProject(
        QStringLiteral("VerbosaProject"), platform, xliffContent(), std::move(completion));
}
