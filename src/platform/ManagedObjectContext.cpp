/*
 * Carries inserts, deletes and field changes into a journal and an ObjectsChange batch kept by the
 * coordinator's recording context. takeChange() reduces that batch to lists holding each object
 * once and clears the markers the objects carry. announce() then makes the batch an undo step, or
 * notes it as a change outside the history, emits objectsDidChange() and drops the journal last.
 * Import contexts hand their batch to the main context through save() and didSave(). A hold runs
 * holdAnnouncements(), closeHeldBatch(), then releaseAnnouncements(); in between, the raised
 * undo-disabled depth keeps every change out of the history.
 */
#include "platform/ManagedObjectContext.h"

#include "platform/ChangeJournal.h"
#include "platform/ManagedObject.h"
#include "platform/ManagedObjectModel.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/UndoStack.h"
#include "platform/UndoStep.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <utility>

const QString ManagedObjectContext::ErrorDomain = QStringLiteral("ManagedObjectContext");

namespace {

Error contextError(ManagedObjectContext::ErrorCode code, const QString &description)
{
    return Error(ManagedObjectContext::ErrorDomain, int(code), { { Error::LocalizedDescriptionKey, description } });
}

// Keeps the objects that keep() accepts, in order; keep() sees each object once, in order.
template<typename Keep> void keepOnly(QList<ManagedObject *> &objects, const Keep &keep)
{
    // One pass that moves kept pointers forward and cuts the tail, with no second list; for
    // example [a, b, c] with b rejected becomes [a, c].
    qsizetype kept = 0;
    for (qsizetype index = 0; index < objects.size(); ++index) {
        if (keep(objects[index]))
            objects[kept++] = objects[index];
    }
    objects.resize(kept);
}

} // namespace

ManagedObjectContext::ManagedObjectContext(Kind kind, QObject *parent) : QObject(parent), m_kind(kind)
{
    // Only the main context gets an undo stack; import contexts keep it null, and the code below
    // checks it before using it.
    if (m_kind == Kind::Main)
        m_undoStack = new UndoStack(this);
}

ManagedObjectContext::ManagedObjectContext(PersistentStoreCoordinator *coordinator, Kind kind, QObject *parent)
    : ManagedObjectContext(kind, parent)
{
    setPersistentStoreCoordinator(coordinator);
}

ManagedObjectContext::~ManagedObjectContext()
{
    if (!m_coordinator)
        return;
    // Unsaved import changes are undone while the coordinator is still known, because
    // disconnecting drops the journal that could undo them.
    if (m_kind == Kind::Import)
        rollback();
    disconnectFromCoordinator();
}

void ManagedObjectContext::setPersistentStoreCoordinator(PersistentStoreCoordinator *coordinator)
{
    Q_ASSERT_X(!m_coordinator, "ManagedObjectContext", "the coordinator is set once");
    m_coordinator = coordinator;
    if (m_coordinator)
        m_coordinator->attachContext(this);
}

void ManagedObjectContext::disconnectFromCoordinator()
{
    m_coordinator->detachContext(this);
    if (m_undoStack)
        m_undoStack->clear();
    m_journal.reset();
    m_change = {};
    m_coordinator = nullptr;
}

ManagedObject *ManagedObjectContext::insertNewObjectForEntityForName(const QString &entityName)
{
    if (!m_coordinator)
        return nullptr;
    // The model makes the object; for an unknown entity it is null and nothing is inserted.
    ManagedObject *object = m_coordinator->managedObjectModel()->newObjectForEntityForName(entityName, *m_coordinator);
    if (object)
        insertObject(object);
    return object;
}

