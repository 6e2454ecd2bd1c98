#pragma once

#include "platform/PersistentStoreOwner.h"

#include <QString>

class PersistentStoreCoordinator;

// What the model needs from the document that owns a coordinator: its project folder.
class ProjectDocumentInterface : public PersistentStoreOwner
{
public:
    virtual QString projectDirectoryPath() const = 0;

    // The document that owns the coordinator, or nullptr.
    static ProjectDocumentInterface *documentWithPersistentStoreCoordinator(
        const PersistentStoreCoordinator *coordinator);
};
