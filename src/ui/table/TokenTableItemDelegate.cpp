/*
 * Paints token-table cells itself. Text cells are drawn from cached QStaticText laid out to fit
 * the cell, while cells with an icon or no text go to QStyledItemDelegate. paint calls
 * initStyleOption, which drops the selected and focus states and puts the placeholder role's text
 * into an empty cell. laidOutText then looks the text up in m_laidOutTexts by text, width, line
 * count and font; on a miss, laidOut truncates, elides and shapes it. baselineDrop corrects a text
 * whose first line stands taller than the font, and caches the correction in m_baselineDrops.
 */
#include "ui/table/TokenTableItemDelegate.h"

#include "ui/table/XRTokenLocalizationTableViewDataSource.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace {
QStaticText staticText(const QString &text, const QFont &font)
{
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    // Prepared with an identity transform and the font, so shaping happens here rather than at the
    // first draw.
    laidOut.prepare(QTransform(), font);
    return laidOut;
}

// The height of a row that shows one line.
int defaultRowHeight(const QWidget *widget)
{
    const auto *table = qobject_cast<const QTableView *>(widget);
    // Outside a QTableView, one font line height counts as a row.
    return table ? table->verticalHeader()->defaultSectionSize() : widget->fontMetrics().height();
}

QPalette::ColorGroup colorGroup(const QStyleOptionViewItem &cell)
{
    if (!(cell.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    // Disabled wins over active; an enabled cell in an inactive window uses the Inactive group.
    return cell.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}
} // namespace

void TokenTableItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Cleared so that neither the style nor paint draws a selection highlight or a focus
    // rectangle.
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (!option->text.isEmpty())
        return;
    // Only an empty cell whose index has a non-null PlaceholderRole value gets the placeholder,
    // drawn in the palette's placeholder colour.
    const QVariant placeholder = index.data(XRTokenLocalizationTableViewDataSource::PlaceholderRole);
    if (placeholder.isNull())
        return;
    option->text = placeholder.toString();
    option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
}

qreal TokenTableItemDelegate::baselineDrop(
    const QStaticText &text, const QString &firstLine, const QFont &font, int lines) const
{
    const QFontMetricsF metrics(font);
    // How much taller the text is than lines × line spacing, in 1/64 px; up to half a pixel (32)
    // counts as none. E.g. 2 lines at spacing 17 and a height of 36: (36 − 34) × 64 = 128, so it
    // is measured.
    const int excess = qRound((text.size().height() - lines * metrics.lineSpacing()) * 64);
    if (excess <= 32)
        return 0;
    // Texts that stand taller by as much take the same fallback fonts: measured once.
    const auto key = qMakePair(font.key(), excess);
    if (const auto measured = m_baselineDrops.constFind(key); measured != m_baselineDrops.cend())
        return *measured;
    QTextLayout layout(firstLine, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // The drop is how far the first line's ascent exceeds the font's, never below 0; an invalid
    // line gives 0.
    const qreal drop = line.isValid() ? qMax(qreal(0), line.ascent() - metrics.ascent()) : 0;
    m_baselineDrops.insert(key, drop);
    return drop;
}

TokenTableItemDelegate::LaidOutText TokenTableItemDelegate::laidOut(const TextKey &key) const
{
    // The item delegate has turned the text's line breaks into line separators.
    QStringList lines = key.text.split(QChar::LineSeparator);
    // E.g. a three-line text in a two-line cell keeps two lines, and the second gets a space and
    // an ellipsis.
    if (lines.size() > key.lines) {
        lines.resize(key.lines);
        lines.last() += QStringLiteral(" \u2026");
    }
    QStaticText text = staticText(lines.join(QChar::LineSeparator), key.font);
    // Most texts fit: shaped once, they need no eliding.
    if (text.size().width() > key.width) {
        const QFontMetrics metrics(key.font);
        for (QString &line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, key.width);
        text = staticText(lines.join(QChar::LineSeparator), key.font);
    }
    // split never returns an empty list and key.lines is at least 1, so lines.first() exists.
    return { text, baselineDrop(text, lines.first(), key.font, int(lines.size())) };
}

const TokenTableItemDelegate::LaidOutText &TokenTableItemDelegate::laidOutText(
    const QString &text, const QRect &bounds, const QFont &font) const
{
    // The line count is how many whole font lines fit the height, at least 1: 40 px at spacing 17
    // gives 2.
    TextKey key { text, bounds.width(), qMax(1, bounds.height() / QFontMetrics(font).lineSpacing()), font };
    if (const LaidOutText *laidOutBefore = m_laidOutTexts.object(key))
        return *laidOutBefore;
    auto *laidOutNow = new LaidOutText(laidOut(key));
    // After insert the cache owns laidOutNow; each entry costs 1, so 2048 texts are kept and the
    // least recently used ones are evicted.
    m_laidOutTexts.insert(std::move(key), laidOutNow);
    return *laidOutNow;
}

void TokenTableItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The warning column's image draws as the style draws it.
    if (cell.text.isEmpty() || !cell.icon.isNull()) {
        // The untouched option is passed, since the base paint runs initStyleOption itself.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = cell.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The item panel is drawn first so the text lies on the row's background.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
    // The style's margin beside an item's text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // Every text starts at the top of its row, a row of one line centres it, and a taller
    // row (the edited one) reads from its top line in every column.
    const int padding
        = qMax(0, (cell.widget ? defaultRowHeight(cell.widget) : cell.rect.height()) - cell.fontMetrics.lineSpacing())
        / 2;
    // E.g. a default row height of 23 and line spacing of 17 give 3 px top and bottom. A taller
    // edited row still uses the default row height, so its text stays at the top.
    const QRect bounds = cell.rect.adjusted(margin, padding, -margin, -padding);
    const LaidOutText &laid = laidOutText(cell.text, bounds, cell.font);
    const QStaticText &text = laid.text;
    const Qt::Alignment alignment = (cell.displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    const QRect placed
        = QStyle::alignedRect(cell.direction, alignment, text.size().toSize().boundedTo(bounds.size()), bounds);
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(colorGroup(cell), QPalette::Text));
    // Raised by the baseline drop, so a line in a taller fallback font shares the baseline of the
    // other cells.
    painter->drawStaticText(QPointF(placed.topLeft()) - QPointF(0, laid.baselineDrop), text);
    painter->restore();
}
