/*
 * Paints a welcome-screen list row from a map stored under Qt::UserRole. Each row shows the
 * style's item background, an icon and two lines of text, each looked up in the map by a
 * configurable key, and a key left empty gives no icon or text. The row height is fixed by
 * rowHeight, and only the width comes from the base delegate.
 */
#include "ui/application/WelcomeScreenCell.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

WelcomeScreenCell::WelcomeScreenCell(QObject *parent) : QStyledItemDelegate(parent)
{ }

QIcon WelcomeScreenCell::iconForData(const QVariantMap &data) const
{
    // The map value is converted to a QIcon; a missing key gives a null icon, which paints
    // nothing.
    return m_iconKeyPath.isEmpty() ? QIcon() : data.value(m_iconKeyPath).value<QIcon>();
}

QString WelcomeScreenCell::primaryTextForData(const QVariantMap &data) const
{
    return m_primaryTextKeyPath.isEmpty() ? QString() : data.value(m_primaryTextKeyPath).toString();
}

QString WelcomeScreenCell::secondaryTextForData(const QVariantMap &data) const
{
    return m_secondaryTextKeyPath.isEmpty() ? QString() : data.value(m_secondaryTextKeyPath).toString();
}

void WelcomeScreenCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Text and icon are cleared so the style draws only the background and the selection; the
    // content is painted by hand below.
    background.text.clear();
    background.icon = QIcon();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const QVariantMap data = index.data(Qt::UserRole).toMap();
    const QRect frame = option.rect;
    const int height = frame.height();
    const bool highlighted = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    const QColor primaryColor = highlighted ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    const QColor secondaryColor
        = highlighted ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Disabled, QPalette::Text);
    // The icon takes a square as wide as the row is high, followed by a 10-pixel gap. For example,
    // a 40-high row at x 0 starts the text at 50, and a frame whose right edge is 399 leaves 399 -
    // 50 - 10 = 339 pixels for it.
    const int textLeft = frame.x() + height + 10;
    const int textWidth = frame.right() - textLeft - 10;

    painter->save();
    // The icon is inset 3 pixels at the top and 5 on the left, so a 40-pixel row gets a 34x34
    // icon.
    const QSize iconSize(height - 6, height - 6);
    iconForData(data).paint(painter, QRect(QPoint(frame.x() + 5, frame.y() + 3), iconSize));

    QFont primaryFont = option.font;
    primaryFont.setPointSize(13);
    painter->setFont(primaryFont);
    painter->setPen(primaryColor);
    // The upper half of the row, with the text set on its bottom edge so that the two lines meet
    // in the middle.
    const QRect primaryRect(textLeft, frame.y() + 2, textWidth, height / 2);
    painter->drawText(primaryRect, Qt::AlignLeft | Qt::AlignBottom,
        QFontMetrics(primaryFont).elidedText(primaryTextForData(data), Qt::ElideRight, textWidth));

    QFont secondaryFont = option.font;
    secondaryFont.setPointSize(10);
    painter->setFont(secondaryFont);
    painter->setPen(secondaryColor);
    const QRect secondaryRect(textLeft, frame.y() + height / 2 + 2, textWidth, height / 2 - 2);
    // The end of a path says most: cut its head.
    painter->drawText(secondaryRect, Qt::AlignLeft | Qt::AlignTop,
        QFontMetrics(secondaryFont).elidedText(secondaryTextForData(data), Qt::ElideLeft, textWidth));
    painter->restore();
}

QSize WelcomeScreenCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height ignores the content; only the width comes from the base class.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight);
}
