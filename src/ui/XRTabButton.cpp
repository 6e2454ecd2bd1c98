#include "ui/XRTabButton.h"

#include <QPainter>

XRTabButton::XRTabButton(const QString &text, QWidget *parent) : XRGradientButton(text, parent)
{
    startingColor = QColor::fromRgbF(0.86f, 0.86f, 0.86f);
    endingColor = QColor::fromRgbF(0.74f, 0.74f, 0.74f);
    topLineColor = QColor();
    bottomLineColor = QColor();
    separatorColor = QColor();
    highlightedColor = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.35f);
    setCheckable(true);
    setMinimumWidth(fontMetrics().horizontalAdvance(text) + 20);
}

void XRTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBezel(painter);
    if (isDown())
        painter.fillRect(rect(), highlightedColor);
    if (isDown() || isChecked())
        painter.fillRect(rect(), highlightedColor);
    paintLabel(painter);
}
