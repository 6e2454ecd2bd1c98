/*
 * Presents a tree of XRFolderNode as a one-column item model whose internal pointers are the nodes
 * themselves. The model owns the root, which is the only row of the invisible top level; every
 * other index is built from a node's row under its parent. insertNode and removeNode wrap each
 * structural edit in the begin/end calls. During such an edit they queue the check-mark changes
 * the tree reports, and announce them once the rows are consistent again. The checkable,
 * selectable-all and missing-file switches are read on each query, so views see them after the
 * next data change or reset.
 */
#include "ui/navigation/XRNavigationTreeModel.h"

#include "model/File.h"

#include <QColor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

#include <utility>

XRNavigationTreeModel::XRNavigationTreeModel(QObject *parent) : QAbstractItemModel(parent)
{ }

XRNavigationTreeModel::~XRNavigationTreeModel() = default;

void XRNavigationTreeModel::setRootNode(std::unique_ptr<XRFolderNode> root)
{
    beginResetModel();
    m_root = std::move(root);
    // The last-scan node belonged to the old tree, which the assignment above has just destroyed.
    m_lastScanNode = nullptr;
    // Check-state changes reported to the new root's handler reach selectionStateChanged.
    if (m_root)
        m_root->setSelectionChangedHandler([this](XRFolderNode *node) { selectionStateChanged(node); });
    endResetModel();
}

XRFolderNode *XRNavigationTreeModel::insertNode(XRFolderNode *parent, std::unique_ptr<XRFolderNode> node)
{
    // The row is asked of the parent before the node is moved into it, because beginInsertRows
    // must name it first.
    const int row = parent->insertionRow(*node);
    // Check-state changes that addChildNode triggers are queued rather than emitted between
    // beginInsertRows and endInsertRows.
    m_holdsMarks = true;
    beginInsertRows(indexForNode(parent), row, row);
    XRFolderNode *inserted = parent->addChildNode(std::move(node));
    endInsertRows();
    announceHeldMarks();
    return inserted;
}

void XRNavigationTreeModel::removeNode(XRFolderNode *node)
{
    XRFolderNode *parent = node->parentNode();
    if (!parent)
        return;
    // This is cleared before removal, so the pointer never outlives the node it names.
    if (node == m_lastScanNode)
        m_lastScanNode = nullptr;
    const int row = node->row();
    m_holdsMarks = true;
    beginRemoveRows(indexForNode(parent), row, row);
    // The removed subtree lives until the end of the function, after endRemoveRows, so views see
    // the rows gone before the nodes are freed.
    const std::unique_ptr<XRFolderNode> removed = parent->removeChildNode(node);
    endRemoveRows();
    announceHeldMarks();
}

void XRNavigationTreeModel::nodeChanged(const XRFolderNode *node)
{
    const QModelIndex changed = indexForNode(node);
    emit dataChanged(changed, changed);
}

void XRNavigationTreeModel::allNodesChanged()
{
    if (!m_root)
        return;
    nodeChanged(m_root.get());
    // Emits one dataChanged for each parent's range of children, then recurses. A tree with n
    // parents emits about n signals rather than one per node.
    childrenChanged(m_root.get());
}

void XRNavigationTreeModel::childrenChanged(const XRFolderNode *parent)
{
    const auto &children = parent->childNodes();
    if (children.empty())
        return;
    emit dataChanged(indexForNode(children.front().get()), indexForNode(children.back().get()));
    for (const auto &child : children)
        childrenChanged(child.get());
}

bool XRNavigationTreeModel::isSelectable(const XRFolderNode *node) const
{
    // When all nodes are selectable, any node qualifies; otherwise only the last-scan node and
    // nodes that represent a File do.
    return node && (m_allNodesSelectable || node == m_lastScanNode || node->represented<File>());
}

XRFolderNode *XRNavigationTreeModel::nodeForIndex(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<XRFolderNode *>(index.internalPointer()) : nullptr;
}

