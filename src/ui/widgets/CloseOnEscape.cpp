/*
 * Closes its window when an Escape press with no modifiers reaches the window itself; every other
 * event passes on.
 */
#include "ui/widgets/CloseOnEscape.h"

#include <QKeyEvent>
#include <QWidget>

CloseOnEscape::CloseOnEscape(QWidget *window) : QObject(window), m_window(window)
{
    // Only the window object is watched, so keys that children handle never arrive here.
    window->installEventFilter(this);
}

bool CloseOnEscape::eventFilter(QObject *watched, QEvent *event)
{
    // A key the focused widget ignored travels up to the window.
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    m_window->close();
    return true;
}
