#pragma once

#include "platform/ObjectID.h"
#include "platform/StoreValue.h"

#include <QString>

class ManagedObjectContext;
class PersistentStoreCoordinator;

// Base of every entity of the object graph: identity, life-cycle state and the hooks
// through which the store journals, undoes and redoes changes of the entity's fields.
//
// Entities are plain classes (a project holds a million of them). A setter calls
// changeValue(); the store calls exchangeValue() to undo and redo, attach()/detach()
// to put an object into the graph or take it out, and prepareForDeletion() to apply
// the delete rules. Objects are owned by their coordinator.
class ManagedObject
{
public:
    ManagedObject() = default;
    virtual ~ManagedObject() = default;
    ManagedObject(const ManagedObject &) = delete;
    ManagedObject &operator=(const ManagedObject &) = delete;

    virtual QString entityName() const = 0;

    ObjectID objectID() const;
    PersistentStoreCoordinator *persistentStoreCoordinator() const { return m_coordinator; }
    // The context whose uncommitted insert this is, else the coordinator's main context.
    ManagedObjectContext *managedObjectContext() const;

    // Inserted through a context and not yet saved (import) or processed (main).
    bool isInserted() const { return m_insertingContext != nullptr; }
    bool isDeleted() const { return m_state == State::Deleted; }
    // In the graph: inserted and neither deleted nor taken out by undo or rollback.
    bool isAttached() const { return m_state == State::Attached; }

    // Called once when the object is inserted into a context.
    virtual void awakeFromInsert() { }

protected:
    // For setters: swaps `value` into the field via exchangeValue(), then journals the
    // old value (now in `value`) in the recording context and marks the object updated.
    void changeValue(int property, StoreValue &value);

    // Swaps the field with `value`, keeping inverses and indexes in step while the
    // object is attached. No journaling: the journal itself calls this to undo and redo.
    virtual void exchangeValue(int property, StoreValue &value) = 0;
    // Adds the object to its partners' inverse relationships and to the indexes, from
    // its own fields; detach() takes it out again and leaves its own fields as they are.
    virtual void attach() { }
    virtual void detach() { }
    // The delete rules: deletes or nullifies partners through the context before the
    // object itself is detached.
    virtual void prepareForDeletion(ManagedObjectContext *context) { Q_UNUSED(context) }

private:
    friend class PersistentStoreCoordinator;
    friend class ManagedObjectContext;
    friend class ChangeJournal;

    enum class State : quint8 { New, Attached, Detached, Deleted };

    PersistentStoreCoordinator *m_coordinator = nullptr;
    // The context whose journal holds this object's insert until it is committed;
    // changes of such an object need no journal entry (undoing the insert suffices).
    ManagedObjectContext *m_insertingContext = nullptr;
    // The context whose pending change lists this object as updated already.
    ManagedObjectContext *m_updatedInContext = nullptr;
    quint32 m_serial = 0;
    State m_state = State::New;
};
