#include "ui/TokenTableItemDelegate.h"

#include "ui/XRTokenLocalizationTableViewDataSource.h"

void TokenTableItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (!option->text.isEmpty())
        return;
    const QVariant placeholder = index.data(XRTokenLocalizationTableViewDataSource::PlaceholderRole);
    if (placeholder.isNull())
        return;
    option->text = placeholder.toString();
    option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
}
