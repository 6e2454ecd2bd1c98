/*
 * Implements the tree node: a title that falls back to the path, an icon computed on demand,
 * ordered ownership of children, and the three-state check mark. Children stay sorted by weight
 * then name: addChildNode places each one through insertionRow, and a child whose key changed is
 * taken out and put back. Check marks move both ways. setSelected pushes a state down a branch,
 * updateSelectionState recomputes each ancestor from its children, and storeSelected reports each
 * real change to the handler held by the tree's root.
 */
#include "ui/navigation/XRFolderNode.h"

#include <QFileIconProvider>
#include <QFileInfo>

#include <algorithm>

namespace {
// One provider serves every icon lookup; it is built on first use.
const QFileIconProvider &iconProvider()
{
    static const QFileIconProvider provider;
    return provider;
}

QIcon imageForName(const QString &name, const QString &absolutePath)
{
    const QString extension = QFileInfo(name).suffix();
    if (extension.isEmpty()) {
        // A folder icon where nothing exists yet.
        return QFileInfo::exists(absolutePath) ? iconProvider().icon(QFileInfo(absolutePath))
                                               : iconProvider().icon(QAbstractFileIconProvider::Folder);
    }
    // A .framework name carries a suffix like a file. It gets the theme's package icon, or the
    // folder icon when the theme has none.
    if (extension == QLatin1String("framework"))
        return QIcon::fromTheme(
            QStringLiteral("package-x-generic"), iconProvider().icon(QAbstractFileIconProvider::Folder));
    // By type: a file that went missing keeps the icon of its kind.
    return iconProvider().icon(QFileInfo(QStringLiteral("file.") + extension));
}
} // namespace

QString XRFolderNode::name() const
{
    // Unset means null, not empty. setName(QString()) brings back the path's last component, while
    // setName("") shows an empty title.
    return m_name.isNull() ? QFileInfo(m_absolutePath).fileName() : m_name;
}

void XRFolderNode::setName(const QString &name)
{
    m_name = name;
    // The parent's children stay sorted only if the parent re-places the node whenever its sort
    // key changes.
    if (m_parentNode)
        m_parentNode->childSortKeyChanged(this);
}

void XRFolderNode::setAbsolutePath(const QString &path)
{
    m_absolutePath = path;
    // The path affects the order only while it supplies the name.
    if (m_parentNode && m_name.isNull())
        m_parentNode->childSortKeyChanged(this);
}

void XRFolderNode::setWeight(qint64 weight)
{
    m_weight = weight;
    if (m_parentNode)
        m_parentNode->childSortKeyChanged(this);
}

QIcon XRFolderNode::fileImage() const
{
    // A null icon means not looked up yet. setFileImage({}) therefore makes the next call compute
    // the icon again from the current name.
    if (m_fileImage.isNull())
        m_fileImage = imageForName(name(), m_absolutePath);
    return m_fileImage;
}

XRFolderNode *XRFolderNode::childNodeWithName(const QString &name) const
{
    // This is a linear scan. If two children share a name, the first in display order wins.
    for (const auto &child : m_childNodes) {
        if (child->name() == name)
            return child.get();
    }
    return nullptr;
}

int XRFolderNode::row() const
{
    if (!m_parentNode)
        return -1;
    const auto &siblings = m_parentNode->m_childNodes;
    const auto found
        = std::find_if(siblings.begin(), siblings.end(), [this](const auto &sibling) { return sibling.get() == this; });
    // A node with a parent is always in that parent's vector, so found never reaches end(). The
    // cost is linear in the number of siblings.
    return int(found - siblings.begin());
}

bool XRFolderNode::sortsBefore(const XRFolderNode &other) const
{
    // Weight decides first, so weight 999 follows every weight-0 node whatever the names. Equal
    // weights compare names case-sensitively, so "Zeta" sorts before "alpha".
    if (m_weight != other.m_weight)
        return m_weight < other.m_weight;
    return name().compare(other.name()) < 0;
}

int XRFolderNode::insertionRow(const XRFolderNode &node) const
{
    // upper_bound puts the node after siblings with an equal key, so such siblings keep their
    // order of arrival. The vector must already be sorted.
    const auto place = std::upper_bound(m_childNodes.begin(), m_childNodes.end(), &node,
        [](const XRFolderNode *node, const auto &sibling) { return node->sortsBefore(*sibling); });
    return int(place - m_childNodes.begin());
}

XRFolderNode *XRFolderNode::addChildNode(std::unique_ptr<XRFolderNode> node)
{
    XRFolderNode *child = node.get();
    m_childNodes.insert(m_childNodes.begin() + insertionRow(*child), std::move(node));
    child->m_parentNode = this;
    // The new child counts in the check mark. For example, an off child added under all-on
    // children makes the parent mixed, and the ancestors follow.
    updateSelectionState();
    return child;
}

std::unique_ptr<XRFolderNode> XRFolderNode::removeChildNode(XRFolderNode *node)
{
    const auto found = std::find_if(
        m_childNodes.begin(), m_childNodes.end(), [node](const auto &child) { return child.get() == node; });
    // A node that is not a child here yields nullptr and changes nothing.
    if (found == m_childNodes.end())
        return nullptr;
    std::unique_ptr<XRFolderNode> removed = std::move(*found);
    m_childNodes.erase(found);
    removed->m_parentNode = nullptr;
    // Removing the last child makes the parent on, because a node without children counts as on.
    updateSelectionState();
    return removed;
}

void XRFolderNode::childSortKeyChanged(XRFolderNode *child)
{
    // The child is taken out before its row is computed, so insertionRow never compares it with
    // itself. Re-adding also recomputes the parent's check mark.
    std::unique_ptr<XRFolderNode> moved = removeChildNode(child);
    if (moved)
        addChildNode(std::move(moved));
}

void XRFolderNode::toggleSelected()
{
    setSelected(m_selected == On ? Off : On, true);
}

void XRFolderNode::setSelected(qint64 state, bool updateParent)
{
    if (m_selected == state)
        return;
    // Each child is set with updateParent false, so no ancestor is recomputed while siblings still
    // differ.
    for (const auto &child : m_childNodes)
        child->setSelected(state, false);
    storeSelected(state);
    // Only the outermost call recomputes the ancestors, and only once.
    if (updateParent && m_parentNode)
        m_parentNode->updateSelectionState();
}

void XRFolderNode::updateSelectionState()
{
    // For example, children on, off, on give mixed, and three off children give off.
    qint64 state = On;
    if (!m_childNodes.empty()) {
        const qint64 first = m_childNodes.front()->m_selected;
        const bool uniform = std::all_of(m_childNodes.begin(), m_childNodes.end(),
            [first](const auto &child) { return child->m_selected == first; });
        state = uniform ? first : Mixed;
    }
    storeSelected(state);
    // The walk climbs to the root even when this node's state did not change; the cost is the
    // depth of the tree.
    if (m_parentNode)
        m_parentNode->updateSelectionState();
}

void XRFolderNode::storeSelected(qint64 state)
{
    if (m_selected == state)
        return;
    m_selected = state;
    // Only the root's handler is used. A branch that has been taken out reports to its own top
    // node, which normally has none.
    const XRFolderNode *root = this;
    while (root->m_parentNode)
        root = root->m_parentNode;
    if (root->m_selectionChanged)
        root->m_selectionChanged(this);
}
