#pragma once

#include <QMenu>

class CustomizableHeadersDelegate;
class QTableView;

// The context menu of a table's header: sizes the columns to the table, and shows or
// hides each column that is not one of the delegate's fixed columns.
class CustomHeadersMenu : public QMenu
{
    Q_OBJECT

public:
    // Lists the table's columns as they are now; the delegate may be nullptr.
    CustomHeadersMenu(QTableView *tableView, CustomizableHeadersDelegate *delegate);

    // Installs a new menu on the table's header, replacing the previous one.
    static CustomHeadersMenu *constructTableHeaderContextMenu(
        QTableView *tableView, CustomizableHeadersDelegate *delegate);

    // Gives the visible columns the table's width in equal shares; fixed columns keep theirs.
    static void sizeToFit(QTableView *tableView);
    // The item's column is shown when the item is checked, hidden otherwise.
    void contextMenuSelected(QAction *item);

private:
    QTableView *m_tableView;
    CustomizableHeadersDelegate *m_delegate;
};
