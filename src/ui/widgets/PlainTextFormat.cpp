#include "ui/widgets/PlainTextFormat.h"

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

void PlainTextFormat::apply(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    // The informative text has a label of its own, made when it is first set.
    for (QLabel *label : box.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
}

QString PlainTextFormat::toolTip(const QString &text)
{
    return text.isEmpty() ? text : Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
}
