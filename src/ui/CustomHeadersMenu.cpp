/*
 * Builds the table header's context menu: one entry that stretches all columns, then one checkable
 * entry per model column that shows or hides it. The entries are a snapshot of the model's columns
 * at construction, so constructTableHeaderContextMenu replaces the menu whenever it must be
 * rebuilt. The delegate names the columns that stay out of the menu and is told of every
 * visibility change.
 */
#include "ui/CustomHeadersMenu.h"

#include "ui/CustomizableHeadersDelegate.h"

#include <QHeaderView>
#include <QTableView>

CustomHeadersMenu::CustomHeadersMenu(QTableView *tableView, CustomizableHeadersDelegate *delegate)
    : QMenu(tableView->horizontalHeader()), m_tableView(tableView), m_delegate(delegate)
{
    QAction *autoSize = addAction(tr("Auto Size All Columns"));
    connect(autoSize, &QAction::triggered, tableView,
        [tableView] { tableView->horizontalHeader()->resizeSections(QHeaderView::Stretch); });
    addSeparator();
    // Columns are matched by their ColumnIdentifierRole header data, not by position. Without a
    // delegate every column is listed, and without a model none is.
    const QStringList fixedColumns = delegate ? delegate->fixedColumns() : QStringList();
    const QAbstractItemModel *model = tableView->model();
    const int columns = model ? model->columnCount() : 0;
    for (int column = 0; column < columns; ++column) {
        const QString identifier
            = model->headerData(column, Qt::Horizontal, CustomizableHeadersDelegate::ColumnIdentifierRole).toString();
        if (fixedColumns.contains(identifier))
            continue;
        QAction *item = addAction(model->headerData(column, Qt::Horizontal).toString());
        item->setCheckable(true);
        // The check mark starts from the column's current visibility, and the column index travels
        // in the action's data.
        item->setChecked(!tableView->isColumnHidden(column));
        item->setData(column);
        connect(item, &QAction::triggered, this, [this, item] { contextMenuSelected(item); });
    }
}

CustomHeadersMenu *CustomHeadersMenu::constructTableHeaderContextMenu(
    QTableView *tableView, CustomizableHeadersDelegate *delegate)
{
    QHeaderView *header = tableView->horizontalHeader();
    // Later: the old menu may be the one whose item asked for this rebuild.
    if (auto *previous = header->findChild<CustomHeadersMenu *>(QString(), Qt::FindDirectChildrenOnly)) {
        QObject::disconnect(header, nullptr, previous, nullptr);
        previous->setParent(nullptr);
        previous->deleteLater();
    }
    auto *menu = new CustomHeadersMenu(tableView, delegate);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(header, &QHeaderView::customContextMenuRequested, menu,
        [menu, header](const QPoint &position) { menu->popup(header->mapToGlobal(position)); });
    return menu;
}

void CustomHeadersMenu::contextMenuSelected(QAction *item)
{
    // A triggered checkable action has flipped its state already.
    const int column = item->data().toInt();
    m_tableView->setColumnHidden(column, !item->isChecked());
    m_tableView->viewport()->update();
    if (m_delegate)
        m_delegate->tableColumnChanged(column);
}
