/*
 * A self-timed overlay window. showWithDisplayDuration() shows it and starts a timer. When the
 * timer fires, fadeOutWithDuration() animates windowOpacity to zero and closes the window. The
 * close deletes it through WA_DeleteOnClose. paintEvent fills a translucent rounded rectangle,
 * which is the only visible background.
 */
#include "ui/widgets/XRHUDAlertWindow.h"

#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>

// A tool-tip window is never activated, by any window system.
XRHUDAlertWindow::XRHUDAlertWindow(QWidget *parent)
    : QWidget(parent,
        Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::WindowTransparentForInput)
{
    // The window's own background is transparent, so the corners outside the painted rounded
    // rectangle show what lies behind it.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
}

void XRHUDAlertWindow::showWithDisplayDuration(double displaySeconds, double fadeSeconds)
{
    show();
    raise();
    // For example, 2.0 seconds become 2000 ms. The window is the timer's context, so the fade is
    // dropped if the window is already gone.
    QTimer::singleShot(int(displaySeconds * 1000), this, [this, fadeSeconds] { fadeOutWithDuration(fadeSeconds); });
}

void XRHUDAlertWindow::fadeOutWithDuration(double fadeSeconds)
{
    // Only one fade runs; later calls are ignored.
    if (m_fade)
        return;
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(int(fadeSeconds * 1000));
    // Starts from the current opacity rather than from 1, so the fade has no jump.
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, &QWidget::close);
    m_fade->start();
}

void XRHUDAlertWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // A dark grey that is 75 percent opaque.
    painter.fillPath(body, QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.75f));
}
