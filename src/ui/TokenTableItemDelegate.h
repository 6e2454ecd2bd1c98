#pragma once

#include <QStyledItemDelegate>

// Draws the token table's cells: no selection highlight (the cursor frame is the only
// mark), one line per row unless the row is taller, and the grey placeholder in an
// empty language cell.
class TokenTableItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // A text of more lines than the row shows ends in an ellipsis after the last one shown.
    static void keepLinesThatFit(QStyleOptionViewItem *option);
};
