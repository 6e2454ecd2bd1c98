#pragma once

#include <QStringList>
#include <Qt>

// What a table's header menu asks of its controller: the columns it never lists, and
// the news that the user showed or hid a column.
class CustomizableHeadersDelegate
{
public:
    // Header data role under which a table's model names its columns.
    static constexpr int ColumnIdentifierRole = Qt::UserRole + 1;

    virtual ~CustomizableHeadersDelegate() = default;

    // Identifiers (the header's ColumnIdentifierRole) of the columns left off the menu.
    virtual QStringList fixedColumns() const = 0;
    virtual void tableColumnChanged(int column) = 0;
};