void ManagedObjectContext::insertObject(ManagedObject *object)
{
    Q_ASSERT_X(m_coordinator, "ManagedObjectContext", "inserting needs a coordinator");
    m_coordinator->registerObject(object);
    m_coordinator->willChange(object);
    ManagedObjectContext *recorder = m_coordinator->recordingContext();
    // The object is marked attached before attach() files it in inverses and indexes from the
    // values it already holds.
    object->m_state = ManagedObject::State::Attached;
    object->attach();
    if (!recorder->m_journal)
        recorder->m_journal = std::make_unique<ChangeJournal>(m_coordinator);
    recorder->m_journal->recordInsert(object);
    recorder->m_change.inserted.append(object);
    // Set only after recordInsert(), so that the changes awakeFromInsert() makes through setters
    // find their own inserting context and recordChange() skips them; undoing the insert covers
    // them.
    object->m_insertingContext = recorder;
    object->awakeFromInsert();
    // Once true has been reported, recomputing cannot change it, so the check is skipped.
    if (!recorder->m_reportedHasChanges)
        recorder->emitHasChangesIfChanged();
}

void ManagedObjectContext::deleteObject(ManagedObject *object)
{
    // A null object, one already deleted or detached, or one of another coordinator is ignored, so
    // a second delete of the same object does nothing.
    if (!object || !object->isAttached() || object->m_coordinator != m_coordinator)
        return;
    m_coordinator->willChange(object);
    // The delete rules run while the object is still attached, so they still see its
    // relationships; detach() then takes it out of its partners and the indexes.
    object->prepareForDeletion(this);
    object->detach();
    object->m_state = ManagedObject::State::Deleted;
    ManagedObjectContext *recorder = m_coordinator->recordingContext();
    if (!recorder->m_journal)
        recorder->m_journal = std::make_unique<ChangeJournal>(m_coordinator);
    // The journal keeps the deleted object, so its memory stays valid until the journal or an undo
    // step holding it goes.
    recorder->m_journal->recordDelete(object);
    recorder->m_change.deleted.append(object);
    if (!recorder->m_reportedHasChanges)
        recorder->emitHasChangesIfChanged();
}

void ManagedObjectContext::recordChange(ManagedObject *object, int property, StoreValue &&oldValue)
{
    // Taking back an insert takes back every change of the object with it.
    if (object->m_insertingContext == this)
        return;
    if (!m_journal)
        m_journal = std::make_unique<ChangeJournal>(m_coordinator);
    m_journal->recordChange(object, property, std::move(oldValue));
    // Reached only when the object was not inserted by this context; e.g. three changes to one old
    // object give three journal entries but one listing in updated.
    markUpdated(object);
    if (!m_reportedHasChanges)
        emitHasChangesIfChanged();
}

void ManagedObjectContext::markUpdated(ManagedObject *object)
{
    // The marker names one context only, so another context can take it over; takeChange() deals
    // with the listing this leaves behind.
    if (object->m_updatedInContext == this)
        return;
    object->m_updatedInContext = this;
    m_change.updated.append(object);
}

ObjectsChange ManagedObjectContext::takeChange()
{
    // Filtered in place: after a load the lists hold millions of objects.
    ObjectsChange change = std::exchange(m_change, {});
    // The deleted list is filtered first, while m_insertingContext still names this context; an
    // object inserted and deleted in the same batch is then announced in neither list.
    keepOnly(change.deleted, [this](const ManagedObject *object) { return object->m_insertingContext != this; });
    // Another context may have claimed the marker meanwhile: re-mark, then take each
    // object once.
    for (ManagedObject *object : std::as_const(change.updated))
        object->m_updatedInContext = this;
    // A pending insert or an update announces the object anyway.
    keepOnly(change.displayChanged, [this](ManagedObject *object) {
        // Runs before the updated list clears its markers, so an object still listed as updated
        // here is dropped from displayChanged and announced once.
        object->m_displayChangePending = false;
        return object->isAttached() && !object->m_insertingContext && object->m_updatedInContext != this;
    });
    // The first listing of an object finds the marker set and clears it, so a second listing of
    // the same object is dropped.
    keepOnly(change.updated, [this](ManagedObject *object) {
        if (object->m_updatedInContext != this)
            return false;
        object->m_updatedInContext = nullptr;
        return object->isAttached() && object->m_insertingContext != this;
    });
    // Comes last because the filters above read m_insertingContext, which this clears for every
    // inserted object, kept or not.
    keepOnly(change.inserted, [](ManagedObject *object) {
        object->m_insertingContext = nullptr;
        return object->isAttached();
    });
    return change;
}

