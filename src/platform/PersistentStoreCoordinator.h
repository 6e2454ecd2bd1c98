#pragma once

#include "platform/Error.h"
#include "platform/ManagedObject.h"
#include "platform/ObjectArena.h"
#include "platform/ObjectID.h"
#include "platform/StoreIndex.h"
#include "platform/TextArena.h"

#include <QList>
#include <QString>

#include <limits>
#include <memory>
#include <new>
#include <vector>

class ManagedObjectContext;
class ManagedObjectModel;
class PersistentStoreOwner;
class StoreChangeObserver;

// Owns every object of one document's graph, the model and the model's index; knows
// the document's main context and the import contexts alive on it, and sends each
// change to the context that records it: the innermost live import context, else the
// main context.
class PersistentStoreCoordinator
{
public:
    static const QString ErrorDomain;
    enum class ErrorCode { NoStoreError = 1, StoreExistsError = 2 };

    explicit PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model);
    // Deletes every object; contexts still attached are cut loose first.
    ~PersistentStoreCoordinator();
    PersistentStoreCoordinator(const PersistentStoreCoordinator &) = delete;
    PersistentStoreCoordinator &operator=(const PersistentStoreCoordinator &) = delete;

    const ManagedObjectModel *managedObjectModel() const { return m_model.get(); }
    StoreIndex *index() const { return m_index.get(); }

    // The one in-memory store; a second call fails. Fetches and saves need it.
    bool addInMemoryStore(Error *error = nullptr);
    bool hasStore() const { return m_hasStore; }

    // The document that owns this coordinator, set by the document; not owned.
    PersistentStoreOwner *owner() const { return m_owner; }
    void setOwner(PersistentStoreOwner *owner) { m_owner = owner; }

    // Told before every journaled change of the graph; not owned, nullptr for none.
    void setChangeObserver(StoreChangeObserver *observer) { m_changeObserver = observer; }

    ManagedObjectContext *mainContext() const { return m_mainContext; }
    // Where changes are journaled now: the innermost live import context, else the main
    // context (nullptr when there is neither).
    ManagedObjectContext *recordingContext() const;

    // A new object of the entity in this store's memory, for a context to insert; the
    // store destroys it (objects are never deleted by others).
    template<class T> T *makeObject()
    {
        static_assert(sizeof(T) <= std::numeric_limits<decltype(ManagedObject::m_arenaSize)>::max());
        auto *object = new (m_arena.allocate(sizeof(T))) T;
        object->m_arenaSize = sizeof(T);
        return object;
    }

    // Where readers copy the texts they bring into the store, a project's million texts
    // sharing a few blocks of memory. Used by one thread at a time, like the graph.
    TextArena &textArena() { return m_textArena; }

    // The serial the next registered object gets; serials only grow.
    quint32 nextSerial() const { return quint32(m_objects.size() + 1); }

    // The attached object with that identifier, or nullptr.
    ManagedObject *objectForID(const ObjectID &id) const;
    // Every attached object of the entity, in creation order: for the fetches without
    // template. Visits the entity's own objects only.
    QList<ManagedObject *> attachedObjectsOfEntity(const QString &entityName) const;

private:
    friend class ManagedObjectContext;
    friend class ChangeJournal;
    friend class ManagedObject;

    void registerObject(ManagedObject *object);
    // The object and, when given, the other end of a relationship about to change.
    void willChange(ManagedObject *object, ManagedObject *partner = nullptr) const;
    // Frees an object that no journal and no graph reaches any more.
    void releaseObject(ManagedObject *object);
    void destroyObject(ManagedObject *object);
    void attachContext(ManagedObjectContext *context);
    void detachContext(ManagedObjectContext *context);

    // Declared first: it goes last, after the objects in it.
    ObjectArena m_arena;
    TextArena m_textArena;
    std::shared_ptr<const ManagedObjectModel> m_model;
    std::unique_ptr<StoreIndex> m_index;
    PersistentStoreOwner *m_owner = nullptr;
    StoreChangeObserver *m_changeObserver = nullptr;
    bool m_hasStore = false;
    // Slot = serial - 1; nullptr once freed. Owns the objects.
    std::vector<ManagedObject *> m_objects;
    // The serials of each entity's objects in creation order; an entity's few objects
    // (languages among a million texts) are found without visiting the others.
    struct EntitySerials
    {
        QString entityName;
        std::vector<quint32> serials;
    };
    std::vector<EntitySerials> m_serialsByEntity;
    std::size_t m_lastEntity = 0;
    template<class Entries> static auto findEntitySerials(Entries &entries, const QString &entityName);
    ManagedObjectContext *m_mainContext = nullptr;
    QList<ManagedObjectContext *> m_importContexts;
};
