/*
 * Paints its own push-button face instead of the style's: a vertical gradient in a rounded
 * rectangle, a 2-pixel ring in the palette's highlight colour while focused, and centred text. The
 * pointing-hand cursor is turned off while the button is disabled.
 */
#include "ui/application/XRWelcomeButton.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

XRWelcomeButton::XRWelcomeButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    // Adds 16 pixels of padding to the text height, so the taller face leaves room around the
    // text.
    setMinimumHeight(fontMetrics().height() + 16);
    setCursor(Qt::PointingHandCursor);
}

void XRWelcomeButton::changeEvent(QEvent *event)
{
    // The cursor follows the enabled state on each change; the base handler still runs afterwards.
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QPushButton::changeEvent(event);
}

void XRWelcomeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Faded into the pane, so that a command without a page does not look clickable.
    if (!isEnabled())
        painter.setOpacity(0.4);
    const bool pressed = isDown();
    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0.0, pressed ? QColor(72, 44, 96) : QColor(108, 70, 140));
    face.setColorAt(1.0, pressed ? QColor(52, 30, 72) : QColor(80, 48, 108));
    QPainterPath shape;
    // Inset by half a pixel so that the antialiased outline and focus ring fall inside the
    // widget's rectangle.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(shape, face);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPath(shape);
    }
    // Pressed text is dimmer, matching the darker pressed gradient.
    painter.setPen(pressed ? QColor(196, 176, 211) : QColor(236, 226, 243));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
