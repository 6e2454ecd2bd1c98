/*
 * Builds a table header's context menu. One action sizes the visible columns to the viewport, and
 * each column outside the delegate's fixed list gets a checkable item that shows or hides it and
 * carries the column index as its data. The menu is a child of the header, which is how a rebuild
 * finds and replaces the previous one. The items show the columns as they were when the menu was
 * built.
 */
#include "ui/table/CustomHeadersMenu.h"

#include "ui/table/CustomizableHeadersDelegate.h"

#include <QHeaderView>
#include <QTableView>

CustomHeadersMenu::CustomHeadersMenu(QTableView *tableView, CustomizableHeadersDelegate *delegate)
    : QMenu(tableView->horizontalHeader()), m_tableView(tableView), m_delegate(delegate)
{
    QAction *autoSize = addAction(tr("Auto Size All Columns"));
    connect(autoSize, &QAction::triggered, tableView, [tableView] { sizeToFit(tableView); });
    addSeparator();
    // Columns are matched to the fixed list by their ColumnIdentifierRole header data; with no
    // delegate, every column gets an item.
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
        item->setChecked(!tableView->isColumnHidden(column));
        item->setData(column);
        connect(item, &QAction::triggered, this, [this, item] { contextMenuSelected(item); });
    }
}

void CustomHeadersMenu::sizeToFit(QTableView *tableView)
{
    // The columns that the user may size share the table's width alike; a fixed one
    // (the warning image's) keeps its own.
    QHeaderView *header = tableView->horizontalHeader();
    QList<int> shared;
    int available = tableView->viewport()->width();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        if (header->sectionResizeMode(column) == QHeaderView::Fixed)
            available -= header->sectionSize(column);
        else
            shared.append(column);
    }
    // Example: a 502-pixel viewport with one fixed 20-pixel column and three others leaves 482;
    // 482 / 3 is 160 with remainder 2, so the widths are 161, 161 and 160. With no sizable column,
    // nothing is resized.
    for (qsizetype position = 0; position < shared.size(); ++position) {
        // The pixels left over go to the first columns, one each.
        const int width = int(available / shared.size() + (position < available % shared.size() ? 1 : 0));
        // The minimum section size can make the total wider than the viewport.
        header->resizeSection(shared[position], qMax(header->minimumSectionSize(), width));
    }
}

CustomHeadersMenu *CustomHeadersMenu::constructTableHeaderContextMenu(
    QTableView *tableView, CustomizableHeadersDelegate *delegate)
{
    QHeaderView *header = tableView->horizontalHeader();
    // Later: the old menu may be the one whose item asked for this rebuild.
    if (auto *previous = header->findChild<CustomHeadersMenu *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Disconnecting stops the old menu's popup handler, and unparenting keeps it out of the
        // next findChild.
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
    // The delegate hears of the column after it has been shown or hidden.
    m_tableView->setColumnHidden(column, !item->isChecked());
    m_tableView->viewport()->update();
    if (m_delegate)
        m_delegate->tableColumnChanged(column);
}
