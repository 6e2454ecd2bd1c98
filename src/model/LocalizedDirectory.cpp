/*
 * Manages folders that hold language folders; each folder is stored by its path relative to the
 * project folder. The static helpers turn absolute paths into relative ones through the document
 * that owns the context's store coordinator, then look up or insert a folder. Path and language
 * changes go through changeText/changeMembership into exchangeValue. exchangeValue, attach and
 * detach keep ProjectIndex's path map and each Language's folder list matching this object's
 * fields.
 */
#include "model/LocalizedDirectory.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/ProjectDocumentInterface.h"
#include "model/ProjectIndex.h"
#include "model/ProjectModel.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PathUtilities.h"
#include "platform/PersistentStoreCoordinator.h"

const QString LocalizedDirectory::EntityName = QStringLiteral("LocalizedDirectory");

namespace {

const ProjectDocumentInterface *documentOf(const ManagedObjectContext *context)
{
    // A null context gives no document, so the path helpers below give empty or null results.
    return context
        ? ProjectDocumentInterface::documentWithPersistentStoreCoordinator(context->persistentStoreCoordinator())
        : nullptr;
}

} // namespace

QString LocalizedDirectory::relativePathComponentForPath(const QString &path, const ProjectDocumentInterface *document)
{
    // Without a document the result is an empty string.
    return document ? PathUtilities::relativePathFromBaseDirPath(path, document->projectDirectoryPath()) : QString();
}

LocalizedDirectory *LocalizedDirectory::findLocalizedDirectoryWithPath(
    const QString &path, ManagedObjectContext *context)
{
    const ProjectDocumentInterface *document = documentOf(context);
    // Without a document this returns nullptr rather than looking up an empty relative path.
    if (!document)
        return nullptr;
    return findLocalizedDirectoryWithRelativePath(relativePathComponentForPath(path, document), context);
}

LocalizedDirectory *LocalizedDirectory::findLocalizedDirectoryWithRelativePath(
    const QString &relativePath, ManagedObjectContext *context)
{
    const QList<LocalizedDirectory *> directories = fetch<LocalizedDirectory>(
        context, ProjectModel::FindLocalizedDirectoryWithRelativePath, { { QStringLiteral("PATH"), relativePath } }, 1);
    // The fetch is limited to one result, so this is that match, or nullptr.
    return directories.isEmpty() ? nullptr : directories.last();
}

LocalizedDirectory *LocalizedDirectory::addLocalizedDirectoryWithPath(
    const QString &path, ManagedObjectContext *context)
{
    // Without a document the folder is still inserted, with an empty relative path.
    return addLocalizedDirectoryWithRelativePath(relativePathComponentForPath(path, documentOf(context)), context);
}

LocalizedDirectory *LocalizedDirectory::addLocalizedDirectoryWithRelativePath(
    const QString &relativePath, ManagedObjectContext *context)
{
    auto *directory = context->insertNewObject<LocalizedDirectory>();
    directory->setRelativePath(relativePath);
    return directory;
}

LocalizedDirectory *LocalizedDirectory::findOrAddLocalizedDirectoryWithRelativePath(
    const QString &relativePath, ManagedObjectContext *context)
{
    LocalizedDirectory *directory = findLocalizedDirectoryWithRelativePath(relativePath, context);
    return directory ? directory : addLocalizedDirectoryWithRelativePath(relativePath, context);
}

void LocalizedDirectory::setRelativePath(const QString &relativePath)
{
    changeText(int(Property::RelativePath), m_relativePath, relativePath);
}

QString LocalizedDirectory::path() const
{
    const ProjectDocumentInterface *document
        = ProjectDocumentInterface::documentWithPersistentStoreCoordinator(persistentStoreCoordinator());
    // Without a document the result is empty.
    return document ? PathUtilities::appendingPathComponent(document->projectDirectoryPath(), m_relativePath)
                    : QString();
}

void LocalizedDirectory::addLanguage(Language *language)
{
    // Passes whether the language is already a member, together with the wanted state, so
    // changeMembership can tell whether anything changes.
    changeMembership(int(Property::LanguageMembership), m_languages.contains(language), language, true);
}

void LocalizedDirectory::removeLanguage(Language *language)
{
    changeMembership(int(Property::LanguageMembership), m_languages.contains(language), language, false);
}

void LocalizedDirectory::exchangeValue(int property, StoreValue &value)
{
    switch (Property(property)) {
    case Property::RelativePath: {
        // Only an attached folder is in the index. It is re-keyed by removing the old path,
        // swapping, and inserting the new path; the old path goes back in value.text.
        ProjectIndex *index = isAttached() ? ProjectIndex::of(persistentStoreCoordinator()) : nullptr;
        if (index)
            index->directoriesByRelativePath.remove(m_relativePath, this);
        std::swap(m_relativePath, value.text);
        if (index)
            index->directoriesByRelativePath.insert(m_relativePath, this);
        break;
    }
    case Property::LanguageMembership:
        // value.object is the language; both this list and that language's folder list are updated
        // together.
        exchangeMembership(m_languages, static_cast<Language *>(value.object)->m_localizedDirectories, value);
        break;
    }
}

void LocalizedDirectory::attach()
{
    if (ProjectIndex *index = ProjectIndex::of(persistentStoreCoordinator()))
        index->directoriesByRelativePath.insert(m_relativePath, this);
    for (Language *language : std::as_const(m_languages)) {
        // The contains check keeps a language from listing this folder twice.
        if (!language->m_localizedDirectories.contains(this))
            language->m_localizedDirectories.append(this);
    }
}

void LocalizedDirectory::detach()
{
    if (ProjectIndex *index = ProjectIndex::of(persistentStoreCoordinator()))
        index->directoriesByRelativePath.remove(m_relativePath, this);
    // Only the languages' side is cleared; m_languages stays, so attach() can restore it.
    for (Language *language : std::as_const(m_languages))
        removeFromToMany(language->m_localizedDirectories, this);
}

void LocalizedDirectory::prepareForDeletion(ManagedObjectContext *)
{
    // Each setLocalizedDirectory(nullptr) changes m_files from the File side, so the loop walks a
    // copy.
    const QList<File *> files = m_files;
    for (auto file = files.rbegin(); file != files.rend(); ++file)
        (*file)->setLocalizedDirectory(nullptr);
}
