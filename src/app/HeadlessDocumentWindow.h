#pragma once

#include "app/DocumentWindow.h"
#include "app/HeadlessDocumentLog.h"
#include "project/ScriptedStringsImportPresenter.h"

#include <QStringList>

// The window of a document without a display: records what the document asked
// of it, in order, and keeps the log. Its scripted import presenter answers only for
// tests and the benchmark, which install the window themselves.
class HeadlessDocumentWindow : public DocumentWindow
{
public:
    explicit HeadlessDocumentWindow(ManagedObjectContext *context) : m_log(context), m_importPresenter(m_log) { }

    HeadlessDocumentLog &log() override { return m_log; }
    // Answers a scan's result sheet with Continue unless told otherwise.
    ScriptedStringsImportPresenter &stringsImportPresenter() override { return m_importPresenter; }
    const QStringList &calls() const { return m_calls; }

    void showLoadingSheet(const QString &text) override;
    void hideLoadingSheet() override;
    void refreshNavigation(bool includeLastScan) override;
    void setNavigationWidth(double width) override;
    void collapseNavigation() override;

private:
    HeadlessDocumentLog m_log;
    ScriptedStringsImportPresenter m_importPresenter;
    QStringList m_calls;
};
