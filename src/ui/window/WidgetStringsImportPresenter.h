#pragma once

#include "model/Language.h"
#include "model/Token.h"
#include "project/StringsImportPresenter.h"

#include <QObject>
#include <QPointer>

#include <memory>

class LoadingSheet;
class XRHUDAlert;

// What a source scan asks of a document window: the result sheet as a window-modal
// message box, the HUD message on the window's screen; the last-scan listing and
// the language columns go to the panes through signals.
class WidgetStringsImportPresenter : public QObject, public StringsImportPresenter
{
    Q_OBJECT

public:
    WidgetStringsImportPresenter(QWidget *window, LoadingSheet *loadingSheet, DocumentLog *log);
    ~WidgetStringsImportPresenter() override;

    void setLog(DocumentLog *log) { m_log = log; }

    DocumentLog &log() override { return *m_log; }
    void hideLoadingSheet() override;
    void beginImportSheet(ImportSheet sheet, const QString &message, SheetDidEnd didEnd) override;
    void showHUDMessage(const QString &message, const QString &imageName) override;
    void setLastImportedStrings(const QSet<Token *> &tokens, const QSet<Language *> &languages) override;
    void rebuildLanguageColumns() override;

signals:
    void lastImportedStringsChanged(const QSet<Token *> &tokens, const QSet<Language *> &languages);
    void languageColumnsInvalidated();

private:
    QPointer<QWidget> m_window;
    LoadingSheet *m_loadingSheet;
    DocumentLog *m_log;
    // The last message, kept while shown.
    std::unique_ptr<XRHUDAlert> m_alert;
};
