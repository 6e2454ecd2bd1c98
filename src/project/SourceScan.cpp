/*
 * Scans an Xcode project's source files for the keys they use and merges the keys the store lacks.
 * scanProject lists the sources through a project scanner limited to source extensions, then hands
 * them to a strings scanner kept in m_projectScanner. If the scan succeeds with nothing to report,
 * it merges at once. Otherwise it shows a result sheet whose callback calls importSheetDidEnd.
 * importSheetDidEnd takes the scanner out of m_projectScanner and merges only on Continue from a
 * warning sheet. mergeScannedStrings reports through the presenter's log and HUD, and
 * showInsertedTokens fills the last-scan listing. setStringsImportPresenter must be called before
 * scanProject, and this object must outlive any sheet it starts.
 */
#include "project/SourceScan.h"

#include "model/File.h"
#include "model/Token.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"
#include "project/DocumentLog.h"
#include "project/XRLocalizationController.h"
#include "project/XRXcodeProjectScanner.h"
#include "project/XRXcodeProjectStringsScanner.h"

namespace {
// The extensions given to the project scanner as the valid types for the source listing.
const QSet<QString> SourceFileTypes { QStringLiteral("m"), QStringLiteral("mm"), QStringLiteral("c"),
    QStringLiteral("cpp"), QStringLiteral("h"), QStringLiteral("swift") };
} // namespace

SourceScan::SourceScan(ManagedObjectContext *context) : m_context(context)
{ }

SourceScan::~SourceScan() = default;

bool SourceScan::scanProject(const QString &xcodeProjectPath, Error *error)
{
    // The scan's sheets need a window to ask; nobody answers them on the user's behalf.
    Q_ASSERT_X(m_presenter, "SourceScan", "no import presenter: set the window first");
    // With assertions compiled out this returns false without setting error or showing any sheet.
    if (!m_presenter)
        return false;
    XRXcodeProjectScanner sourceScanner(xcodeProjectPath);
    sourceScanner.setValidFileTypes(SourceFileTypes);
    sourceScanner.setContext(m_context);
    Error listError;
    const QStringList sourcePaths = sourceScanner.sourceFiles(&listError);
    // A listing failure returns at once with a generic description and shows no sheet;
    // m_projectScanner is not touched yet.
    if (!listError.isNull()) {
        return Error::set(error,
            Error(XRLocalizationController::XcodeProjectErrorDomain, 0,
                { { Error::LocalizedDescriptionKey, tr("Error scanning project for source files") } }));
    }

    // Replacing the pointer destroys the scanner of an earlier scan whose sheet had not ended, so
    // that sheet's later callback finds the new scanner.
    m_projectScanner = XRXcodeProjectStringsScanner::projectScanner();
    m_projectScanner->setContext(m_context);
    Error scanError;
    const bool scanned = m_projectScanner->importMissingTokenWithFilePaths(sourcePaths, &scanError);
    // Per-file read errors go to the log whatever the outcome, before success is checked.
    for (const Error &readError : m_projectScanner->readErrors())
        m_presenter->log().logError(readError);
    const QString errorString = m_projectScanner->errorString();
    const QString warningString = m_projectScanner->warningString();
    // A clean success merges at once, as if Continue were pressed on a warning sheet. Otherwise
    // the sheet shows the error string ahead of the warning string: errorString "a" with
    // warningString "b" shows "a". Either way the call returns true, although the merge waits for
    // the sheet.
    if (scanned) {
        if (errorString.isEmpty() && warningString.isEmpty()) {
            importSheetDidEnd(StringsImportPresenter::ContinueReturnCode, ImportSheetContext::Warning);
            return true;
        }
        m_presenter->hideLoadingSheet();
        beginImportSheet(StringsImportPresenter::ImportSheet::Warning,
            errorString.isEmpty() ? warningString : errorString, ImportSheetContext::Warning);
        return true;
    }

    // error gets the scan's error even on the path below that returns true.
    Error::set(error, scanError);
    m_presenter->hideLoadingSheet();
    const QString description = scanError.userInfoValue(Error::LocalizedDescriptionKey).toString();
    // With a description the failure goes on a warning sheet in Error context, so even Continue
    // does not merge. description "D", errorString "" and warningString "W" give the message "D",
    // an empty line, then "W".
    if (!description.isEmpty()) {
        beginImportSheet(StringsImportPresenter::ImportSheet::Warning,
            QStringLiteral("%1\n%2\n%3").arg(description, errorString, warningString), ImportSheetContext::Error);
        return true;
    }
    // Without a description the sheet is the error view, with a fixed text when the scanner gave
    // no error string.
    beginImportSheet(StringsImportPresenter::ImportSheet::Error,
        errorString.isEmpty() ? tr("Error scanning sources for localized strings!") : errorString,
        ImportSheetContext::Error);
    return false;
}

