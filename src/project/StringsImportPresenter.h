#pragma once

#include <QSet>
#include <QString>

#include <functional>

class DocumentLog;
class Language;
class Token;

// The document window as a source scan sees it: its log, its loading and result sheets,
// the transient message and the last scan's listing. Tests answer from a script.
class StringsImportPresenter
{
public:
    // The result sheet: the warning view offers Continue and Cancel.
    enum class ImportSheet { Warning, Error };
    static constexpr int CancelReturnCode = 0;
    static constexpr int ContinueReturnCode = 1;
    using SheetDidEnd = std::function<void(int returnCode)>;

    virtual ~StringsImportPresenter() = default;

    // The name of the sheet's interface description.
    static QString interfaceName(ImportSheet sheet)
    {
        return sheet == ImportSheet::Warning ? QStringLiteral("StringsImportWarningView")
                                             : QStringLiteral("StringsImportErrorView");
    }

    virtual DocumentLog &log() = 0;
    virtual void hideLoadingSheet() = 0;
    // Shows the message in a sheet on the document's window; once the user closed it,
    // didEnd gets the return code of the button.
    virtual void beginImportSheet(ImportSheet sheet, const QString &message, SheetDidEnd didEnd) = 0;
    // A transient message on the document's screen, kept until the next one replaces it.
    virtual void showHUDMessage(const QString &message, const QString &imageName) = 0;
    // What the navigation's last-scan node lists.
    virtual void setLastImportedStrings(const QSet<Token *> &tokens, const QSet<Language *> &languages) = 0;
    virtual void rebuildLanguageColumns() = 0;
};
