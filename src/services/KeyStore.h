#pragma once

#include "platform/Error.h"

#include <QVariantMap>

#include <optional>

// Credentials of the translation services: one data dictionary per user account in the
// application's service of the operating system's keychain. The store in use is
// shared; tests put an in-memory one in its place.
class KeyStore
{
public:
    static const QString ErrorDomain;

    virtual ~KeyStore() = default;

    static KeyStore &defaultStore();
    // Not owned; nullptr goes back to the system keychain.
    static void setDefaultStore(KeyStore *store);

    // Nothing when the account has no item or the item cannot be read.
    virtual std::optional<QVariantMap> loadDataForUserAccount(const QString &account) = 0;
    // Creates or replaces the account's item.
    virtual bool updateData(const QVariantMap &data, const QString &account, Error *error = nullptr) = 0;
    // Deleting an item that does not exist succeeds.
    virtual bool deleteDataForUserAccount(const QString &account, Error *error = nullptr) = 0;
};
