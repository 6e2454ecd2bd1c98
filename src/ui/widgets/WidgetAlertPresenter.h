#pragma once

#include "project/AlertPresenter.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class Error;
class QAction;
class QMessageBox;

// Asks the core's questions in message boxes: modal ones for the application, sheets
// (window-modal) on the given window.
class WidgetAlertPresenter : public AlertPresenter
{
public:
    // Sheets go on the window; without one every question is application-modal.
    explicit WidgetAlertPresenter(QWidget *window = nullptr) : m_window(window) { }

    // Commands whose shortcuts still work while a sheet is on screen (Save, which then
    // waits for the sheet's answer).
    void setSheetActions(const QList<QAction *> &actions) { m_sheetActions = actions; }

    Response runModal(const Alert &alert) override;
    void beginSheet(const Alert &alert, SheetDidEnd didEnd) override;
    void updateSheet(const Alert &alert) override;

    // The alert that reports an error: its description and an OK button.
    static Alert alertWithError(const Error &error);
    // A message box for the alert: its buttons in the alert's order (the first is
    // the default), and the suppression check box when the alert has one.
    static QMessageBox *messageBox(const Alert &alert, QWidget *parent);
    // The answer the box was closed with.
    static Response response(const QMessageBox &box);

private:
    QPointer<QWidget> m_window;
    QPointer<QMessageBox> m_sheet;
    QList<QAction *> m_sheetActions;
};
