/*
 * Gives the keyboard focus back to a window once a top-level child of it hides. The filter sits on
 * the window to catch new child widgets and then sits on each of them too. When a child that is
 * its own window shows, it records the window's focused widget, but only if none is recorded yet.
 * When one hides, it queues restoreFocus for the next event-loop turn, which reactivates the
 * window, refocuses the recorded widget and clears it.
 */
#include "ui/widgets/SheetFocusRestorer.h"

#include <QApplication>
#include <QChildEvent>
#include <QTimer>
#include <QWidget>

SheetFocusRestorer::SheetFocusRestorer(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool SheetFocusRestorer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::ChildAdded) {
            // Every widget child gets the filter; children that are not windows are dropped below,
            // so only sheets and dialogs count.
            auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
            if (child)
                child->installEventFilter(this);
        }
        return false;
    }
    auto *sheet = qobject_cast<QWidget *>(watched);
    if (!sheet || !sheet->isWindow())
        return false;
    // With stacked sheets only the first records, so the widget from before the whole chain is the
    // one restored.
    if (event->type() == QEvent::Show && !m_focusBeforeSheet) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus->window() == m_window)
            m_focusBeforeSheet = focus;
    } else if (event->type() == QEvent::Hide) {
        // Once the sheet is gone and unless another one took its place.
        QTimer::singleShot(0, this, &SheetFocusRestorer::restoreFocus);
    }
    return false;
}

void SheetFocusRestorer::restoreFocus()
{
    const QWidget *modal = QApplication::activeModalWidget();
    // A hidden window, or another modal widget on show (such as a sheet opened in answer to the
    // one that closed), ends here without clearing the record, so the next Hide restores it.
    if (!m_window->isVisible() || (modal && modal != m_window))
        return;
    m_window->activateWindow();
    if (m_focusBeforeSheet)
        m_focusBeforeSheet->setFocus(Qt::OtherFocusReason);
    // Cleared so that the next sheet records the focus afresh.
    m_focusBeforeSheet = nullptr;
}
