#pragma once

#include "platform/Error.h"
#include "platform/FetchRequest.h"
#include "platform/ObjectID.h"
#include "platform/ObjectsChange.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/StoreValue.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class ChangeJournal;
class ManagedObject;
class UndoStack;

// The view through which code inserts, changes, deletes and fetches the objects of one
// coordinator. All contexts of a coordinator share one graph: a change is visible at
// once everywhere and is journaled in the coordinator's recording context.
//
// The main context (one per coordinator) is the document's live graph: every
// processPendingChanges() turns the changes since the last one into one undo step and
// one objectsDidChange(). An import context is a unit of work: save() commits it and
// emits didSave() for the main context to merge; rollback() or destruction unsaved
// takes all of its changes back.
class ManagedObjectContext : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Main, Import };
    static const QString ErrorDomain;
    enum class ErrorCode {
        NoCoordinatorError = 1,
        ObjectNotFoundError = 2,
        UnknownEntityError = 3,
        UnknownTemplateError = 4
    };

    explicit ManagedObjectContext(Kind kind = Kind::Main, QObject *parent = nullptr);
    ManagedObjectContext(PersistentStoreCoordinator *coordinator, Kind kind = Kind::Main, QObject *parent = nullptr);
    // An import context that was not saved rolls back.
    ~ManagedObjectContext() override;

    Kind kind() const { return m_kind; }
    PersistentStoreCoordinator *persistentStoreCoordinator() const { return m_coordinator; }
    // Once per context; an import context becomes the recording context from here on.
    void setPersistentStoreCoordinator(PersistentStoreCoordinator *coordinator);

    template<class T> T *insertNewObject()
    {
        return insertNewObject<T>([](T *) {});
    }
    // Sets the new object's fields before it joins the graph: the setters then neither
    // journal nor update indexes, and attach() files the object once with its values.
    template<class T, class Initializer> T *insertNewObject(Initializer &&initialize)
    {
        Q_ASSERT_X(m_coordinator, "ManagedObjectContext", "inserting needs a coordinator");
        T *object = m_coordinator->makeObject<T>();
        initialize(object);
        insertObject(object);
        return object;
    }
    // nullptr for an entity the model does not know.
    ManagedObject *insertNewObjectForEntityForName(const QString &entityName);
    // Applies the delete rules and takes the object out of the graph; the memory lives
    // on while a journal or undo step refers to the object.
    void deleteObject(ManagedObject *object);

    // The matching attached objects in creation order, at most fetchLimit of them; an
    // empty list and an error without store or with an unknown entity or template.
    QList<ManagedObject *> executeFetchRequest(const FetchRequest &request, Error *error = nullptr) const;

    // The attached object with the identifier; nullptr and an error when there is none.
    ManagedObject *existingObjectWithID(const ObjectID &id, Error *error = nullptr) const;
    ManagedObject *objectWithID(const ObjectID &id) const;

    // Main context: closes the current batch of changes into one undo step and emits
    // objectsDidChange() with it. Import contexts keep their changes until save().
    void processPendingChanges();
    // Names the undo step that the next processPendingChanges() closes, as the Edit
    // menu shows it ("Edit Translation"); the name goes with that step only.
    void setUndoActionName(const QString &name) { m_undoActionName = name; }
    // What changes made without undo leave: reading from disk leaves the graph as the
    // files are; an import leaves changes to save, which no step of the history holds.
    enum class ChangesWithoutUndo { MatchDisk, AreUnsaved };
    // Runs work whose changes are not the user's edits (loading, reloading, importing):
    // pending edits are processed first, and the work's changes are announced like
    // others but leave no undo step. Unsaved changes leave no index of the stack clean.
    void performWithoutUndo(
        const std::function<void()> &work, ChangesWithoutUndo changes = ChangesWithoutUndo::MatchDisk);
    // The same for what the graph takes from disk for good (a save keeping another
    // program's texts and keys): undoing or redoing a step of the history leaves the
    // values, objects and deletions of the work as it left them. Where a step cannot (it
    // refers to an object the work deleted, or brings in or takes out what the work
    // changed or hung new objects on; see ChangeJournal::keepAsGiven()), the history is
    // cleared and undoHistoryCleared() tells why.
    void performBeyondUndo(const std::function<void()> &work);
    bool hasChanges() const;
    // Lends the main context to a thread that fills the store (loading) while this
    // thread stays away from the graph: until releaseAnnouncements() nothing is announced
    // and nothing becomes an undo step; processPendingChanges() keeps its batch, and
    // what import contexts commit is kept for the release. Call both on the context's
    // own thread, the release once the filling thread is done.
    void holdAnnouncements();
    // On the filling thread, once it is done: sorts what was kept into the change to
    // announce, so that the release on this thread only announces it. Once per hold.
    void closeHeldBatch();
    // Ends the hold: announces what was kept as one objectsDidChange() (no undo step).
    void releaseAnnouncements();
    // The same in parts of at most objectCount objects, one objectsDidChange() each, so
    // that the event loop can run between them (a batch not closed ahead goes out as
    // one); false once the hold is over.
    bool releaseAnnouncements(qsizetype objectCount);
    bool holdsAnnouncements() const { return m_announcementsHeld; }
    // Import: commits the changes and emits didSave() with them (the main context merges
    // there); outside the main context's performWithoutUndo() the commit is one undo step
    // of the main context, named by its setUndoActionName(). Main: processes pending changes and marks the graph saved;
    // whether the files match the history's current step is the document's to say (the undo stack's clean index).
    bool save(Error *error = nullptr);
    // Takes back the changes not yet committed (import) or processed (main).
    void rollback();
    // Inserted through this context and not yet committed (import: saved; main: processed).
    QList<ManagedObject *> insertedObjects() const;

    // The main context's undo stack (nullptr for import contexts); clearing it is how
    // loading forgets the history. Objects deleted for good (a committed import, a
    // change made without undo) are freed: when a step of the history refers to one,
    // the whole history is cleared and undoHistoryCleared() tells why undo is gone.
    UndoStack *undoStack() const { return m_undoStack; }

