#pragma once

#include <QString>

class DocumentLog;
class StringsImportPresenter;

// What a project document asks of its window: the loading sheet, the navigation pane,
// the log and the sheets of a source scan. The window implements it; HeadlessDocumentWindow records the calls.
class DocumentWindow
{
public:
    static constexpr double defaultNavigationWidth = 200.0;

    virtual ~DocumentWindow() = default;

    virtual DocumentLog &log() = 0;
    // The result sheet, message and last-scan listing of a source scan.
    virtual StringsImportPresenter &stringsImportPresenter() = 0;

    virtual void showLoadingSheet(const QString &text) = 0;
    virtual void hideLoadingSheet() = 0;
    // While a project is read: the files (one per File and language) read so far and
    // the one being read now (empty once all are read).
    virtual void updateLoadingProgress(qsizetype filesRead, qsizetype fileCount, const QString &currentFile)
    {
        Q_UNUSED(filesRead);
        Q_UNUSED(fileCount);
        Q_UNUSED(currentFile);
    }

    // Rebuilds the navigation tree, with or without its "Last Scan" node.
    virtual void refreshNavigation(bool includeLastScan) = 0;
    virtual void setNavigationWidth(double width) = 0;
    virtual void collapseNavigation() = 0;
};
