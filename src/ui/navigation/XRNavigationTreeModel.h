#pragma once

#include "ui/navigation/XRFolderNode.h"

#include <QAbstractItemModel>

#include <memory>

// The item model of a project tree: one column, the node names with their icons, over
// a tree of XRFolderNode that it owns. In the navigation pane only files and the "Last
// Scan" node can be selected; the export page's variant selects anything and shows the
// nodes' three-state check marks.
class XRNavigationTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit XRNavigationTreeModel(QObject *parent = nullptr);
    ~XRNavigationTreeModel() override;

    // Replaces the whole tree (a reset); the root is the single top row.
    void setRootNode(std::unique_ptr<XRFolderNode> root);
    // Selectable in the navigation pane although it represents no File.
    void setLastScanNode(const XRFolderNode *node) { m_lastScanNode = node; }
    XRFolderNode *rootNode() const { return m_root.get(); }
    // Changes of single nodes: the view keeps its selection and open branches.
    XRFolderNode *insertNode(XRFolderNode *parent, std::unique_ptr<XRFolderNode> node);
    void removeNode(XRFolderNode *node);
    void nodeChanged(const XRFolderNode *node);
    // Every node may draw differently (a file went missing on disk).
    void allNodesChanged();
    void setCheckable(bool checkable) { m_checkable = checkable; }
    void setAllNodesSelectable(bool selectable) { m_allNodesSelectable = selectable; }
    // Nodes whose file is missing on disk draw in red (Xcode projects list files that may be gone).
    void setMarksMissingFiles(bool marks) { m_marksMissingFiles = marks; }

    bool isSelectable(const XRFolderNode *node) const;
    XRFolderNode *nodeForIndex(const QModelIndex &index) const;
    QModelIndex indexForNode(const XRFolderNode *node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void selectionStateChanged(XRFolderNode *node);
    void announceMark(const XRFolderNode *node);
    void childrenChanged(const XRFolderNode *parent);
    // Check marks that change while rows are inserted or removed are announced after.
    void announceHeldMarks();

    std::unique_ptr<XRFolderNode> m_root;
    const XRFolderNode *m_lastScanNode = nullptr;
    bool m_checkable = false;
    bool m_allNodesSelectable = false;
    bool m_marksMissingFiles = false;
    bool m_holdsMarks = false;
    QList<const XRFolderNode *> m_heldMarks;
};
