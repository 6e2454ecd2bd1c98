/*
 * Mirrors the store's localized directories and files into the navigation tree. Each attached
 * directory is bound to the folder node at its relative path, and each file gets a leaf below its
 * directory's node. Two maps remember which node each object holds, so placing an object again
 * only moves, renames or updates its node. syncWithContext works from a full fetch and applyChange
 * from a change set; both return at once until the model has a root. Folders made along a path are
 * announced with folderNodeAdded and pruned once they are empty and unbound.
 */
#include "ui/navigation/NavigationTreeSync.h"

#include "model/File.h"
#include "model/LocalizedDirectory.h"
#include "platform/ManagedObjectContext.h"
#include "ui/navigation/XRFolderNode.h"
#include "ui/navigation/XRNavigationTreeModel.h"

#include <QFileInfo>
#include <QSet>

#include <typeinfo>

NavigationTreeSync::NavigationTreeSync(XRNavigationTreeModel *model, QObject *parent) : QObject(parent), m_model(model)
{ }

// Clears only the maps; the tree's nodes are left as they are.
void NavigationTreeSync::forgetNodes()
{
    m_directoryNodes.clear();
    m_fileNodes.clear();
}

void NavigationTreeSync::syncWithContext(ManagedObjectContext *context)
{
    if (!m_model->rootNode())
        return;
    const QList<File *> files = File::findAllFilesInContext(context);
    const QList<ManagedObject *> directories
        = XRManagedObject::findAllObjectsWithEntityName(LocalizedDirectory::EntityName, context);
    // Known objects the store no longer holds may be freed: they are only compared.
    const QSet<const File *> heldFiles(files.cbegin(), files.cend());
    // Leaves of files the store no longer holds go first, which may prune their folders.
    for (const File *known : m_fileNodes.keys()) {
        if (!heldFiles.contains(known))
            removeFileNode(known);
    }
    QSet<const LocalizedDirectory *> heldDirectories;
    for (ManagedObject *directory : directories) {
        heldDirectories.insert(static_cast<LocalizedDirectory *>(directory));
        placeDirectory(static_cast<LocalizedDirectory *>(directory));
    }
    // Releasing a directory vacates its node. Its files then find no node for their directory and
    // lose their leaves.
    for (const LocalizedDirectory *known : m_directoryNodes.keys()) {
        if (!heldDirectories.contains(known))
            releaseDirectoryNode(known);
    }
    // Files come last, once every held directory has its node.
    for (File *file : files)
        placeFile(file);
}

void NavigationTreeSync::applyChange(const ObjectsChange &change)
{
    if (!m_model->rootNode())
        return;
    // A load or reload lists millions of texts: only the type is looked at.
    QList<LocalizedDirectory *> directories;
    QList<File *> files;
    // All three lists are handled alike: placement reads isAttached, so an object that is not
    // attached loses its node.
    for (const QList<ManagedObject *> *objects : { &change.deleted, &change.inserted, &change.updated }) {
        for (ManagedObject *object : *objects) {
            // An exact type match, so objects of subclasses of File or LocalizedDirectory are not
            // picked up here.
            const std::type_info &type = typeid(*object);
            if (type == typeid(File))
                files.append(static_cast<File *>(object));
            else if (type == typeid(LocalizedDirectory))
                directories.append(static_cast<LocalizedDirectory *>(object));
        }
    }
    // Directories first: a file goes below its directory's node.
    for (LocalizedDirectory *directory : directories)
        placeDirectory(directory);
    for (File *file : files)
        placeFile(file);
}

void NavigationTreeSync::placeDirectory(LocalizedDirectory *directory)
{
    // A detached directory has no target; if the target is the node it already holds, nothing
    // changes.
    XRFolderNode *target = directory->isAttached() ? folderNodeForPath(directory->relativePath()) : nullptr;
    XRFolderNode *previous = m_directoryNodes.value(directory);
    if (target == previous)
        return;
    if (target) {
        target->setRepresentedObject(QVariant::fromValue(directory));
        // The mark keeps the node from being pruned while it is empty.
        target->setIsLocalizedDirectory(true);
        m_directoryNodes.insert(directory, target);
    } else {
        m_directoryNodes.remove(directory);
    }
    // Vacated after the map points to the new node, so the files placed from it move there, or
    // lose their leaves when the directory was detached.
    if (previous)
        vacate(previous);
}

