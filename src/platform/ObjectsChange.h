#pragma once

#include <QList>
#include <QMetaType>

class ManagedObject;

// The objects one batch of changes inserted, updated and deleted, and those whose
// display-only fields changed (a token's visibility or warning, a language's column);
// each object is listed once, in at most one of the four lists. Display changes are
// no edits: they are not undone and mark nothing for saving.
struct ObjectsChange
{
    QList<ManagedObject *> inserted;
    QList<ManagedObject *> updated;
    QList<ManagedObject *> deleted;
    QList<ManagedObject *> displayChanged;

    bool isEmpty() const { return !isEdit() && displayChanged.isEmpty(); }
    // Whether the batch changed what is saved (and so is one undo step).
    bool isEdit() const { return !inserted.isEmpty() || !updated.isEmpty() || !deleted.isEmpty(); }
};

Q_DECLARE_METATYPE(ObjectsChange)
