#pragma once

#include "services/KeyStore.h"

#include <QMap>

// A keychain that lives as long as the object: for tests, and to simulate a keychain
// that refuses writes.
class InMemoryKeyStore : public KeyStore
{
public:
    std::optional<QVariantMap> loadDataForUserAccount(const QString &account) override;
    bool updateData(const QVariantMap &data, const QString &account, Error *error = nullptr) override;
    bool deleteDataForUserAccount(const QString &account, Error *error = nullptr) override;

    void setRefusesWrites(bool refuses) { m_refusesWrites = refuses; }

private:
    QMap<QString, QVariantMap> m_items;
    bool m_refusesWrites = false;
};
