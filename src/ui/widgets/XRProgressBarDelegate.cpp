/*
 * An item delegate that paints a cell's value, clamped to the range 0 to 1, as a horizontal bar.
 * barRect() insets the cell, and filledFraction() turns the model data into a share. paint() fills
 * that share from the left with a vertical gradient from a lighter green to green, then draws the
 * full frame over it.
 */
#include "ui/widgets/XRProgressBarDelegate.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

QRectF XRProgressBarDelegate::barRect(const QRect &cell)
{
    // Half a pixel in, so that the one-pixel frame falls on whole pixels.
    return QRectF(cell).adjusted(2.0, 4.0, -2.0, -4.0).translated(0.5, 0.5);
}

double XRProgressBarDelegate::filledFraction(const QVariant &value)
{
    // Data that does not convert gives 0, and NaN also becomes 0. For example, 1.5 is clamped to 1
    // and -0.2 to 0.
    const double progress = value.toDouble();
    return std::clamp(std::isnan(progress) ? 0.0 : progress, 0.0, 1.0);
}

void XRProgressBarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QColor color(20, 140, 0);
    // Half way to white.
    const QColor highlight((color.red() + 255) / 2, (color.green() + 255) / 2, (color.blue() + 255) / 2);
    const QRectF bar = barRect(option.rect);
    QRectF filled = bar;
    // A value of 0.5 in a 96-wide bar fills 48.
    filled.setWidth(bar.width() * filledFraction(index.data()));

    // The save and restore keep this cell's pen and brush out of later painting.
    painter->save();
    QLinearGradient gradient(filled.topLeft(), filled.bottomLeft());
    gradient.setColorAt(0.0, highlight);
    gradient.setColorAt(1.0, color);
    painter->fillRect(filled, gradient);
    painter->setPen(QPen(color, 1.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(bar);
    painter->restore();
}
