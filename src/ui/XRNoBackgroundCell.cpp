/*
 * Paints an item through the base delegate from a copy of its options with the selected state
 * cleared, so no selection background is drawn.
 */
#include "ui/XRNoBackgroundCell.h"

void XRNoBackgroundCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem unselected = option;
    unselected.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, unselected, index);
}
