#pragma once

#include <QStyledItemDelegate>

// Draws a share from 0 to 1 as a green bar in its cell: a frame, filled from the left
// with a gradient.
class XRProgressBarDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The part of the cell the bar takes, and how much of it is filled.
    static QRectF barRect(const QRect &cell);
    static double filledFraction(const QVariant &value);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
