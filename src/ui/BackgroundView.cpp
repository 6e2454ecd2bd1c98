/*
 * Paints a widget solid in one colour; setting the colour schedules a repaint, and each paint
 * fills only the exposed rectangle.
 */
#include "ui/BackgroundView.h"

#include <QPaintEvent>
#include <QPainter>

BackgroundView::BackgroundView(QWidget *parent) : QWidget(parent)
{ }

void BackgroundView::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void BackgroundView::paintEvent(QPaintEvent *event)
{
    QPainter(this).fillRect(event->rect(), m_backgroundColor);
}
