#pragma once

#include "platform/ManagedObject.h"

#include <QList>
#include <QString>

class ManagedObjectContext;

// Base of the project entities that are looked up across contexts.
class XRManagedObject : public ManagedObject
{
public:
    // Every object of the entity (no predicate, no order).
    static QList<ManagedObject *> findAllObjectsWithEntityName(
        const QString &entityName, ManagedObjectContext *context);

    // This object as seen through `context`: the object itself when the context works
    // on its coordinator and the object is in the graph, else the object with its
    // identifier there; nullptr (with a console warning) when there is none.
    template<class T = XRManagedObject> T *objectInContext(ManagedObjectContext *context)
    {
        return static_cast<T *>(objectInContextOfAnyType(context));
    }

private:
    ManagedObject *objectInContextOfAnyType(ManagedObjectContext *context);
};
