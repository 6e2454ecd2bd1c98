#pragma once

#include "ui/services/TranslationServicePage.h"

#include <QStringList>

class QComboBox;

// The export wizard's page for the Tethras service: the export goes up as a new
// project for the chosen platform.
class TethrasViewController : public TranslationServicePage
{
    Q_OBJECT
public:
    explicit TethrasViewController(QWidget *parent = nullptr);

    static const QStringList &platforms();
    QComboBox *platformPopUpButton() const { return m_platformPopUpButton; }

protected:
    QString signedInEmail() const override;
    void setSignedInEmail(const QString &email) override;
    QUrl siteURL() const override;
    QUrl orderURL(const QString &orderId) const override;
    RequestHandlePointer signIn(
        const QString &email, const QString &password, ServiceCompletion<QVariantMap> completion) override;
    RequestHandlePointer placeOrder(ServiceCompletion<QString> completion) override;
    bool keepsOrderWhenSignedOut() const override { return true; }

private:
    QComboBox *m_platformPopUpButton;
};
