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
    // Called after each file read while the loading sheet is up.
    virtual void updateLoadingProgress(qsizetype filesRead, qsizetype fileCount)
    {
        Q_UNUSED(filesRead);
        Q_UNUSED(fileCount);
    }

    // Rebuilds the navigation tree, with or without its "Last Scan" node.
    virtual void refreshNavigation(bool includeLastScan) = 0;
    virtual void setNavigationWidth(double width) = 0;
    virtual void collapseNavigation() = 0;
};
