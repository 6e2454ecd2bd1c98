#pragma once

#include "app/DocumentWindow.h"
#include "app/HeadlessDocumentLog.h"
#include "app/HeadlessStringsImportPresenter.h"

#include <QStringList>

// The window of a document without a display: records what the document asked
// of it, in order, and keeps the log; a source scan's sheets are answered with Continue.
class HeadlessDocumentWindow : public DocumentWindow
{
public:
    explicit HeadlessDocumentWindow(ManagedObjectContext *context) : m_log(context), m_importPresenter(m_log) { }

    HeadlessDocumentLog &log() override { return m_log; }
    StringsImportPresenter &stringsImportPresenter() override { return m_importPresenter; }
    const QStringList &calls() const { return m_calls; }

    void showLoadingSheet(const QString &text) override;
    void hideLoadingSheet() override;
    void refreshNavigation(bool includeLastScan) override;
    void setNavigationWidth(double width) override;
    void collapseNavigation() override;

private:
    HeadlessDocumentLog m_log;
    HeadlessStringsImportPresenter m_importPresenter;
    QStringList m_calls;
};