void NavigationTreeSync::releaseDirectoryNode(const LocalizedDirectory *directory)
{
    if (XRFolderNode *node = m_directoryNodes.take(directory))
        vacate(node);
}

void NavigationTreeSync::vacate(XRFolderNode *node)
{
    // The files are collected before any is moved, since placeFile changes the child list.
    QList<File *> files;
    for (const auto &child : node->childNodes()) {
        if (File *file = child->represented<File>())
            files.append(file);
    }
    // Still marked as a directory, so that moving its files out leaves it in place.
    for (File *file : files)
        placeFile(file);
    node->setRepresentedObject({});
    node->setIsLocalizedDirectory(false);
    pruneEmptyFolders(node);
}

void NavigationTreeSync::placeFile(File *file)
{
    // A detached file has no directory, and no node is mapped to a null directory, so it gets no
    // leaf.
    LocalizedDirectory *directory = file->isAttached() ? file->localizedDirectory() : nullptr;
    XRFolderNode *parent = m_directoryNodes.value(directory);
    const QString name = QFileInfo(file->path()).fileName();
    XRFolderNode *node = m_fileNodes.value(file);
    // A leaf under the wrong parent or with an old name is removed and rebuilt rather than moved.
    if (node && (node->parentNode() != parent || node->name() != name)) {
        removeFileNode(file);
        node = nullptr;
    }
    // A file whose directory has no node stays out of the tree.
    if (!parent)
        return;
    // The first language's copy stands for the file (its tip, its missing mark).
    const QString path
        = file->languages().isEmpty() ? QString() : file->absolutePathForLanguage(file->languages().constFirst());
    if (node) {
        if (node->absolutePath() != path) {
            node->setAbsolutePath(path);
            m_model->nodeChanged(node);
        }
        return;
    }
    auto leaf = std::make_unique<XRFolderNode>();
    leaf->setRepresentedObject(QVariant::fromValue(file));
    leaf->setAbsolutePath(path);
    leaf->setName(name);
    // The model takes ownership of the leaf; the map keeps the pointer it hands back.
    m_fileNodes.insert(file, m_model->insertNode(parent, std::move(leaf)));
}

void NavigationTreeSync::removeFileNode(const File *file)
{
    // Taken from the map, so a second call for the same file returns at once.
    XRFolderNode *node = m_fileNodes.take(file);
    if (!node)
        return;
    XRFolderNode *parent = node->parentNode();
    m_model->removeNode(node);
    pruneEmptyFolders(parent);
}

XRFolderNode *NavigationTreeSync::folderNodeForPath(const QString &relativePath)
{
    XRFolderNode *node = m_model->rootNode();
    // Empty parts are skipped: "a//b/" walks "a" then "b", and an empty path returns the root
    // itself.
    const QStringList components = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &component : components) {
        XRFolderNode *child = node->childNodeWithName(component);
        if (!child) {
            auto folder = std::make_unique<XRFolderNode>();
            folder->setAbsolutePath(node->absolutePath() + QLatin1Char('/') + component);
            child = m_model->insertNode(node, std::move(folder));
            emit folderNodeAdded(child);
        }
        node = child;
    }
    return node;
}

void NavigationTreeSync::pruneEmptyFolders(XRFolderNode *node)
{
    // Climbs while each folder is empty and unbound, stopping at the root. Example: removing the
    // only file below "a/b" removes b, then a.
    while (node && node != m_model->rootNode() && node->childNodes().empty() && !node->isLocalizedDirectory()) {
        XRFolderNode *parent = node->parentNode();
        m_model->removeNode(node);
        node = parent;
    }
}
