#pragma once

#include "services/NativyTranslator.h"
#include "services/RequestHandle.h"
#include "services/ServiceResult.h"

#include <QList>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <utility>

class HttpManager;

// Client of the Nativy translation service: signs in for the account's API key pair
// (kept in the keychain under "Nativy") and saves orders signed with it.
class NativyAPIManager
{
public:
    static const QString ErrorDomain;
    static const QString KeychainAccount;
    // (private key, public key)
    using KeyPair = std::pair<QString, QString>;

    static NativyAPIManager &sharedManager();

    NativyAPIManager();
    virtual ~NativyAPIManager();

    HttpManager &alamofireManager() { return *m_alamofireManager; }

    virtual RequestHandlePointer login(
        const QString &email, const QString &password, ServiceCompletion<KeyPair> completion);
    virtual void confirmOrder(const QString &orderId, qint64 rank);
    virtual RequestHandlePointer saveOrder(const QString &languageFrom, const QString &languageTo,
        const QString &xliffContent, bool correctionRequired, ServiceCompletion<QString> completion);
    virtual void uploadOrder(const QString &languageFrom, const QString &languageTo, const QString &xliffContent,
        bool correctionRequired, ServiceCompletion<QList<NativyTranslator>> completion);
    // The id is percent-encoded into the query.
    virtual QUrl orderPageURL(const QString &orderId) const;
    virtual QUrl siteURL() const;
    // "timestamp" always; "api_key" and "api_sign" (the timestamp signed with the
    // private key) when the keychain holds both keys.
    virtual QVariantMap credentials() const;
    virtual Error makeError(const QString &message) const;
    virtual std::optional<NativyTranslator> translatorFromDictionary(const QVariantMap &dictionary) const;
    virtual QList<NativyTranslator> translatorsFromArray(const QVariantList &array) const;

private:
    std::unique_ptr<HttpManager> m_alamofireManager;
};
