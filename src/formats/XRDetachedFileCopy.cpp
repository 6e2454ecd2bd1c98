/*
 * Builds a fresh in-memory store on the project model and copies into it the original file's
 * folder, path, virtual-file flag and languages with their not-localized flags, but none of its
 * keys. The object owns the coordinator and context, which the defaulted destructor frees.
 */
#include "formats/XRDetachedFileCopy.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/ProjectModel.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"

XRDetachedFileCopy::XRDetachedFileCopy(const File *original)
    : m_coordinator(std::make_unique<PersistentStoreCoordinator>(ProjectModel::managedObjectModel()))
{
    m_coordinator->addInMemoryStore();
    // Absolute paths are resolved against the owning document's project folder.
    m_coordinator->setOwner(original->persistentStoreCoordinator()->owner());
    m_context = std::make_unique<ManagedObjectContext>(m_coordinator.get());

    // A file without a folder gets none in the copy: directory stays null.
    LocalizedDirectory *directory = nullptr;
    if (const LocalizedDirectory *originalDirectory = original->localizedDirectory())
        directory
            = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(originalDirectory->relativePath(), context());
    m_file = File::addFileWithPath(original->path(), directory, context());
    m_file->setVirtualFile(original->virtualFile());
    for (const Language *originalLanguage : original->languages()) {
        Language *language = Language::addLanguageWithName(originalLanguage->name(), context());
        language->setNotLocalized(originalLanguage->notLocalized());
        m_file->addLanguage(language);
    }
}

XRDetachedFileCopy::~XRDetachedFileCopy() = default;
