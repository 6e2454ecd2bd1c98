/*
 * Restyles the gradient button as a checkable tab: a darker gradient, no lines, and a grey veil
 * drawn on top of the bezel.
 */
#include "ui/XRTabButton.h"

#include <QPainter>

XRTabButton::XRTabButton(const QString &text, QWidget *parent) : XRGradientButton(text, parent)
{
    setStartingColor(QColor::fromRgbF(0.86f, 0.86f, 0.86f));
    setEndingColor(QColor::fromRgbF(0.74f, 0.74f, 0.74f));
    // Invalid colours make paintBezel skip all three lines.
    setTopLineColor(QColor());
    setBottomLineColor(QColor());
    setSeparatorColor(QColor());
    setHighlightedColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.35f));
    setCheckable(true);
    // The 20 pixels cover paintLabel's 4-pixel insets on each side plus some margin, so the label
    // is not clipped.
    setMinimumWidth(fontMetrics().horizontalAdvance(text) + 20);
}

void XRTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBezel(painter);
    // Pressed gets the veil twice, checked once.
    if (isDown())
        painter.fillRect(rect(), highlightedColor());
    if (isDown() || isChecked())
        painter.fillRect(rect(), highlightedColor());
    paintLabel(painter);
}
