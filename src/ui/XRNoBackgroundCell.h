#pragma once

#include <QStyledItemDelegate>

// Draws an item as usual but without the selection's background behind it (the token
// table's language cells, the navigation tree's cells).
class XRNoBackgroundCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
