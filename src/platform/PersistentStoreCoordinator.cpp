/*
 * Owns one store's objects. Each registered object gets a serial that is its slot in a flat table
 * plus one, and per-entity serial lists answer entity queries. The attached contexts, one main and
 * a stack of import ones, decide which context records changes and when a detached object may be
 * destroyed. Object memory comes from an arena, so destruction calls destructors explicitly and
 * hands the room back to the arena.
 */
#include "platform/PersistentStoreCoordinator.h"

#include "platform/ManagedObject.h"
#include "platform/ManagedObjectContext.h"
#include "platform/ManagedObjectModel.h"
#include "platform/StoreChangeObserver.h"

#include <algorithm>

const QString PersistentStoreCoordinator::ErrorDomain = QStringLiteral("PersistentStoreCoordinator");

// The entry of the entity in either constness of the list; end() when it has none.
template<class Entries> auto PersistentStoreCoordinator::findEntitySerials(Entries &entries, const QString &entityName)
{
    return std::find_if(entries.begin(), entries.end(),
        [&entityName](const EntitySerials &entry) { return entry.entityName == entityName; });
}

PersistentStoreCoordinator::PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model)
    : m_model(std::move(model)), m_index(m_model->makeIndex())
{ }

PersistentStoreCoordinator::~PersistentStoreCoordinator()
{
    // Contexts let go of their journals while the objects are still alive.
    while (!m_importContexts.isEmpty())
        m_importContexts.last()->disconnectFromCoordinator();
    if (m_mainContext)
        m_mainContext->disconnectFromCoordinator();
    // Their room goes with the arena.
    for (ManagedObject *object : m_objects) {
        if (object)
            object->~ManagedObject();
    }
}

bool PersistentStoreCoordinator::addInMemoryStore(Error *error)
{
    // A second call fails with StoreExistsError and leaves the existing store as it is.
    if (m_hasStore) {
        return Error::set(error,
            Error(ErrorDomain, int(ErrorCode::StoreExistsError),
                { { Error::LocalizedDescriptionKey, QStringLiteral("The coordinator has a store already.") } }));
    }
    m_hasStore = true;
    return true;
}

ManagedObjectContext *PersistentStoreCoordinator::recordingContext() const
{
    // The newest import context records changes while any is attached; otherwise the main context,
    // which may be null.
    return m_importContexts.isEmpty() ? m_mainContext : m_importContexts.last();
}

ManagedObject *PersistentStoreCoordinator::objectForID(const ObjectID &id) const
{
    // Serials start at 1, and serial n sits in slot n-1. An id from another coordinator, serial 0,
    // or a serial past the table finds nothing.
    if (id.persistentStoreCoordinator() != this || id.isNull() || id.serial() > m_objects.size())
        return nullptr;
    ManagedObject *object = m_objects[id.serial() - 1];
    // Released slots are null and detached objects are hidden, so a stale id gives nullptr.
    return object && object->isAttached() ? object : nullptr;
}

QList<ManagedObject *> PersistentStoreCoordinator::attachedObjectsOfEntity(const QString &entityName) const
{
    QList<ManagedObject *> result;
    const auto entity = findEntitySerials(m_serialsByEntity, entityName);
    if (entity == m_serialsByEntity.end())
        return result;
    for (const quint32 serial : entity->serials) {
        // Serials in the entity lists are never removed, so released ones show up here as null
        // slots and are skipped.
        ManagedObject *object = m_objects[serial - 1];
        if (object && object->isAttached())
            result.append(object);
    }
    return result;
}

void PersistentStoreCoordinator::registerObject(ManagedObject *object)
{
    m_objects.push_back(object);
    object->m_coordinator = this;
    // The serial is the table size after the push, so the first object gets 1. Slots are nulled,
    // never erased, so serials are not reused.
    object->m_serial = quint32(m_objects.size());
    const QString entityName = object->entityName();
    // Objects come in runs of one entity (a file's texts): the last one's is tried first.
    if (m_lastEntity >= m_serialsByEntity.size() || m_serialsByEntity[m_lastEntity].entityName != entityName) {
        auto entity = findEntitySerials(m_serialsByEntity, entityName);
        if (entity == m_serialsByEntity.end())
            entity = m_serialsByEntity.insert(entity, { entityName, {} });
        // An index is kept rather than an iterator, because a later insert may move the entries.
        m_lastEntity = entity - m_serialsByEntity.begin();
    }
    m_serialsByEntity[m_lastEntity].serials.push_back(object->m_serial);
}

void PersistentStoreCoordinator::willChange(ManagedObject *object, ManagedObject *partner) const
{
    // Without a change observer, changes go unannounced.
    if (!m_changeObserver)
        return;
    m_changeObserver->objectWillChange(object);
    if (partner)
        m_changeObserver->objectWillChange(partner);
}

void PersistentStoreCoordinator::releaseObject(ManagedObject *object)
{
    // With two import contexts alive, the other one's journal may still refer to the
    // object, and a main context holding its announcements lists it until the release;
    // it then lives as long as the coordinator.
    if (object->isAttached() || m_importContexts.size() > 1 || (m_mainContext && m_mainContext->holdsAnnouncements()))
        return;
    // The slot is nulled, not erased, so later serials keep their positions.
    m_objects[object->m_serial - 1] = nullptr;
    destroyObject(object);
}

void PersistentStoreCoordinator::destroyObject(ManagedObject *object)
{
    // The size is read first, because the object's fields are gone once its destructor has run.
    const std::size_t size = object->m_arenaSize;
    object->~ManagedObject();
    m_arena.release(object, size);
}

void PersistentStoreCoordinator::attachContext(ManagedObjectContext *context)
{
    if (context->kind() == ManagedObjectContext::Kind::Import) {
        m_importContexts.append(context);
        return;
    }
    // Any kind other than Import is taken as the main context; a second one only trips this
    // assertion in debug builds and otherwise replaces the first.
    Q_ASSERT_X(!m_mainContext, "PersistentStoreCoordinator", "one main context per coordinator");
    m_mainContext = context;
}

void PersistentStoreCoordinator::detachContext(ManagedObjectContext *context)
{
    if (m_mainContext == context)
        m_mainContext = nullptr;
    // removeOne does nothing when the context is not listed, so this line is safe to run for a
    // main context too.
    m_importContexts.removeOne(context);
}
