/*
 * Connects a source scan to its document window. The loading sheet is hidden on request. The
 * result sheet opens as a window-modal message box, and the user's answer goes back through the
 * didEnd callback as a return code. The HUD message shows on the window's screen. The last-scan
 * listing and the language-column rebuild are passed on only as signals, so the panes that listen
 * do the work.
 */
#include "ui/window/WidgetStringsImportPresenter.h"

#include "ui/widgets/NamedImage.h"
#include "ui/widgets/WidgetAlertPresenter.h"
#include "ui/widgets/XRHUDAlert.h"
#include "ui/window/LoadingSheet.h"

#include <QMessageBox>

WidgetStringsImportPresenter::WidgetStringsImportPresenter(
    QWidget *window, LoadingSheet *loadingSheet, DocumentLog *log)
    : m_window(window), m_loadingSheet(loadingSheet), m_log(log)
{ }

WidgetStringsImportPresenter::~WidgetStringsImportPresenter() = default;

void WidgetStringsImportPresenter::hideLoadingSheet()
{
    m_loadingSheet->hideSheet();
}

void WidgetStringsImportPresenter::beginImportSheet(ImportSheet sheet, const QString &message, SheetDidEnd didEnd)
{
    Alert alert;
    alert.messageText = sheet == ImportSheet::Warning ? tr("Scan Sources") : tr("Error scanning sources");
    alert.informativeText = message;
    // The first button continues; any other answer cancels.
    alert.buttonTitles
        = sheet == ImportSheet::Warning ? QStringList { tr("Continue"), tr("Cancel") } : QStringList { tr("OK") };
    QMessageBox *box = WidgetAlertPresenter::messageBox(alert, m_window);
    box->setIcon(sheet == ImportSheet::Warning ? QMessageBox::Information : QMessageBox::Critical);
    box->setWindowModality(Qt::WindowModal);
    // The box deletes itself once closed. The finished connection uses the box as its context, so
    // it goes away with the box, and didEnd is called once per sheet.
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, box, [box, sheet, didEnd] {
        // An error sheet always reports cancel. A warning sheet reports continue only for button
        // 0. For example, "Cancel" is index 1 and gives CancelReturnCode.
        const bool continued = sheet == ImportSheet::Warning && WidgetAlertPresenter::response(*box).buttonIndex == 0;
        didEnd(continued ? ContinueReturnCode : CancelReturnCode);
    });
    box->open();
}

void WidgetStringsImportPresenter::showHUDMessage(const QString &message, const QString &imageName)
{
    // Assigning a new alert destroys the previous one, so only the latest message is kept. If the
    // window is already gone, the alert gets a null screen.
    m_alert = std::make_unique<XRHUDAlert>(
        message, NamedImage::pixmap(imageName, 32), m_window ? m_window->screen() : nullptr);
    m_alert->show();
}

void WidgetStringsImportPresenter::setLastImportedStrings(
    const QSet<Token *> &tokens, const QSet<Language *> &languages)
{
    emit lastImportedStringsChanged(tokens, languages);
}

void WidgetStringsImportPresenter::rebuildLanguageColumns()
{
    emit languageColumnsInvalidated();
}
