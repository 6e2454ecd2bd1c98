#pragma once

#include <QIcon>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// One node of a project tree (the navigation pane and the export page's file list): a
// folder, a file or the "Last Scan" node, with a three-state check mark that follows
// its branch. A node owns its children; they are kept in display order (weight, then
// name).
class XRFolderNode
{
public:
    enum SelectionState : qint64 { Mixed = -1, Off = 0, On = 1 };
    // Called with each node whose check mark changed; set on the root of a tree.
    using SelectionChangedHandler = std::function<void(XRFolderNode *node)>;

    XRFolderNode() = default;
    XRFolderNode(const XRFolderNode &) = delete;
    XRFolderNode &operator=(const XRFolderNode &) = delete;

    // The title; the last component of absolutePath when none was set.
    QString name() const;
    void setName(const QString &name);
    const QString &absolutePath() const { return m_absolutePath; }
    void setAbsolutePath(const QString &path);
    // Sorts in front of the name: the "Last Scan" node's 999 puts it after all others.
    qint64 weight() const { return m_weight; }
    void setWeight(qint64 weight);

    // A File, a LocalizedDirectory, the last scan's tokens and languages, or nothing.
    const QVariant &representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant &object) { m_representedObject = object; }
    template<class T> T *represented() const { return m_representedObject.value<T *>(); }

    bool isLocalizedDirectory() const { return m_isLocalizedDirectory; }
    void setIsLocalizedDirectory(bool isLocalizedDirectory) { m_isLocalizedDirectory = isLocalizedDirectory; }

    // Computed on first use from the file system, unless one was set.
    QIcon fileImage() const;
    void setFileImage(const QIcon &image) { m_fileImage = image; }

    XRFolderNode *parentNode() const { return m_parentNode; }
    const std::vector<std::unique_ptr<XRFolderNode>> &childNodes() const { return m_childNodes; }
    XRFolderNode *childNodeWithName(const QString &name) const;
    // Position among the parent's children, -1 at the root.
    int row() const;
    // The row addChildNode() would give the node.
    int insertionRow(const XRFolderNode &node) const;
    XRFolderNode *addChildNode(std::unique_ptr<XRFolderNode> node);
    // Hands the child back to the caller, who may drop it.
    std::unique_ptr<XRFolderNode> removeChildNode(XRFolderNode *node);

    qint64 selected() const { return m_selected; }
    // What a click on the check box does: on becomes off, off or mixed becomes on.
    void toggleSelected();
    // The whole branch takes the state; with updateParent the ancestors follow.
    void setSelected(qint64 state, bool updateParent);
    // On when every child is on, off when every child is off, else mixed; a node
    // without children is on. The ancestors follow.
    void updateSelectionState();
    void setSelectionChangedHandler(SelectionChangedHandler handler) { m_selectionChanged = std::move(handler); }

private:
    bool sortsBefore(const XRFolderNode &other) const;
    void storeSelected(qint64 state);
    // Moves a child whose weight or name changed to its place.
    void childSortKeyChanged(XRFolderNode *child);

    QString m_name;
    QString m_absolutePath;
    qint64 m_weight = 0;
    QVariant m_representedObject;
    bool m_isLocalizedDirectory = false;
    mutable QIcon m_fileImage;
    XRFolderNode *m_parentNode = nullptr;
    std::vector<std::unique_ptr<XRFolderNode>> m_childNodes;
    qint64 m_selected = Off;
    SelectionChangedHandler m_selectionChanged;
};

Q_DECLARE_METATYPE(XRFolderNode *)
