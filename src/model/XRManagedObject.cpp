/*
 * Looks up project objects through a ManagedObjectContext: all objects of an entity, objects
 * fetched through a named template of the coordinator's model, and this object mapped into another
 * context by its identifier. A null context yields an empty list or nullptr instead of a call on
 * it.
 */
#include "model/XRManagedObject.h"

#include "platform/ManagedObjectContext.h"
#include "platform/ManagedObjectModel.h"
#include "platform/PersistentStoreCoordinator.h"

#include <QDebug>

QList<ManagedObject *> XRManagedObject::findAllObjectsWithEntityName(
    const QString &entityName, ManagedObjectContext *context)
{
    return context ? context->executeFetchRequest(FetchRequest(entityName)) : QList<ManagedObject *>();
}

ManagedObject *XRManagedObject::objectInContextOfAnyType(ManagedObjectContext *context)
{
    // One graph per coordinator: every context of ours sees this very object.
    if (context && context->persistentStoreCoordinator() == persistentStoreCoordinator() && isAttached())
        return this;
    // Otherwise the object is looked up by its identifier; a null context gives nullptr and also
    // logs the warning.
    ManagedObject *object = context ? context->existingObjectWithID(objectID()) : nullptr;
    if (!object) {
        qWarning().noquote() << QStringLiteral(
            "WARNING: XRManagedObject - objectInContext: %1 not found in other context")
                                    .arg(objectID().toString());
    }
    return object;
}

QList<ManagedObject *> XRManagedObject::fetchObjects(ManagedObjectContext *context, const QString &entityName,
    const QString &templateName, const QVariantMap &variables, int fetchLimit)
{
    if (!context || !context->persistentStoreCoordinator())
        return {};
    FetchRequest request
        = context->persistentStoreCoordinator()->managedObjectModel()->fetchRequestFromTemplateWithName(
            templateName, variables);
    // The entity is set after the template is read, so the caller's entity name overrides the one
    // the template names; the limit is passed on as given.
    request.setEntityName(entityName);
    request.setFetchLimit(fetchLimit);
    return context->executeFetchRequest(request);
}
