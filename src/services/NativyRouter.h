#pragma once

#include "services/HttpRequest.h"

#include <QVariantMap>

// The requests of the Nativy API. Order requests carry the signed credentials as
// parameters; nothing else authenticates them.
class NativyRouter : public URLRequestConvertible
{
public:
    struct ConfirmOrder
    {
        QVariantMap credentials;
        QString orderId;
        qint64 rank = 0;
    };
    struct Login
    {
        QString email;
        QString password;
    };
    struct Order
    {
        QVariantMap credentials;
        QString languageFrom;
        QString languageTo;
        QString xliffContent;
        bool correctionRequired = false;
    };
    enum class OrderCase { SaveOrder, UploadOrder };

    // The maker's referrer identifier sent with every order.
    static const QString ReferredBy;

    explicit NativyRouter(ConfirmOrder confirmOrder);
    explicit NativyRouter(Login login);
    NativyRouter(OrderCase orderCase, Order order);

    // The site root ("nativySiteURL") followed by "/connect".
    static QUrl apiBaseURL();

    HttpRequest urlRequest() const override;

private:
    QByteArray m_method;
    QString m_path;
    QVariantMap m_parameters;
    bool m_jsonEncoded = false;
};
