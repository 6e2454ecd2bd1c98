/*
 * Paints a flat push button itself in three layers: a vertical gradient with optional edge lines,
 * a translucent veil while the button is pressed, and the centred label on top. Subclasses call
 * paintBezel and paintLabel in their own paintEvent.
 */
#include "ui/XRGradientButton.h"

#include <QLinearGradient>
#include <QPainter>

XRGradientButton::XRGradientButton(QWidget *parent) : XRGradientButton(QString(), parent)
{ }

XRGradientButton::XRGradientButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    // The flat style keeps the platform bezel out of the way; paintEvent draws everything itself.
    setFlat(true);
}

void XRGradientButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBezel(painter);
    // The veil is drawn before the label, so the text stays unveiled.
    if (isDown())
        painter.fillRect(rect(), m_highlightedColor);
    paintLabel(painter);
}

void XRGradientButton::paintBezel(QPainter &painter) const
{
    // The gradient runs from the top edge to the bottom edge.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, m_startingColor);
    gradient.setColorAt(1.0, m_endingColor);
    painter.fillRect(rect(), gradient);
    // Lines are drawn on the last pixel row and column, which lie at width-1 and height-1.
    const int right = width() - 1;
    const int bottom = height() - 1;
    if (m_topLineColor.isValid()) {
        painter.setPen(m_topLineColor);
        painter.drawLine(0, 0, right, 0);
    }
    if (m_bottomLineColor.isValid()) {
        painter.setPen(m_bottomLineColor);
        painter.drawLine(0, bottom, right, bottom);
    }
    if (m_separatorColor.isValid()) {
        painter.setPen(m_separatorColor);
        painter.drawLine(right, 0, right, bottom);
    }
}

void XRGradientButton::paintLabel(QPainter &painter) const
{
    // The label area is inset by 4 pixels on the left and right.
    const QRect area = rect().adjusted(4, 0, -4, 0);
    // The icon is drawn only when there is no text; a button with both draws only its text.
    if (!icon().isNull() && text().isEmpty()) {
        icon().paint(&painter, area, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        return;
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, Qt::AlignCenter, text());
}
