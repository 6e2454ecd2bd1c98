/*
 * Records a context's inserts, deletes and property changes in order, and undoes them backwards or
 * redoes them forwards. Each change keeps its old value in a side vector and swaps it with the
 * object's value, so one entry serves both directions. keepAsGiven() refreshes the stored values
 * that another journal also changed. Each undo or redo reports what it did through
 * changeOfLastApply(), and the destructor frees the objects that the journal's current state
 * leaves out of the graph.
 */
#include "platform/ChangeJournal.h"

#include "platform/ManagedObject.h"
#include "platform/PersistentStoreCoordinator.h"

#include <algorithm>

ChangeJournal::ChangeJournal(PersistentStoreCoordinator *coordinator) : m_coordinator(coordinator)
{ }

ChangeJournal::~ChangeJournal()
{
    // An object inserted and deleted here has both entries; only the one matching the
    // journal's state frees it.
    const int owningKind = m_applied ? Delete : Insert;
    for (const Entry &entry : m_entries) {
        if (entry.kind == owningKind)
            m_coordinator->releaseObject(entry.object);
    }
}

void ChangeJournal::recordInsert(ManagedObject *object)
{
    m_entries.push_back(Entry { object, Insert, 0 });
}

void ChangeJournal::recordDelete(ManagedObject *object)
{
    m_entries.push_back(Entry { object, Delete, 0 });
    m_hasDeletes = true;
}

void ChangeJournal::recordChange(ManagedObject *object, int property, StoreValue &&oldValue)
{
    // The index is the vector's size before the push, so it names the value appended next.
    m_entries.push_back(Entry { object, property, quint32(m_values.size()) });
    m_values.push_back(std::move(oldValue));
}

bool ChangeJournal::refersToAny(const QSet<ManagedObject *> &objects) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
        ManagedObject *value = valueObject(entry);
        // Inserts and deletes have no value object, so only their own object is matched.
        return objects.contains(entry.object) || (value && objects.contains(value));
    });
}

bool ChangeJournal::keepAsGiven(const ChangeJournal &given)
{
    QSet<const ManagedObject *> changed;
    // What the given journal's new objects hang on, and each one's partners together.
    QSet<const ManagedObject *> partners;
    QList<QList<const ManagedObject *>> partnerLists;
    for (const Entry &entry : given.m_entries) {
        // Nothing refers to an object deleted for good, or the context ends the history.
        if (entry.kind == Delete)
            continue;
        if (entry.kind != Insert) {
            changed.insert(entry.object);
            continue;
        }
        const std::optional<QList<const ManagedObject *>> hangsOn = entry.object->toOnePartners();
        // If an inserted object cannot name its partners, clashes cannot be checked, so the whole
        // call fails.
        if (!hangsOn)
            return false;
        partners.unite(QSet<const ManagedObject *>(hangsOn->begin(), hangsOn->end()));
        partnerLists.append(*hangsOn);
    }
    // No step may take a partner from under a new object, nor bring in a second object
    // hanging on the same partners (another text of one key in one language).
    const auto clashesWithNew = [&](const ManagedObject *object) {
        if (partners.contains(object))
            return true;
        // When the given journal inserted nothing, no partner list can match, and the partner
        // lookup is skipped.
        if (partnerLists.isEmpty())
            return false;
        const std::optional<QList<const ManagedObject *>> hangsOn = object->toOnePartners();
        return !hangsOn || partnerLists.contains(*hangsOn);
    };
    const auto changedByGiven = [&](const Entry &entry) {
        return changed.contains(entry.object)
            && std::any_of(given.m_entries.begin(), given.m_entries.end(),
                [&](const Entry &other) { return changeSameValue(entry, given, other); });
    };
    // Every check runs before any stored value is rewritten, so a false return leaves this journal
    // as it was.
    for (const Entry &entry : m_entries) {
        if (isInsertOrDelete(entry) && (changed.contains(entry.object) || clashesWithNew(entry.object)))
            return false;
    }
    for (Entry &entry : m_entries) {
        if (isInsertOrDelete(entry) || !changedByGiven(entry))
            continue;
        // The value now, read by swapping it out and back: undo and redo then swap it
        // with itself.
        StoreValue present = m_values[entry.value];
        // After this swap, present holds the object's current value and the object holds the
        // stored one; the second swap puts the current value back on the object.
        entry.object->exchangeValue(entry.kind, present);
        StoreValue back = present;
        entry.object->exchangeValue(entry.kind, back);
        m_values[entry.value] = std::move(present);
    }
    return true;
}

ManagedObject *ChangeJournal::valueObject(const Entry &entry) const
{
    return isInsertOrDelete(entry) ? nullptr : m_values[entry.value].object;
}

bool ChangeJournal::changeSameValue(const Entry &entry, const ChangeJournal &given, const Entry &other) const
{
    return entry.object == other.object && entry.kind == other.kind && valueObject(entry) == given.valueObject(other);
}

ObjectsChange ChangeJournal::undo()
{
    // Reverse order lets a later change of a property be undone before an earlier one. E.g. a→b
    // then b→c stores a and b; undo swaps b in (stores c), then a in (stores b), and the object
    // ends at a.
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry)
        apply(*entry, false);
    m_applied = false;
    return changeOfLastApply(false);
}

ObjectsChange ChangeJournal::redo()
{
    for (Entry &entry : m_entries)
        apply(entry, true);
    m_applied = true;
    return changeOfLastApply(true);
}

void ChangeJournal::apply(Entry &entry, bool forward)
{
    ManagedObject *object = entry.object;
    m_coordinator->willChange(object, valueObject(entry));
    // True when the step puts the object into the graph: a redone insert or an undone delete, e.g.
    // undoing a Delete gives (false == false), true.
    const bool bringsIn = (entry.kind == Insert) == forward;
    if (entry.kind == Insert || entry.kind == Delete) {
        if (bringsIn) {
            object->m_state = ManagedObject::State::Attached;
            object->attach();
        } else {
            if (object->isAttached())
                object->detach();
            object->m_state = entry.kind == Delete ? ManagedObject::State::Deleted : ManagedObject::State::Detached;
        }
        return;
    }
    // The swap puts the stored value on the object and keeps the replaced value for the opposite
    // step.
    object->exchangeValue(entry.kind, m_values[entry.value]);
}

ObjectsChange ChangeJournal::changeOfLastApply(bool forward) const
{
    QSet<ManagedObject *> broughtIn;
    QSet<ManagedObject *> takenOut;
    for (const Entry &entry : m_entries) {
        if (entry.kind != Insert && entry.kind != Delete)
            continue;
        const bool bringsIn = (entry.kind == Insert) == forward;
        QSet<ManagedObject *> &side = bringsIn ? broughtIn : takenOut;
        QSet<ManagedObject *> &other = bringsIn ? takenOut : broughtIn;
        // Inserted and deleted by the same step: the graph never showed it.
        if (!other.remove(entry.object))
            side.insert(entry.object);
    }
    ObjectsChange change;
    QSet<ManagedObject *> listed;
    // Each object is listed once, at its first entry. An object both brought in and taken out is
    // in neither set, so it is reported only if that first entry is a change.
    for (const Entry &entry : m_entries) {
        ManagedObject *object = entry.object;
        if (listed.contains(object))
            continue;
        listed.insert(object);
        if (broughtIn.contains(object))
            change.inserted.append(object);
        else if (takenOut.contains(object))
            change.deleted.append(object);
        else if (entry.kind != Insert && entry.kind != Delete)
            change.updated.append(object);
    }
    return change;
}
