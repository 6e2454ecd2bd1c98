/*
 * Static helpers that reach the document owning a coordinator by a dynamic cast of its owner and
 * fall back to defaults when there is none.
 */
#include "model/ProjectDocumentInterface.h"

#include "platform/PersistentStoreCoordinator.h"

ProjectDocumentInterface *ProjectDocumentInterface::documentWithPersistentStoreCoordinator(
    const PersistentStoreCoordinator *coordinator)
{
    // A null coordinator, or an owner of another type, gives nullptr.
    return coordinator ? dynamic_cast<ProjectDocumentInterface *>(coordinator->owner()) : nullptr;
}

ProjectOptions ProjectDocumentInterface::projectOptionsOf(const PersistentStoreCoordinator *coordinator)
{
    const ProjectDocumentInterface *document = documentWithPersistentStoreCoordinator(coordinator);
    // A null coordinator also ends here, with default-constructed options.
    return document ? document->projectOptions() : ProjectOptions();
}

WriteScope ProjectDocumentInterface::writeScopeOf(const PersistentStoreCoordinator *coordinator)
{
    const ProjectDocumentInterface *document = documentWithPersistentStoreCoordinator(coordinator);
    return WriteScope::insideFolder(document ? document->projectDirectoryPath() : QString());
}