QList<ManagedObject *> ManagedObjectContext::executeFetchRequest(const FetchRequest &request, Error *error) const
{
    if (!m_coordinator || !m_coordinator->hasStore()) {
        Error::set(error, contextError(ErrorCode::NoCoordinatorError, tr("The context has no persistent store.")));
        return {};
    }
    const ManagedObjectModel *model = m_coordinator->managedObjectModel();
    if (!model->hasEntity(request.entityName())) {
        Error::set(error,
            contextError(
                ErrorCode::UnknownEntityError, tr("The model has no entity named \"%1\".").arg(request.entityName())));
        return {};
    }
    QList<ManagedObject *> result;
    if (request.templateName().isEmpty()) {
        // Without a template every attached object of the entity is returned as the coordinator
        // gives it, with no sort.
        result = m_coordinator->attachedObjectsOfEntity(request.entityName());
    } else if (!model->hasFetchRequestTemplate(request.templateName())) {
        Error::set(error,
            contextError(ErrorCode::UnknownTemplateError,
                tr("The model has no fetch template named \"%1\".").arg(request.templateName())));
        return {};
    } else {
        result = model->answerTemplate(request, *m_coordinator);
        // The indexes behind the templates hold attached objects of the template's entity;
        // only a request for another entity needs filtering.
        if (model->entityNameOfTemplate(request.templateName()) != request.entityName()) {
            result.removeIf([&](const ManagedObject *object) { return object->entityName() != request.entityName(); });
        }
        // Creation order, so that equal look-ups give equal answers.
        if (result.size() > 1) {
            std::sort(result.begin(), result.end(),
                [](const ManagedObject *a, const ManagedObject *b) { return a->m_serial < b->m_serial; });
        }
    }
    // A limit of zero or less means no limit; a limit of 10 over 25 results keeps the first 10.
    if (request.fetchLimit() > 0 && result.size() > request.fetchLimit())
        result.resize(request.fetchLimit());
    return result;
}

ManagedObject *ManagedObjectContext::existingObjectWithID(const ObjectID &id, Error *error) const
{
    // A context without a coordinator reports every identifier as not found.
    ManagedObject *object = m_coordinator ? m_coordinator->objectForID(id) : nullptr;
    if (!object) {
        Error::set(error,
            contextError(ErrorCode::ObjectNotFoundError, tr("No object with the identifier %1.").arg(id.toString())));
    }
    return object;
}

ManagedObject *ManagedObjectContext::objectWithID(const ObjectID &id) const
{
    return existingObjectWithID(id);
}

void ManagedObjectContext::processPendingChanges()
{
    if (m_kind != Kind::Main || m_announcementsHeld)
        return;
    // The name is consumed even when nothing is processed, so a name set before an empty batch
    // does not pass to a later step.
    const QString actionName = std::exchange(m_undoActionName, {});
    // Without a journal only display changes, and what was merged during a hold, wait.
    if (!m_journal && m_change.isEmpty())
        return;
    const ObjectsChange change = takeChange();
    announce(change, std::move(m_journal), actionName);
}

void ManagedObjectContext::announce(
    const ObjectsChange &change, std::unique_ptr<ChangeJournal> journal, const QString &actionName)
{
    if (change.isEdit()) {
        if (m_undoDisabledDepth > 0) {
            // With no journal there is nothing whose values the history must keep.
            if (m_beyondUndo && journal)
                keepInUndoHistory(*journal);
            // Objects this change deleted are freed once the journal goes, so steps that refer to
            // them must go first.
            forgetUndoHistoryReaching(change.deleted);
            noteChangeWithoutUndo();
        } else {
            pushUndoStep(std::move(journal), actionName);
        }
    }
    if (!change.isEmpty())
        emit objectsDidChange(change);
    // A journal kept by no step frees its deleted objects only now that they were announced.
    journal.reset();
    emitHasChangesIfChanged();
}

void ManagedObjectContext::pushUndoStep(std::unique_ptr<ChangeJournal> journal, const QString &name)
{
    m_changedSinceSave = true;
    m_undoStack->push(std::make_unique<UndoStep>(this, std::move(journal), name));
}

