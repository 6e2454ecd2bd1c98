#pragma once

#include "platform/PersistentStoreOwner.h"
#include "platform/ProjectOptions.h"
#include "platform/WriteScope.h"

#include <QString>

class PersistentStoreCoordinator;

// What the model needs from the document that owns a coordinator: its project folder
// and the options its files are read and written with.
class ProjectDocumentInterface : public PersistentStoreOwner
{
public:
    virtual QString projectDirectoryPath() const = 0;
    virtual ProjectOptions projectOptions() const = 0;

    // The document that owns the coordinator, or nullptr.
    static ProjectDocumentInterface *documentWithPersistentStoreCoordinator(
        const PersistentStoreCoordinator *coordinator);
    // The options of the document that owns the coordinator; the defaults without one.
    static ProjectOptions projectOptionsOf(const PersistentStoreCoordinator *coordinator);
    // Where the project's files may be written: inside the project folder of the
    // document that owns the coordinator; nowhere without one.
    static WriteScope writeScopeOf(const PersistentStoreCoordinator *coordinator);
};
