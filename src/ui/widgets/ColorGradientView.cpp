/*
 * Paints a linear gradient across the whole widget along an angle, or a flat fill when the ending
 * colour is invalid or equal to the starting one. It then draws optional one-pixel lines along the
 * top and bottom edges. Each setter stores its value and schedules a repaint.
 */
#include "ui/widgets/ColorGradientView.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

ColorGradientView::ColorGradientView(QWidget *parent)
    : QWidget(parent),
      m_startingColor(QColor::fromRgbF(0.93f, 0.93f, 0.93f)),
      m_endingColor(QColor::fromRgbF(0.84f, 0.84f, 0.84f))
{ }

void ColorGradientView::setStartingColor(const QColor &color)
{
    m_startingColor = color;
    update();
}

void ColorGradientView::setEndingColor(const QColor &color)
{
    m_endingColor = color;
    update();
}

void ColorGradientView::setTopLineColor(const QColor &color)
{
    m_topLineColor = color;
    update();
}

void ColorGradientView::setBottomLineColor(const QColor &color)
{
    m_bottomLineColor = color;
    update();
}

void ColorGradientView::setAngle(int degrees)
{
    m_angle = degrees;
    update();
}

void ColorGradientView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    if (m_endingColor.isValid() && m_endingColor != m_startingColor) {
        // The angle is measured counter-clockwise from the x axis with y pointing up.
        QLineF axis = QLineF::fromPolar(1.0, m_angle);
        // The axis is stretched to the bounds' extent along its direction, so the gradient runs
        // from edge to edge: at 270° dx is 0 and dy is 1, giving exactly the height.
        axis.setLength(qAbs(axis.dx()) * bounds.width() + qAbs(axis.dy()) * bounds.height());
        // Centring the axis on the bounds puts its two ends on opposite edges.
        axis.translate(bounds.center() - axis.center());
        QLinearGradient gradient(axis.p1(), axis.p2());
        gradient.setColorAt(0.0, m_startingColor);
        gradient.setColorAt(1.0, m_endingColor);
        painter.fillRect(bounds, gradient);
    } else {
        // A flat fill only needs the exposed rectangle, while the gradient fills the full bounds
        // so that its colours stay fixed to the widget.
        painter.fillRect(event->rect(), m_startingColor);
    }
    if (m_topLineColor.isValid()) {
        painter.setPen(m_topLineColor);
        painter.drawLine(0, 0, width() - 1, 0);
    }
    if (m_bottomLineColor.isValid()) {
        painter.setPen(m_bottomLineColor);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
}
