/*
 * Builds identifiers, prints them for messages and hashes them from the coordinator address and
 * serial, the same two fields that equality compares.
 */
#include "platform/ObjectID.h"

ObjectID::ObjectID(const PersistentStoreCoordinator *coordinator, quint32 serial)
    : m_coordinator(coordinator), m_serial(serial)
{ }

QString ObjectID::toString() const
{
    // Serial zero alone marks the null identifier, whatever the coordinator.
    if (isNull())
        return QStringLiteral("<null object id>");
    return QStringLiteral("<x-store://%1/%2>").arg(reinterpret_cast<quintptr>(m_coordinator), 0, 16).arg(m_serial);
}

size_t qHash(const ObjectID &id, size_t seed) noexcept
{
    return qHashMulti(seed, id.persistentStoreCoordinator(), id.serial());
}
