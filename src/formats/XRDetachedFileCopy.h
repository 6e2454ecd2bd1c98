#pragma once

#include <memory>

class File;
class ManagedObjectContext;
class PersistentStoreCoordinator;

// A copy of one file's place in the project (its folder, path and languages, without
// keys) in a private store, so that a read into it leaves the document's store as it is.
class XRDetachedFileCopy
{
public:
    explicit XRDetachedFileCopy(const File *original);
    ~XRDetachedFileCopy();
    XRDetachedFileCopy(const XRDetachedFileCopy &) = delete;
    XRDetachedFileCopy &operator=(const XRDetachedFileCopy &) = delete;

    File *file() const { return m_file; }
    // The private store's main context.
    ManagedObjectContext *context() const { return m_context.get(); }

private:
    std::unique_ptr<PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<ManagedObjectContext> m_context;
    File *m_file = nullptr;
};
