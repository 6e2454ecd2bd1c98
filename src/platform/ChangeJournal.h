#pragma once

#include "platform/ObjectsChange.h"
#include "platform/StoreValue.h"

#include <QSet>

#include <vector>

class ManagedObject;
class PersistentStoreCoordinator;

// The changes one context made, in order, so that they can be taken back and made
// again: inserts, deletes and the old values of changed properties. Undo and redo
// swap each entry's value with the object's, so one entry serves both directions.
//
// Objects out of the graph belong to the journal that took them out: while applied it
// frees its deleted objects when it goes, while undone its inserted ones.
class ChangeJournal
{
public:
    explicit ChangeJournal(PersistentStoreCoordinator *coordinator);
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal &) = delete;
    ChangeJournal &operator=(const ChangeJournal &) = delete;

    bool isEmpty() const { return m_entries.empty(); }
    // Whether it took an object out of the graph: only then does its going free one.
    bool hasDeletes() const { return m_hasDeletes; }
    void recordInsert(ManagedObject *object);
    void recordDelete(ManagedObject *object);
    void recordChange(ManagedObject *object, int property, StoreValue &&oldValue);
    // Whether undoing or redoing would touch one of the objects, as the changed object
    // or as a relationship's value.
    bool refersToAny(const QSet<ManagedObject *> &objects) const;
    // Makes undoing and redoing this journal leave the values that the given one changed
    // and the objects it inserted as they are now. False when it cannot: this journal
    // inserts or deletes an object whose values the given one changed, a partner that an
    // object the given one inserted hangs on, or an object hanging on the same partners
    // as one of those; or the given journal inserts an object that does not name its
    // partners. Objects the given journal deletes are the caller's to check (refersToAny).
    bool keepAsGiven(const ChangeJournal &given);

    // Both return what the step did to the graph, for objectsDidChange().
    ObjectsChange undo();
    ObjectsChange redo();

private:
    enum Kind : int { Insert = -1, Delete = -2 };
    // A load journals a million inserts, which have no value: a change keeps its value
    // apart, so that an insert costs a sixth of the room.
    struct Entry
    {
        ManagedObject *object;
        int kind; // Insert, Delete or the property changed
        quint32 value; // a change's old value in m_values
    };
    void apply(Entry &entry, bool forward);
    static bool isInsertOrDelete(const Entry &entry) { return entry.kind == Insert || entry.kind == Delete; }
    // The object a change's value refers to; null for inserts and deletes.
    ManagedObject *valueObject(const Entry &entry) const;
    // Whether the entry changes the same value as the given journal's: a property of one
    // object (for a keyed property, such as a language's comment, of the same key).
    bool changeSameValue(const Entry &entry, const ChangeJournal &given, const Entry &other) const;
    ObjectsChange changeOfLastApply(bool forward) const;

    PersistentStoreCoordinator *m_coordinator;
    std::vector<Entry> m_entries;
    std::vector<StoreValue> m_values;
    bool m_applied = true;
    bool m_hasDeletes = false;
};
