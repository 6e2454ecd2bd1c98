/*
 * Paints the token table's cells and keeps each finished cell as a pixmap keyed by its text, size,
 * text colour, state bits and pixel ratio. initStyleOption prepares the cell: it drops the
 * selection and focus marks, trims the text to the lines that fit, or uses the grey placeholder
 * when the text is empty. paint uses those prepared options both to skip caching for trivial cells
 * and to build the cache key.
 */
#include "ui/TokenTableItemDelegate.h"

#include "ui/XRTokenLocalizationTableViewDataSource.h"

#include <QPainter>

#include <memory>

void TokenTableItemDelegate::keepLinesThatFit(QStyleOptionViewItem *option)
{
    // Example: a 40-pixel row with a 17-pixel line spacing fits 2 lines. qMax keeps at least one
    // line when the row is shorter than a line.
    const int fitting = qMax(1, option->rect.height() / option->fontMetrics.lineSpacing());
    // The item delegate has turned the text's line breaks into line separators.
    const QStringList lines = option->text.split(QChar::LineSeparator);
    if (lines.size() > fitting)
        option->text = QStringList(lines.mid(0, fitting)).join(QChar::LineSeparator) + QStringLiteral(" \u2026");
}

void TokenTableItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Selection and focus are cleared here, so neither the cached pixmap nor the key ever depends
    // on them.
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (!option->text.isEmpty()) {
        keepLinesThatFit(option);
        return;
    }
    const QVariant placeholder = index.data(XRTokenLocalizationTableViewDataSource::PlaceholderRole);
    // With no placeholder, the text stays empty and paint takes its quick path.
    if (placeholder.isNull())
        return;
    option->text = placeholder.toString();
    // The placeholder's grey colour is part of the cache key, so it never shares a pixmap with the
    // same text in normal colour.
    option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
}

void TokenTableItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Cells without text or with an image (the warning column) draw quickly.
    if (cell.text.isEmpty() || !cell.icon.isNull()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    const CellKey key { cell.text, cell.rect.size(), cell.palette.color(QPalette::Text).rgba(),
        int(cell.state & (QStyle::State_Enabled | QStyle::State_Active)), ratio };
    // QCache keeps the pixmap it returns, so only the drawing happens here.
    if (const QPixmap *drawn = m_drawnCells.object(key)) {
        painter->drawPixmap(cell.rect.topLeft(), *drawn);
        return;
    }
    // The pixmap is sized in device pixels; setting its ratio lets the delegate draw in logical
    // coordinates.
    auto drawn = std::make_unique<QPixmap>(cell.rect.size() * ratio);
    drawn->setDevicePixelRatio(ratio);
    // A transparent fill lets the row background show through the cached cell.
    drawn->fill(Qt::transparent);
    {
        QPainter cellPainter(drawn.get());
        QStyleOptionViewItem atOrigin = option;
        // The delegate draws at the option's rect, so it is moved to the pixmap's origin.
        atOrigin.rect.moveTo(0, 0);
        QStyledItemDelegate::paint(&cellPainter, atOrigin, index);
    }
    // The cell painter's scope has closed by now, which ends painting before the pixmap is used.
    painter->drawPixmap(cell.rect.topLeft(), *drawn);
    // The cache takes ownership with a cost of 1, so at most 4096 cells are kept and the oldest
    // are deleted.
    m_drawnCells.insert(key, drawn.release());
}
