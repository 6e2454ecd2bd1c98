#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class File;
class LocalizedDirectory;
class ManagedObjectContext;
class XRFolderNode;
class XRNavigationTreeModel;
struct ObjectsChange;

// Keeps the folder and file nodes of a project tree in step with the store: one folder
// node per component of a localized directory's relative path, the directory's files
// below it. Changes touch only the nodes of the directories and files they name, so the
// view keeps its selection and open branches.
class NavigationTreeSync : public QObject
{
    Q_OBJECT

public:
    explicit NavigationTreeSync(XRNavigationTreeModel *model, QObject *parent = nullptr);

    // The model has a new root: no node is known any more.
    void forgetNodes();
    // Places every directory and file of the context and drops the nodes of those it
    // no longer holds.
    void syncWithContext(ManagedObjectContext *context);
    void applyChange(const ObjectsChange &change);
    XRFolderNode *nodeOfFile(const File *file) const { return m_fileNodes.value(file); }

signals:
    void folderNodeAdded(XRFolderNode *node);

private:
    void placeDirectory(LocalizedDirectory *directory);
    void releaseDirectoryNode(const LocalizedDirectory *directory);
    // The node stands for no directory any more; its files go where they belong now.
    void vacate(XRFolderNode *node);
    void placeFile(File *file);
    void removeFileNode(const File *file);
    XRFolderNode *folderNodeForPath(const QString &relativePath);
    // Takes out folders that were left empty and stand for no directory, up to the root.
    void pruneEmptyFolders(XRFolderNode *node);

    XRNavigationTreeModel *m_model;
    QHash<const LocalizedDirectory *, XRFolderNode *> m_directoryNodes;
    QHash<const File *, XRFolderNode *> m_fileNodes;
};
