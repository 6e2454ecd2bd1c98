#pragma once

#include "project/StringsImportPresenter.h"

// The import presenter of a document without a display: nobody can be asked, so a
// scan's result sheet is answered with Continue at once; there is nothing to show.
class HeadlessStringsImportPresenter : public StringsImportPresenter
{
public:
    explicit HeadlessStringsImportPresenter(DocumentLog &log) : m_log(log) { }

    DocumentLog &log() override { return m_log; }
    void hideLoadingSheet() override { }
    void beginImportSheet(ImportSheet sheet, const QString &message, SheetDidEnd didEnd) override;
    void showHUDMessage(const QString &, const QString &) override { }
    void setLastImportedStrings(const QSet<Token *> &, const QSet<Language *> &) override { }
    void rebuildLanguageColumns() override { }

private:
    DocumentLog &m_log;
};
