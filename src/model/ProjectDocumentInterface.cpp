#include "model/ProjectDocumentInterface.h"

#include "platform/PersistentStoreCoordinator.h"

ProjectDocumentInterface *ProjectDocumentInterface::documentWithPersistentStoreCoordinator(
    const PersistentStoreCoordinator *coordinator)
{
    return coordinator ? dynamic_cast<ProjectDocumentInterface *>(coordinator->owner()) : nullptr;
}