void ManagedObjectContext::performWithoutUndo(const std::function<void()> &work, ChangesWithoutUndo changes)
{
    // The user's pending edits become their own step before the depth rises; the second call below
    // announces the work's changes while the depth is still raised, so they get no step.
    processPendingChanges();
    // The previous flag is restored afterwards, so nested calls each see their own setting.
    const bool wasUnsaved = std::exchange(m_unsavedWithoutUndo, changes == ChangesWithoutUndo::AreUnsaved);
    ++m_undoDisabledDepth;
    work();
    processPendingChanges();
    --m_undoDisabledDepth;
    m_unsavedWithoutUndo = wasUnsaved;
}

void ManagedObjectContext::performBeyondUndo(const std::function<void()> &work)
{
    // Processing first keeps the pending edits out of keepInUndoHistory(), which is applied only
    // to the work's journal.
    processPendingChanges();
    const bool wasBeyondUndo = std::exchange(m_beyondUndo, true);
    performWithoutUndo(work);
    m_beyondUndo = wasBeyondUndo;
}

void ManagedObjectContext::holdAnnouncements()
{
    Q_ASSERT_X(m_kind == Kind::Main && !m_announcementsHeld, "ManagedObjectContext", "one hold of a main context");
    processPendingChanges();
    // Raising the depth also makes recordsImportsAsUndoSteps() false, so imports committed during
    // the hold become no undo step.
    ++m_undoDisabledDepth;
    m_announcementsHeld = true;
    m_heldBatchClosed = false;
    // Objects made from here on have this serial or a later one; that is how closeHeldBatch() and
    // keepMergedChange() tell them apart.
    m_firstSerialOfHold = m_coordinator->nextSerial();
}

void ManagedObjectContext::closeHeldBatch()
{
    Q_ASSERT_X(m_announcementsHeld && !m_heldBatchClosed, "ManagedObjectContext", "a held batch is closed once");
    m_heldBatchClosed = true;
    ObjectsChange change = takeChange();
    // An object made during the hold is announced as inserted only, and not at all once
    // deleted again.
    const auto madeDuringHold = [this](const ManagedObject *object) { return isMadeDuringHold(object); };
    const auto madeBefore = [this](const ManagedObject *object) { return !isMadeDuringHold(object); };
    // Only when an object made during the hold was deleted can a merged insert have left the
    // graph, so the pass over the merged inserts runs only then.
    const bool madeObjectDeleted = std::any_of(change.deleted.cbegin(), change.deleted.cend(), madeDuringHold);
    keepOnly(change.deleted, madeBefore);
    keepOnly(change.updated, madeBefore);
    keepOnly(change.displayChanged, madeBefore);
    QList<ManagedObject *> merged = std::exchange(m_heldMergedInserts, {});
    if (madeObjectDeleted)
        keepOnly(merged, [](const ManagedObject *object) { return object->isAttached(); });
    // The context's own inserts (a scan's few) join the merged ones, not the other way
    // round, which would copy a load's whole list.
    merged.append(change.inserted);
    change.inserted = std::move(merged);
    m_closedHeldChange = std::move(change);
    // The journal is kept aside until the last part is released, so its deleted objects outlive
    // every announcement of them.
    m_closedHeldJournal = std::move(m_journal);
}

void ManagedObjectContext::releaseAnnouncements()
{
    while (releaseAnnouncements(std::numeric_limits<qsizetype>::max())) { }
}

bool ManagedObjectContext::releaseAnnouncements(qsizetype objectCount)
{
    if (!m_announcementsHeld)
        return false;
    // A batch not closed ahead goes out as one change.
    if (!m_heldBatchClosed) {
        closeHeldBatch();
        // Closing here takes the whole batch at once, so the count given is ignored.
        objectCount = std::numeric_limits<qsizetype>::max();
    }
    ObjectsChange part = takeClosedHeldObjects(objectCount);
    // For example, 2500 objects in parts of 1000: the first two calls return true, and the third
    // announces 500 and ends the hold.
    if (!m_closedHeldChange.isEmpty()) {
        announce(part, nullptr, QString());
        return true;
    }
    m_announcementsHeld = false;
    // The hold ends before this announce so that the final processPendingChanges() runs; changes
    // recorded after the close go out with the depth still raised and make no step.
    announce(part, std::move(m_closedHeldJournal), QString());
    processPendingChanges();
    --m_undoDisabledDepth;
    return false;
}