void SourceScan::importSheetDidEnd(int returnCode, ImportSheetContext context)
{
    // Dropped on return, which removes the scan's temporary folder.
    const std::unique_ptr<XRXcodeProjectStringsScanner> scanner = std::move(m_projectScanner);
    // Any return code of ContinueReturnCode (1) or more counts as Continue; Cancel (0) and an
    // Error context only drop the scanner. A second call finds the member already empty and does
    // nothing.
    if (scanner && returnCode >= StringsImportPresenter::ContinueReturnCode && context == ImportSheetContext::Warning)
        mergeScannedStrings(*scanner);
}

void SourceScan::beginImportSheet(
    StringsImportPresenter::ImportSheet sheet, const QString &message, ImportSheetContext context)
{
    m_presenter->beginImportSheet(
        sheet, message, [this, context](int returnCode) { importSheetDidEnd(returnCode, context); });
}

void SourceScan::mergeScannedStrings(XRXcodeProjectStringsScanner &scanner)
{
    // The merge's commit is the scan's one undo step.
    m_context->setUndoActionName(tr("Add Scanned Keys"));
    // On a failed merge the error is logged and a HUD says so; warnings and the last-scan listing
    // are left as they were.
    Error mergeError;
    if (!scanner.mergeStringsFilesWithError(&mergeError)) {
        m_presenter->log().logError(mergeError);
        m_presenter->showHUDMessage(tr("Import failed"), XRLocalizationController::ErrorMessageImage);
        return;
    }
    // Scanner warnings are logged only after a successful merge.
    if (!scanner.warnings().isEmpty())
        m_presenter->log().addLoggingObjects(scanner.warnings());
    const QList<ObjectID> &insertedTokens = scanner.insertedTokens();
    // With no new tokens the last-scan listing keeps what the previous scan put there.
    if (insertedTokens.isEmpty()) {
        m_presenter->showHUDMessage(tr("No new tokens found"), XRLocalizationController::CheckMessageImage);
        return;
    }
    showInsertedTokens(insertedTokens);
    m_presenter->showHUDMessage(
        tr("Imported %1 tokens").arg(insertedTokens.size()), XRLocalizationController::CheckMessageImage);
}

void SourceScan::showInsertedTokens(const QList<ObjectID> &insertedTokens)
{
    ManagedObjectContext *context = m_context;
    QList<Token *> tokens;
    tokens.reserve(insertedTokens.size());
    QSet<Language *> languages;
    for (const ObjectID &id : insertedTokens) {
        // The cast relies on every inserted ID naming a Token in m_context.
        auto *token = static_cast<Token *>(context->objectWithID(id));
        tokens.append(token);
        // The languages are the union of those of every new token's file, so the columns cover
        // each language the new keys can have texts in.
        for (Language *language : token->file()->languages())
            languages.insert(language);
    }
    m_presenter->log().logNewTokenInfos(tokens);
    // Building the set drops any token listed twice.
    m_presenter->setLastImportedStrings(QSet<Token *>(tokens.cbegin(), tokens.cend()), languages);
    m_presenter->rebuildLanguageColumns();
}
