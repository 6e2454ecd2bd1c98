/*
 * Routes each property change of a managed object through its coordinator when it has one. The
 * coordinator is told first, then the value is exchanged, then the recording context, if any, gets
 * the change. The change helpers return early when the new value equals the current one.
 */
#include "platform/ManagedObject.h"

#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"

ObjectID ManagedObject::objectID() const
{
    return ObjectID(m_coordinator, m_serial);
}

ManagedObjectContext *ManagedObject::managedObjectContext() const
{
    // The inserting context comes first, then the coordinator's main context, then its recording
    // context.
    if (m_insertingContext)
        return m_insertingContext;
    if (!m_coordinator)
        return nullptr;
    if (ManagedObjectContext *main = m_coordinator->mainContext())
        return main;
    return m_coordinator->recordingContext();
}

void ManagedObject::changeValue(int property, StoreValue &value)
{
    // Without a coordinator the value is set with no notice and no record.
    if (!m_coordinator) {
        exchangeValue(property, value);
        return;
    }
    // willChange is called before the exchange, while the property still holds its current value.
    m_coordinator->willChange(this, value.object);
    exchangeValue(property, value);
    if (ManagedObjectContext *context = m_coordinator->recordingContext())
        context->recordChange(this, property, std::move(value));
}

void ManagedObject::changeText(int property, const QString &current, const QString &text)
{
    // A null text (never set) and an empty one are different values.
    if (current == text && current.isNull() == text.isNull())
        return;
    StoreValue value { text };
    changeValue(property, value);
}

void ManagedObject::changeNumber(int property, qint64 current, qint64 number)
{
    if (current == number)
        return;
    StoreValue value;
    value.number = number;
    changeValue(property, value);
}

void ManagedObject::changeObject(int property, const ManagedObject *current, ManagedObject *object)
{
    if (current == object)
        return;
    StoreValue value;
    value.object = object;
    changeValue(property, value);
}

void ManagedObject::changeMembership(int property, bool isMember, ManagedObject *partner, bool member)
{
    // A null partner, or no change in membership, does nothing; otherwise the number is 1 to join
    // and 0 to leave.
    if (!partner || isMember == member)
        return;
    StoreValue value;
    value.object = partner;
    value.number = member;
    changeValue(property, value);
}

void ManagedObject::noteDisplayChange()
{
    // Only an attached object marks the main context, so m_coordinator is assumed non-null below.
    if (!isAttached())
        return;
    if (ManagedObjectContext *main = m_coordinator->mainContext())
        main->markDisplayChanged(this);
}
