#pragma once

class ManagedObject;

// Told before an object's journaled fields change (a setter, an insert, a delete, an
// undo, a redo or a rollback), while the object still shows its old values; told once
// more for the other object of a relationship that changes. Lets a caller remember what
// the graph held before a change without the journal's internals.
class StoreChangeObserver
{
public:
    virtual ~StoreChangeObserver() = default;
    virtual void objectWillChange(ManagedObject *object) = 0;
};