public slots:
    // Announces an import context's committed changes through objectsDidChange(); the
    // objects are in the graph already. An import by the user (not loading or
    // reloading: outside performWithoutUndo()) is one undo step of this context.
    void mergeChangesFromContextDidSave(const ObjectsChange &change);

signals:
    void objectsDidChange(const ObjectsChange &change);
    // Import contexts, once per successful save.
    void didSave(const ObjectsChange &change);
    void hasChangesChanged(bool hasChanges);
    // Main: the history was dropped because it referred to objects deleted for good.
    void undoHistoryCleared();

private:
    friend class PersistentStoreCoordinator;
    friend class ManagedObject;
    friend class UndoStep;

    void insertObject(ManagedObject *object);
    void recordChange(ManagedObject *object, int property, StoreValue &&oldValue);
    void markUpdated(ManagedObject *object);
    void markDisplayChanged(ManagedObject *object);
    // The batch recorded so far, with each object in one list only; resets the batch.
    ObjectsChange takeChange();
    void emitHasChangesIfChanged();
    void didUndoOrRedo(const ObjectsChange &change);
    // Makes the batch an undo step or notes it as none, announces it, and frees the
    // objects it deleted unless a step keeps them.
    void announce(const ObjectsChange &change, std::unique_ptr<ChangeJournal> journal, const QString &actionName);
    // The next objects of the closed held batch, deleted first, then updated, inserted
    // and display changes.
    ObjectsChange takeClosedHeldObjects(qsizetype objectCount);
    // During a hold: an import context's commit joins the pending batch.
    void keepMergedChange(const ObjectsChange &change);
    bool isMadeDuringHold(const ManagedObject *object) const;
    void pushUndoStep(std::unique_ptr<ChangeJournal> journal, const QString &name);
    // Main: the user's edits are recorded (no performWithoutUndo() runs).
    bool recordsImportsAsUndoSteps() const { return m_kind == Kind::Main && m_undoDisabledDepth == 0; }
    // Changes outside the history: no step of it matches the graph unless they only
    // brought in what is on disk.
    void noteChangeWithoutUndo();
    // Clears the history when a step refers to one of the objects, which are about to
    // be freed; a document with unsaved changes stays unsaved.
    void forgetUndoHistoryReaching(const QList<ManagedObject *> &deleted);
    // Makes every step leave what the journal changed as it is (performBeyondUndo()).
    void keepInUndoHistory(const ChangeJournal &given);
    void clearUndoHistory();
    // The coordinator goes away first: forget the graph.
    void disconnectFromCoordinator();

    Kind m_kind;
    PersistentStoreCoordinator *m_coordinator = nullptr;
    std::unique_ptr<ChangeJournal> m_journal;
    ObjectsChange m_change;
    UndoStack *m_undoStack = nullptr;
    // Main: a processed, undone or redone change since the last save.
    bool m_changedSinceSave = false;
    bool m_reportedHasChanges = false;
    QString m_undoActionName;
    int m_undoDisabledDepth = 0;
    bool m_unsavedWithoutUndo = false;
    bool m_beyondUndo = false;
    bool m_announcementsHeld = false;
    bool m_heldBatchClosed = false;
    // Objects with this serial or a later one were made during the hold.
    quint32 m_firstSerialOfHold = 0;
    // What import contexts inserted during the hold, kept apart from the batch.
    QList<ManagedObject *> m_heldMergedInserts;
    ObjectsChange m_closedHeldChange;
    std::unique_ptr<ChangeJournal> m_closedHeldJournal;
};
