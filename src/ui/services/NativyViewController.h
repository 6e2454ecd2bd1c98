#pragma once

#include "ui/services/TranslationServicePage.h"

class QCheckBox;

// The export wizard's page for the Nativy service: the export is saved as an order for
// the language pair, with or without correction.
class NativyViewController : public TranslationServicePage
{
    Q_OBJECT
public:
    explicit NativyViewController(QWidget *parent = nullptr);

    QCheckBox *correctionCheckBox() const { return m_correctionCheckBox; }

protected:
    QString signedInEmail() const override;
    void setSignedInEmail(const QString &email) override;
    QUrl siteURL() const override;
    QUrl orderURL(const QString &orderId) const override;
    RequestHandlePointer signIn(
        const QString &email, const QString &password, ServiceCompletion<QVariantMap> completion) override;
    RequestHandlePointer placeOrder(ServiceCompletion<QString> completion) override;
    bool keepsOrderWhenSignedOut() const override { return false; }

private:
    QCheckBox *m_correctionCheckBox;
};
