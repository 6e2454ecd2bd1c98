/*
 * Implements the scripted import presenter. Each call is logged as a line of text, and the last
 * imported tokens and languages are kept. beginImportSheet stores the sheet's callback and, when a
 * return code is set, ends the sheet at once with that code.
 */
#include "ScriptedStringsImportPresenter.h"

#include <utility>

void ScriptedStringsImportPresenter::endSheet(int returnCode)
{
    // Taken first: the callback may begin the next sheet.
    const SheetDidEnd didEnd = std::exchange(m_pendingDidEnd, nullptr);
    if (didEnd)
        didEnd(returnCode);
}

void ScriptedStringsImportPresenter::hideLoadingSheet()
{
    m_calls.append(QStringLiteral("hideLoadingSheet"));
}

void ScriptedStringsImportPresenter::beginImportSheet(ImportSheet sheet, const QString &message, SheetDidEnd didEnd)
{
    // The sheet is logged by its interface name together with the message, matching the format
    // listed in the header.
    m_calls.append(QStringLiteral("beginImportSheet %1: %2").arg(interfaceName(sheet), message));
    m_pendingDidEnd = std::move(didEnd);
    // With a return code set, didEnd runs before beginImportSheet returns. With none, the sheet
    // stays open until a test calls endSheet().
    if (m_returnCode)
        endSheet(*m_returnCode);
}

void ScriptedStringsImportPresenter::showHUDMessage(const QString &message, const QString &imageName)
{
    m_calls.append(QStringLiteral("showHUDMessage %1: %2").arg(imageName, message));
}

void ScriptedStringsImportPresenter::setLastImportedStrings(
    const QSet<Token *> &tokens, const QSet<Language *> &languages)
{
    m_calls.append(QStringLiteral("setLastImportedStrings"));
    m_lastImportedTokens = tokens;
    m_lastImportedLanguages = languages;
}

void ScriptedStringsImportPresenter::rebuildLanguageColumns()
{
    m_calls.append(QStringLiteral("rebuildLanguageColumns"));
}
