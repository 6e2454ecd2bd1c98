#pragma once

#include "project/StringsImportPresenter.h"

#include <QStringList>

#include <optional>

// Answers the result sheet of a source scan without a display and records, in order,
// what the scan asked of the window.
class ScriptedStringsImportPresenter : public StringsImportPresenter
{
public:
    explicit ScriptedStringsImportPresenter(DocumentLog &log) : m_log(log) { }

    // The answer given as soon as a sheet begins (Continue unless set); none leaves the
    // sheet open until endSheet().
    void setReturnCode(std::optional<int> returnCode) { m_returnCode = returnCode; }
    bool isSheetOpen() const { return bool(m_pendingDidEnd); }
    void endSheet(int returnCode);

    // "hideLoadingSheet", "beginImportSheet <interface name>: <message>",
    // "showHUDMessage <image name>: <message>", "setLastImportedStrings",
    // "rebuildLanguageColumns".
    const QStringList &calls() const { return m_calls; }
    const QSet<Token *> &lastImportedTokens() const { return m_lastImportedTokens; }
    const QSet<Language *> &lastImportedLanguages() const { return m_lastImportedLanguages; }

    DocumentLog &log() override { return m_log; }
    void hideLoadingSheet() override;
    void beginImportSheet(ImportSheet sheet, const QString &message, SheetDidEnd didEnd) override;
    void showHUDMessage(const QString &message, const QString &imageName) override;
    void setLastImportedStrings(const QSet<Token *> &tokens, const QSet<Language *> &languages) override;
    void rebuildLanguageColumns() override;

private:
    DocumentLog &m_log;
    std::optional<int> m_returnCode = ContinueReturnCode;
    SheetDidEnd m_pendingDidEnd;
    QStringList m_calls;
    QSet<Token *> m_lastImportedTokens;
    QSet<Language *> m_lastImportedLanguages;
};
