#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

class PersistentStoreCoordinator;

// Names one object of one coordinator for the coordinator's whole life; serials are
// never reused, so a stale identifier finds nothing rather than another object.
class ObjectID
{
public:
    ObjectID() = default;
    ObjectID(const PersistentStoreCoordinator *coordinator, quint32 serial);

    bool isNull() const { return m_serial == 0; }
    const PersistentStoreCoordinator *persistentStoreCoordinator() const { return m_coordinator; }
    quint32 serial() const { return m_serial; }
    // For console lines such as the objectInContext warning.
    QString toString() const;

    friend bool operator==(const ObjectID &, const ObjectID &) = default;

private:
    const PersistentStoreCoordinator *m_coordinator = nullptr;
    quint32 m_serial = 0;
};

size_t qHash(const ObjectID &id, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(ObjectID)
