#pragma once

#include "platform/ObjectID.h"
#include "project/StringsImportPresenter.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <memory>

class Error;
class ManagedObjectContext;
class XRXcodeProjectStringsScanner;

// A scan of an Xcode project's sources for the keys they use: those the project lacks
// are merged as one undo step, at once or after the result sheet the window shows, and
// the log and the last-scan listing say what came in.
class SourceScan
{
    Q_DECLARE_TR_FUNCTIONS(SourceScan)

public:
    // What the result sheet of a scan was shown for: only a warning sheet that ends with
    // Continue merges the found keys.
    enum class ImportSheetContext { Warning, Error };

    explicit SourceScan(ManagedObjectContext *context);
    ~SourceScan();
    SourceScan(const SourceScan &) = delete;
    SourceScan &operator=(const SourceScan &) = delete;

    // The window side of a scan; set by the window before the first scan.
    void setStringsImportPresenter(StringsImportPresenter *presenter) { m_presenter = presenter; }
    // The scanner of a running scan, from the scan to the end of its sheet.
    XRXcodeProjectStringsScanner *projectScanner() const { return m_projectScanner.get(); }

    // Gathers the keys that the project's sources use into tables and merges those the
    // project lacks, at once or after the result sheet. NO when the project's sources
    // cannot be listed, or when the scan failed without a description.
    bool scanProject(const QString &xcodeProjectPath, Error *error);
    // Merges (Continue on a warning sheet) and reports the result; the scanner and its
    // temporary folder go whatever the answer.
    void importSheetDidEnd(int returnCode, ImportSheetContext context);

private:
    void beginImportSheet(
        StringsImportPresenter::ImportSheet sheet, const QString &message, ImportSheetContext context);
    void mergeScannedStrings(XRXcodeProjectStringsScanner &scanner);
    // Logs the inserted tokens and lists them under the last-scan node.
    void showInsertedTokens(const QList<ObjectID> &insertedTokens);

    ManagedObjectContext *m_context;
    StringsImportPresenter *m_presenter = nullptr;
    std::unique_ptr<XRXcodeProjectStringsScanner> m_projectScanner;
};