QModelIndex XRNavigationTreeModel::indexForNode(const XRFolderNode *node) const
{
    if (!node)
        return {};
    // The root is row 0 of the invisible top level, whatever its own row() says.
    const int row = node == m_root.get() ? 0 : node->row();
    return createIndex(row, 0, const_cast<XRFolderNode *>(node));
}

QModelIndex XRNavigationTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // Only column 0 exists, and a model without a root has no rows.
    if (column != 0 || row < 0 || !m_root)
        return {};
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, m_root.get()) : QModelIndex();
    const auto &children = nodeForIndex(parent)->childNodes();
    if (row >= int(children.size()))
        return {};
    return createIndex(row, 0, children[size_t(row)].get());
}

QModelIndex XRNavigationTreeModel::parent(const QModelIndex &index) const
{
    const XRFolderNode *node = nodeForIndex(index);
    return node ? indexForNode(node->parentNode()) : QModelIndex();
}

int XRNavigationTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    // The invisible top level has one row, the root, whenever there is a tree.
    if (!parent.isValid())
        return m_root ? 1 : 0;
    return int(nodeForIndex(parent)->childNodes().size());
}

int XRNavigationTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant XRNavigationTreeModel::data(const QModelIndex &index, int role) const
{
    const XRFolderNode *node = nodeForIndex(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->name();
    case Qt::ToolTipRole:
        // Names are cut to the pane's width; the tip has the whole path.
        return node->absolutePath().isEmpty() ? node->name() : node->absolutePath();
    case Qt::DecorationRole:
        return node->fileImage();
    case Qt::CheckStateRole:
        if (!m_checkable)
            return {};
        // Any state other than On and Off shows as partially checked.
        return node->selected() == XRFolderNode::On ? Qt::Checked
            : node->selected() == XRFolderNode::Off ? Qt::Unchecked
                                                    : Qt::PartiallyChecked;
    case Qt::ForegroundRole:
        // Red for a missing file wins over the disabled colour, and nodes without a path are never
        // marked missing. The disk is checked each time this role is asked for, so allNodesChanged
        // is what makes a newly missing file redraw.
        if (m_marksMissingFiles && !node->absolutePath().isEmpty() && !QFileInfo::exists(node->absolutePath()))
            return QColor(Qt::red);
        // Folders cannot be chosen and read as such.
        if (!isSelectable(node))
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

// The value is ignored: the node's own toggle decides the new state, and the change comes back
// through selectionStateChanged.
bool XRNavigationTreeModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    XRFolderNode *node = nodeForIndex(index);
    if (!node || !m_checkable || role != Qt::CheckStateRole)
        return false;
    // A click toggles whatever state the check box would cycle to: mixed turns on.
    node->toggleSelected();
    return true;
}

Qt::ItemFlags XRNavigationTreeModel::flags(const QModelIndex &index) const
{
    const XRFolderNode *node = nodeForIndex(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (isSelectable(node))
        flags |= Qt::ItemIsSelectable;
    if (m_checkable)
        flags |= Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate;
    return flags;
}

void XRNavigationTreeModel::selectionStateChanged(XRFolderNode *node)
{
    if (!m_checkable)
        return;
    // During an insert or remove the mark is queued; otherwise it is emitted at once with only the
    // check-state role.
    if (m_holdsMarks)
        m_heldMarks.append(node);
    else
        announceMark(node);
}

void XRNavigationTreeModel::announceMark(const XRFolderNode *node)
{
    const QModelIndex changed = indexForNode(node);
    emit dataChanged(changed, changed, { Qt::CheckStateRole });
}

void XRNavigationTreeModel::announceHeldMarks()
{
    m_holdsMarks = false;
    // The list is swapped out before the loop. A mark that arrives during the loop goes straight
    // out, since m_holdsMarks is already false.
    const QList<const XRFolderNode *> held = std::exchange(m_heldMarks, {});
    for (const XRFolderNode *node : held)
        announceMark(node);
}
