#pragma once

#include <QTreeView>

#include <memory>

class File;
class QMenu;
class XRFolderNode;

// The navigation pane's tree view: its context menu re-reads or writes the file under
// the pointer or reveals one of its language files. The table always shows a file: a
// click on empty space, on a folder or with the right button leaves the selection.
class XRNavigationOutlineView : public QTreeView
{
    Q_OBJECT

public:
    explicit XRNavigationOutlineView(QWidget *parent = nullptr);

    // "File options" for a node that represents a File, else no menu.
    std::unique_ptr<QMenu> menuForNode(const XRFolderNode *node);
    // The width that shows every name down to the given level (the top item is level 0)
    // uncut, with its indentation, icon, the frame and a vertical scroll bar.
    int widthShowingNames(int deepestLevel) const;

signals:
    void parseFileTriggered(File *file);
    void writeFileTriggered(File *file);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event = nullptr) const override;
};
