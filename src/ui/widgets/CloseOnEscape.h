#pragma once

#include <QObject>

class QWidget;

// Closes a window when Escape reaches it unhandled, as a dialog does: a field or list
// that takes Escape for itself keeps it. The window's own close handling still decides.
class CloseOnEscape : public QObject
{
    Q_OBJECT

public:
    // Lives as the window's child.
    explicit CloseOnEscape(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};
