#pragma once

#include "platform/ObjectID.h"
#include "platform/StoreValue.h"

#include <QList>
#include <QString>

#include <optional>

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
    // The objects this one hangs on through its to-one relationships (nulls included);
    // none when the entity does not say. The store asks it of objects inserted beyond
    // undo, to tell whether a step of the history could take one of those from under
    // them or bring in a second object hanging on the same ones.
    virtual std::optional<QList<const ManagedObject *>> toOnePartners() const { return std::nullopt; }

protected:
    // For setters: swaps `value` into the field via exchangeValue(), then journals the
    // old value (now in `value`) in the recording context and marks the object updated.
    void changeValue(int property, StoreValue &value);
    // The usual setters: nothing happens when the value stays the same.
    void changeText(int property, const QString &current, const QString &text);
    void changeNumber(int property, qint64 current, qint64 number);
    void changeObject(int property, const ManagedObject *current, ManagedObject *object);
    // For the setters of a many-to-many relationship (on the side that journals it):
    // puts the partner in (`member`) or takes it out through changeValue().
    void changeMembership(int property, bool isMember, ManagedObject *partner, bool member);
    // For setters of display-only fields (not journaled, not undone): lists the object
    // under displayChanged in the main context's next objectsDidChange().
    void noteDisplayChange();
    template<class T> void setDisplayField(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        noteDisplayChange();
    }
    // For exchangeValue() of such a relationship: value.object is the partner, value.number
    // the wanted membership; leaves the previous membership in value.number.
    template<class Self, class Partner>
    void exchangeMembership(QList<Partner *> &own, QList<Self *> &inverse, StoreValue &value)
    {
        auto *partner = static_cast<Partner *>(value.object);
        auto *self = static_cast<Self *>(this);
        const bool wasMember = own.contains(partner);
        if (value.number && !wasMember) {
            own.append(partner);
            if (isAttached())
                inverse.append(self);
        } else if (!value.number && wasMember) {
            removeFromToMany(own, partner);
            removeFromToMany(inverse, self);
        }
        value.number = wasMember;
    }
    // Takes one object out of a to-many list, looking from the end (where the delete
    // rules and rollbacks, which run newest first, find it at once).
    template<class T> static void removeFromToMany(QList<T *> &list, const T *object)
    {
        const qsizetype position = list.lastIndexOf(const_cast<T *>(object));
        if (position >= 0)
            list.remove(position);
    }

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
    // Listed in the main context's pending display changes already.
    bool m_displayChangePending = false;
    // The size the coordinator's arena gave the object (see PersistentStoreCoordinator::makeObject()).
    quint16 m_arenaSize = 0;
};
