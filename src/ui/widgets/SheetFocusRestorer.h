#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Gives the keyboard focus back to a window when one of its sheets (a dialog or message
// box parented to it) closes, so that the window's shortcuts work again without a click.
class SheetFocusRestorer : public QObject
{
    Q_OBJECT

public:
    // Watches the window's sheets; lives as the window's child.
    explicit SheetFocusRestorer(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restoreFocus();

    QWidget *m_window;
    // The widget that had the focus when the first sheet opened.
    QPointer<QWidget> m_focusBeforeSheet;
};
