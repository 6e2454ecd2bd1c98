#pragma once

#include "services/KeyStore.h"

namespace QKeychain {
class Job;
}

// The operating system's keychain through QtKeychain (the Secret Service on Linux).
// Each item holds the account's dictionary as JSON. Calls wait for the keychain, as
// callers read credentials in the middle of building a request.
class SystemKeyStore : public KeyStore
{
public:
    explicit SystemKeyStore(QString service);

    std::optional<QVariantMap> loadDataForUserAccount(const QString &account) override;
    bool updateData(const QVariantMap &data, const QString &account, Error *error = nullptr) override;
    bool deleteDataForUserAccount(const QString &account, Error *error = nullptr) override;

private:
    static bool run(QKeychain::Job &job, Error *error);

    QString m_service;
};
