#pragma once

#include "app/DocumentWindow.h"

#include <QObject>
#include <QPointer>

#include <memory>

class ApplicationActions;
class DerevireduvuZurevaDocument;
class HeadlessDocumentLog;
class LoadingSheet;
class WidgetAlertPresenter;
class WidgetStringsImportPresenter;
class XRDocumentWindow;

// The window of one open document: makes its frame, answers what the document asks
// of its window (loading sheet, alerts, navigation width, the log) and closes the
// document with its window.
class DocumentWindowController : public QObject, public DocumentWindow
{
    Q_OBJECT

public:
    DocumentWindowController(DerevireduvuZurevaDocument &document, ApplicationActions *applicationActions);
    ~DocumentWindowController() override;

    DerevireduvuZurevaDocument &document() const { return m_document; }
    XRDocumentWindow *window() const { return m_window; }
    LoadingSheet *loadingSheet() const { return m_loadingSheet; }
    WidgetStringsImportPresenter &widgetStringsImportPresenter() const { return *m_importPresenter; }
    // The log pane's log; nullptr goes back to a log that only keeps the entries.
    void setLog(DocumentLog *log);

    DocumentLog &log() override { return *m_log; }
    StringsImportPresenter &stringsImportPresenter() override;
    void showLoadingSheet(const QString &text) override;
    void hideLoadingSheet() override;
    void updateLoadingProgress(qsizetype filesRead, qsizetype fileCount, const QString &currentFile) override;
    void refreshNavigation(bool includeLastScan) override;
    void setNavigationWidth(double width) override;
    void collapseNavigation() override;

    // Lets go of the document (which is closing) and hides the window; the controller
    // is then only waiting to be deleted.
    void detach();
    void showWindow();
    void updateWindowTitle();

signals:
    // The navigation tree is to be rebuilt, with or without its "Last Scan" node.
    void navigationInvalidated(bool includeLastScan);
    // The user closed the window; the document is to close.
    void windowClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the window may close: unsaved edits are saved or dropped on the user's word.
    bool windowShouldClose();

    DerevireduvuZurevaDocument &m_document;
    bool m_detached = false;
    XRDocumentWindow *m_window;
    LoadingSheet *m_loadingSheet;
    std::unique_ptr<HeadlessDocumentLog> m_keptLog;
    DocumentLog *m_log;
    std::unique_ptr<WidgetAlertPresenter> m_alertPresenter;
    std::unique_ptr<WidgetStringsImportPresenter> m_importPresenter;
};
