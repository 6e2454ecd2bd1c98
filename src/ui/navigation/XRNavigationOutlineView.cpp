/*
 * Extends the navigation pane's tree view with a context menu per row and a filter on selection
 * changes. A right-click maps the pointer's row to a node through the model's nodeForIndex and
 * hands it to menuForNode. That menu's actions emit parseFileTriggered or writeFileTriggered, or
 * reveal one language file on disk. selectionCommand vets every selection change the base view
 * would make. widthShowingNames walks the model with an explicit stack to size the pane.
 */
#include "ui/navigation/XRNavigationOutlineView.h"

#include "model/File.h"
#include "model/Language.h"
#include "ui/navigation/XRFolderNode.h"
#include "ui/navigation/XRNavigationTreeModel.h"
#include "ui/widgets/FileRevealer.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

XRNavigationOutlineView::XRNavigationOutlineView(QWidget *parent) : QTreeView(parent)
{ }

std::unique_ptr<QMenu> XRNavigationOutlineView::menuForNode(const XRFolderNode *node)
{
    // A null node, or one that represents no File, gets no menu, and contextMenuEvent then shows
    // nothing.
    File *file = node ? node->represented<File>() : nullptr;
    if (!file)
        return nullptr;
    auto menu = std::make_unique<QMenu>(tr("File options"), this);
    // The menu is destroyed when contextMenuEvent's exec returns, so the captured File pointer is
    // used only while the menu is open.
    menu->addAction(tr("Parse file"), this, [this, file] { emit parseFileTriggered(file); });
    menu->addAction(tr("Write file"), this, [this, file] { emit writeFileTriggered(file); });
    QMenu *showInFinder = menu->addMenu(tr("Show in File Manager"));
    const QString fileName = QFileInfo(file->path()).fileName();
    // There is one entry per language, labelled with the file's base name and the language name,
    // e.g. "Main.strings (French)". A file with no languages leaves the submenu empty.
    for (const Language *language : file->languages()) {
        const QString path = file->absolutePathForLanguage(language);
        showInFinder->addAction(
            tr("%1 (%2)").arg(fileName, language->name()), this, [path] { FileRevealer::revealFile(path); });
    }
    return menu;
}

int XRNavigationOutlineView::widthShowingNames(int deepestLevel) const
{
    if (!model())
        return 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int rootIndentation = rootIsDecorated() ? indentation() : 0;
    int widest = 0;
    // This is a stack of (parent index, its level); the invisible root starts at -1 so that its
    // children, the top items, are level 0.
    QList<std::pair<QModelIndex, int>> pending { { QModelIndex(), -1 } };
    while (!pending.isEmpty()) {
        const auto [parent, level] = pending.takeLast();
        // Children of a node at deepestLevel would be one level too deep, so they are not
        // measured. With deepestLevel 0, only the top items count.
        if (level >= deepestLevel)
            continue;
        for (int row = 0; row < model()->rowCount(parent); ++row) {
            const QModelIndex index = model()->index(row, 0, parent);
            const int width = itemDelegateForIndex(index)->sizeHint(option, index).width();
            // Example: with indentation 20 and a decorated root, an item at level 1 with a
            // 100-pixel hint needs 20 + 2*20 + 100 = 160.
            widest = std::max(widest, rootIndentation + (level + 1) * indentation() + width);
            pending.append({ index, level + 1 });
        }
    }
    // Both sides of the frame and a vertical scroll bar are added, whether or not the bar is
    // showing.
    return widest + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

void XRNavigationOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    const auto *treeModel = qobject_cast<const XRNavigationTreeModel *>(model());
    if (!treeModel)
        return;
    // The menu acts on the row under the pointer and leaves the selection alone.
    if (std::unique_ptr<QMenu> menu = menuForNode(treeModel->nodeForIndex(indexAt(event->pos()))))
        menu->exec(event->globalPos());
}

QItemSelectionModel::SelectionFlags XRNavigationOutlineView::selectionCommand(
    const QModelIndex &index, const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QTreeView::selectionCommand(index, event);
    // The target row may be unselectable (a folder, or empty space whose invalid index has no
    // flags), or the base view may want to deselect. In either case the current selection stays.
    const bool leavesNoFile
        = !index.flags().testFlag(Qt::ItemIsSelectable) || command.testFlag(QItemSelectionModel::Deselect);
    // A click selects on release when its press did not.
    const bool rightClick = event
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        && static_cast<const QMouseEvent *>(event)->button() == Qt::RightButton;
    // A right-button press or release never changes the selection.
    return leavesNoFile || rightClick ? QItemSelectionModel::NoUpdate : command;
}
