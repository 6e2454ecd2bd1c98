/*
 * Keeps keychain items in a map keyed by account, so they vanish with the object; writes can be
 * made to fail on demand.
 */
#include "services/InMemoryKeyStore.h"

#include <QObject>

std::optional<QVariantMap> InMemoryKeyStore::loadDataForUserAccount(const QString &account)
{
    const auto item = m_items.constFind(account);
    if (item == m_items.constEnd())
        return std::nullopt;
    return *item;
}

bool InMemoryKeyStore::updateData(const QVariantMap &data, const QString &account, Error *error)
{
    if (m_refusesWrites) {
        // While writes are refused the map is untouched, and the refusal is reported through error
        // with code 1 in KeyStore's domain.
        return Error::set(error,
            Error(ErrorDomain, 1,
                { { Error::LocalizedDescriptionKey, QObject::tr("The keychain refused to store the item.") } }));
    }
    // insert replaces any existing item of the same account.
    m_items.insert(account, data);
    return true;
}

bool InMemoryKeyStore::deleteDataForUserAccount(const QString &account, Error *)
{
    // Removing an account that is not there changes nothing and still reports success; refused
    // writes do not block deletion.
    m_items.remove(account);
    return true;
}