ObjectsChange ManagedObjectContext::takeClosedHeldObjects(qsizetype objectCount)
{
    ObjectsChange part;
    qsizetype left = objectCount;
    const auto take = [&left](QList<ManagedObject *> &from, QList<ManagedObject *> &to) {
        const qsizetype count = std::min(left, from.size());
        // A list that fits the rest of the budget is moved whole rather than copied; for example,
        // with 1000 left, 300 deleted and 2000 updated, the part gets 300 and 700, and 1300
        // updated stay.
        if (count == from.size()) {
            to = std::exchange(from, {});
        } else {
            to = from.first(count);
            from.remove(0, count);
        }
        left -= count;
    };
    take(m_closedHeldChange.deleted, part.deleted);
    take(m_closedHeldChange.updated, part.updated);
    take(m_closedHeldChange.inserted, part.inserted);
    take(m_closedHeldChange.displayChanged, part.displayChanged);
    return part;
}

void ManagedObjectContext::noteChangeWithoutUndo()
{
    // Resetting the clean index leaves no step matching the files, so the document reads as
    // unsaved; with MatchDisk and a raised depth the clean index stays where it is.
    if (m_undoDisabledDepth == 0 || m_unsavedWithoutUndo)
        m_undoStack->resetClean();
}

bool ManagedObjectContext::hasChanges() const
{
    // Import contexts have only their journal; the main context also counts steps processed,
    // undone or redone since its last save.
    return (m_journal && !m_journal->isEmpty()) || m_changedSinceSave;
}

bool ManagedObjectContext::save(Error *error)
{
    if (!m_coordinator || !m_coordinator->hasStore())
        return Error::set(
            error, contextError(ErrorCode::NoCoordinatorError, tr("The context has no persistent store.")));
    if (m_kind == Kind::Main) {
        processPendingChanges();
        // For the main context a save only processes the pending batch and clears the unsaved
        // flag.
        m_changedSinceSave = false;
        emitHasChangesIfChanged();
        return true;
    }
    const ObjectsChange change = takeChange();
    std::unique_ptr<ChangeJournal> journal = std::move(m_journal);
    ManagedObjectContext *main = m_coordinator->mainContext();
    // Committed while the main context records the user's edits (an import by the
    // user): one undo step of it, named as the main context's next step.
    if (main && main->recordsImportsAsUndoSteps() && change.isEdit()) {
        // The name is taken before the main context processes its own pending edits, so those get
        // an unnamed step and the import's step gets the name.
        const QString name = std::exchange(main->m_undoActionName, {});
        main->processPendingChanges();
        // The main context merges during this signal; recordsImportsAsUndoSteps() being true there
        // keeps it from resetting the clean index.
        emit didSave(change);
        main->pushUndoStep(std::move(journal), name);
        emitHasChangesIfChanged();
        main->emitHasChangesIfChanged();
        return true;
    }
    // The main context's history may refer to the deleted objects, which are freed below.
    if (main && !change.deleted.isEmpty()) {
        // Pending edits become a step first, so that the check below also sees them.
        main->processPendingChanges();
        main->forgetUndoHistoryReaching(change.deleted);
    }
    // Without deletes the journal frees nothing when it goes: it goes before the merge,
    // which a load's million inserts would otherwise meet beside it.
    if (journal && !journal->hasDeletes())
        journal.reset();
    // A journal holding deletes is still alive here, so the deleted objects stay valid while
    // receivers merge.
    emit didSave(change);
    journal.reset();
    emitHasChangesIfChanged();
    return true;
}

void ManagedObjectContext::rollback()
{
    if (!m_journal)
        return;
    m_journal->undo();
    // Taking the change clears the inserting and updated markers the batch left on objects, and
    // its lists are thrown away.
    takeChange();
    m_journal.reset();
    emitHasChangesIfChanged();
}

