/*
 * Casts the coordinator's index to ProjectIndex; gives nullptr for a null coordinator or an index
 * of another type.
 */
#include "model/ProjectIndex.h"

#include "platform/PersistentStoreCoordinator.h"

ProjectIndex *ProjectIndex::of(const PersistentStoreCoordinator *coordinator)
{
    return coordinator ? dynamic_cast<ProjectIndex *>(coordinator->index()) : nullptr;
}
