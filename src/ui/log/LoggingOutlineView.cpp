/*
 * Sets up the log's list as a flat, single-selection, read-only tree view and builds its one-item
 * context menu. The menu's action reports its row through jumpToTokenTriggered, which
 * LoggingController connects to its jump.
 */
#include "ui/log/LoggingOutlineView.h"

#include "ui/log/LoggingObjectsModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

LoggingOutlineView::LoggingOutlineView(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The last column does not stretch, so the message column's Stretch mode set by the controller
    // takes the free width.
    header()->setStretchLastSection(false);
}

std::unique_ptr<QMenu> LoggingOutlineView::menuForRow(int row)
{
    const auto *entries = qobject_cast<const LoggingObjectsModel *>(model());
    // A view holding another model, or a row outside it (-1 below the last row), gets no menu.
    if (!entries || row < 0 || row >= entries->rowCount())
        return nullptr;
    const LoggingObject &entry = entries->entries()[row];
    using Type = LoggingObject::LoggingType;
    // A warning without a single token gets no menu, though a double-click would still jump to the
    // first of its tokens.
    if (entry.loggingType() == Type::Warning && !entry.token())
        return nullptr;
    const QString title = entry.loggingType() == Type::Error ? tr("Show in File Manager") : tr("Jump to Token");
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(title, this, [this, row] { emit jumpToTokenTriggered(row); });
    return menu;
}

void LoggingOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    std::unique_ptr<QMenu> menu = menuForRow(index.isValid() ? index.row() : -1);
    if (!menu)
        return;
    setFocus();
    // The row is selected first, so it shows which entry the menu acts on.
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    menu->exec(event->globalPos());
}