QList<ManagedObject *> ManagedObjectContext::insertedObjects() const
{
    QList<ManagedObject *> result;
    // Objects inserted and then deleted in the same batch are left out.
    for (ManagedObject *object : m_change.inserted) {
        if (object->isAttached())
            result.append(object);
    }
    return result;
}

void ManagedObjectContext::mergeChangesFromContextDidSave(const ObjectsChange &change)
{
    if (change.isEmpty())
        return;
    if (m_announcementsHeld) {
        // During a hold the commit joins the held batch and nothing is announced.
        keepMergedChange(change);
        return;
    }
    // A user's import is an undo step of its own (see save()); loading is none.
    if (change.isEdit() && m_undoStack && !recordsImportsAsUndoSteps())
        noteChangeWithoutUndo();
    emit objectsDidChange(change);
}

bool ManagedObjectContext::isMadeDuringHold(const ManagedObject *object) const
{
    return object->m_serial >= m_firstSerialOfHold;
}

void ManagedObjectContext::keepMergedChange(const ObjectsChange &change)
{
    // Inserts stay unmarked and apart: a load merges millions of objects, and marking
    // each here to clear it again at the close cost two passes over memory. The close
    // tells them by their serials (see closeHeldBatch()).
    if (m_heldMergedInserts.isEmpty())
        m_heldMergedInserts = change.inserted;
    else
        m_heldMergedInserts.append(change.inserted);
    // A load's imports update its new objects over and over (a key's comment in each
    // language): those are announced as inserted, and listed once more here each time.
    for (ManagedObject *object : change.updated) {
        // Objects made during the hold are announced as inserted, so their updates are not listed.
        if (!isMadeDuringHold(object))
            markUpdated(object);
    }
    m_change.deleted.append(change.deleted);
    for (ManagedObject *object : change.displayChanged) {
        if (!isMadeDuringHold(object))
            markDisplayChanged(object);
    }
}

void ManagedObjectContext::didUndoOrRedo(const ObjectsChange &change)
{
    m_changedSinceSave = true;
    if (!change.isEmpty())
        emit objectsDidChange(change);
    emitHasChangesIfChanged();
}

void ManagedObjectContext::forgetUndoHistoryReaching(const QList<ManagedObject *> &deleted)
{
    if (deleted.isEmpty() || m_undoStack->count() == 0)
        return;
    // The set is built once, and the first step referring to any of the objects clears the whole
    // history.
    const QSet<ManagedObject *> gone(deleted.cbegin(), deleted.cend());
    for (int index = 0; index < m_undoStack->count(); ++index) {
        if (static_cast<const UndoStep *>(m_undoStack->command(index))->refersToAny(gone)) {
            clearUndoHistory();
            return;
        }
    }
}

void ManagedObjectContext::keepInUndoHistory(const ChangeJournal &given)
{
    for (int index = 0; index < m_undoStack->count(); ++index) {
        // Steps already adjusted before a refusal are dropped by the clearing as well.
        if (!static_cast<UndoStep *>(m_undoStack->command(index))->keepAsGiven(given)) {
            clearUndoHistory();
            return;
        }
    }
}

void ManagedObjectContext::clearUndoHistory()
{
    // Read before clearing, so that a document that was unsaved still reads as unsaved after it.
    const bool saved = m_undoStack->isClean();
    m_undoStack->clear();
    if (!saved)
        m_undoStack->resetClean();
    emit undoHistoryCleared();
}

void ManagedObjectContext::markDisplayChanged(ManagedObject *object)
{
    // The flag stops a second listing; takeChange() clears it again.
    if (object->m_displayChangePending)
        return;
    object->m_displayChangePending = true;
    m_change.displayChanged.append(object);
}

void ManagedObjectContext::emitHasChangesIfChanged()
{
    // Nothing is reported during a hold; the release reports the state once it ends.
    if (m_announcementsHeld)
        return;
    const bool changes = hasChanges();
    if (changes == m_reportedHasChanges)
        return;
    m_reportedHasChanges = changes;
    emit hasChangesChanged(changes);
}
