#include "ui/TokenTableItemDelegate.h"

#include "ui/XRTokenLocalizationTableViewDataSource.h"

void TokenTableItemDelegate::keepLinesThatFit(QStyleOptionViewItem *option)
{
    const int fitting = qMax(1, option->rect.height() / option->fontMetrics.lineSpacing());
    // The item delegate has turned the text's line breaks into line separators.
    const QStringList lines = option->text.split(QChar::LineSeparator);
    if (lines.size() > fitting)
        option->text = QStringList(lines.mid(0, fitting)).join(QChar::LineSeparator) + QStringLiteral(" \u2026");
}

void TokenTableItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (!option->text.isEmpty()) {
        keepLinesThatFit(option);
        return;
    }
    const QVariant placeholder = index.data(XRTokenLocalizationTableViewDataSource::PlaceholderRole);
    if (placeholder.isNull())
        return;
    option->text = placeholder.toString();
    option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
}
