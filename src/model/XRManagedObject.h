#pragma once

#include "platform/ManagedObject.h"

#include <QList>
#include <QString>
#include <QVariantMap>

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

protected:
    // The find pattern of the entities: the named template with its variables, the
    // entity set explicitly, an optional limit; a failed fetch gives an empty list.
    template<class T>
    static QList<T *> fetch(
        ManagedObjectContext *context, const QString &templateName, const QVariantMap &variables, int fetchLimit = 0)
    {
        return castList<T>(fetchObjects(context, T::EntityName, templateName, variables, fetchLimit));
    }
    template<class T> static QList<T *> castList(const QList<ManagedObject *> &objects)
    {
        QList<T *> result;
        result.reserve(objects.size());
        for (ManagedObject *object : objects)
            result.append(static_cast<T *>(object));
        return result;
    }

private:
    static QList<ManagedObject *> fetchObjects(ManagedObjectContext *context, const QString &entityName,
        const QString &templateName, const QVariantMap &variables, int fetchLimit);
    ManagedObject *objectInContextOfAnyType(ManagedObjectContext *context);
};
