/*
 * Turns an Alert into a QMessageBox and reads the answer back. messageBox() tags each button with
 * its position in the alert's titles, and response() reads that tag from the clicked button
 * together with the check box state. runModal() runs an application-modal box and deletes it.
 * beginSheet() opens a window-modal box that deletes itself on close and reports through didEnd
 * when it finishes. updateSheet() rewrites the sheet that is still open.
 */
#include "ui/widgets/WidgetAlertPresenter.h"

#include "platform/Error.h"
#include "ui/widgets/PlainTextFormat.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Name of the dynamic property that holds a button's index in the alert's titles; response() reads
// it back.
const char *buttonIndexProperty = "alertButtonIndex";
}

Alert WidgetAlertPresenter::alertWithError(const Error &error)
{
    Alert alert;
    alert.messageText = error.localizedDescription();
    alert.buttonTitles = { QObject::tr("OK") };
    return alert;
}

QMessageBox *WidgetAlertPresenter::messageBox(const Alert &alert, QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setIcon(QMessageBox::Warning);
    box->setText(alert.messageText);
    box->setInformativeText(alert.informativeText);
    // An alert with no titles still gets one OK button, so the box can always be answered.
    const QStringList titles = alert.buttonTitles.isEmpty() ? QStringList { QObject::tr("OK") } : alert.buttonTitles;
    for (int index = 0; index < titles.size(); ++index) {
        // The roles only place the buttons; the answer is the button's index.
        const QMessageBox::ButtonRole role = index == 0 ? QMessageBox::AcceptRole
            : index == 1                                ? QMessageBox::RejectRole
                                                        : QMessageBox::ActionRole;
        // Index 0 takes the accept role, index 1 the reject role and the rest the action role.
        // With three titles the roles are accept, reject and action, and the answers are 0, 1 and
        // 2.
        QPushButton *button = box->addButton(titles.at(index), role);
        button->setProperty(buttonIndexProperty, index);
        if (index == 0)
            box->setDefaultButton(button);
    }
    if (!alert.suppressionButtonTitle.isEmpty())
        box->setCheckBox(new QCheckBox(alert.suppressionButtonTitle, box));
    PlainTextFormat::apply(*box);
    return box;
}

AlertPresenter::Response WidgetAlertPresenter::response(const QMessageBox &box)
{
    Response answer;
    // A box closed without a button click leaves buttonIndex at the Response default.
    if (const QAbstractButton *clicked = box.clickedButton())
        answer.buttonIndex = clicked->property(buttonIndexProperty).toInt();
    // False when the box has no check box.
    answer.suppressionChecked = box.checkBox() && box.checkBox()->isChecked();
    return answer;
}

AlertPresenter::Response WidgetAlertPresenter::runModal(const Alert &alert)
{
    QMessageBox *box = messageBox(alert, nullptr);
    box->setWindowModality(Qt::ApplicationModal);
    // exec() blocks until the box closes, so the box is still alive when response() reads it.
    box->exec();
    const Response answer = response(*box);
    delete box;
    return answer;
}

void WidgetAlertPresenter::beginSheet(const Alert &alert, SheetDidEnd didEnd)
{
    if (!m_window) {
        // Without a window the answer comes synchronously, before beginSheet returns.
        didEnd(runModal(alert));
        return;
    }
    QMessageBox *box = messageBox(alert, m_window);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The actions are added to the box so that their shortcuts still fire while the box has the
    // focus.
    box->addActions(m_sheetActions);
    // Kept as a guarded pointer that turns null when the box deletes itself, which is how
    // updateSheet knows the sheet has ended.
    m_sheet = box;
    // The box is the context object, so the connection ends with the box.
    QObject::connect(box, &QMessageBox::finished, box, [box, didEnd] { didEnd(response(*box)); });
    box->open();
}

void WidgetAlertPresenter::updateSheet(const Alert &alert)
{
    // Nothing to update once the sheet has closed.
    if (!m_sheet)
        return;
    m_sheet->setText(alert.messageText);
    m_sheet->setInformativeText(alert.informativeText);
    PlainTextFormat::apply(*m_sheet);
    // The alert's suppression title decides the outcome: an empty title removes the check box;
    // otherwise an existing box is retitled, which keeps its checked state, or a new one is added.
    if (alert.suppressionButtonTitle.isEmpty())
        m_sheet->setCheckBox(nullptr);
    else if (m_sheet->checkBox())
        m_sheet->checkBox()->setText(alert.suppressionButtonTitle);
    else
        m_sheet->setCheckBox(new QCheckBox(alert.suppressionButtonTitle, m_sheet));
}
