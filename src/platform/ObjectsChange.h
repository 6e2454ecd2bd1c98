#pragma once

#include <QList>
#include <QMetaType>

class ManagedObject;

// The objects one batch of changes inserted, updated and deleted; each object is
// listed once, in at most one of the three lists.
struct ObjectsChange
{
    QList<ManagedObject *> inserted;
    QList<ManagedObject *> updated;
    QList<ManagedObject *> deleted;

    bool isEmpty() const { return inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty(); }
};

Q_DECLARE_METATYPE(ObjectsChange)
