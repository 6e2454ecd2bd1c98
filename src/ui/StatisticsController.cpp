/*
 * Fills a three-column table model with each language's translated-key count and progress for the
 * file selected in the navigation tree. The counts are rebuilt from scratch when the current-file
 * notification arrives, when the document's object context changes after loading has finished, and
 * when the window switches to the Statistics tab. createInWindow builds the table view, gives it
 * this model and a progress-bar delegate, and hands it to the window. The static statisticsForFile
 * does all the counting, so it can be called without a view.
 */
#include "ui/StatisticsController.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/NotificationCenter.h"
#include "ui/XRDocumentWindow.h"
#include "ui/XRLocalizationNavigationFileChangedObservingController.h"
#include "ui/XRLocalizationNavigationOutlineViewController.h"
#include "ui/XRProgressBarDelegate.h"

#include <QHash>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

StatisticsController::StatisticsController(
    DerevireduvuZurevaDocument *document, XRLocalizationNavigationOutlineViewController *navigation, QObject *parent)
    : QAbstractTableModel(parent), m_document(document), m_navigation(navigation)
{
    // The observer stays registered until the destructor removes it, so this object must outlive
    // any posting of the notification.
    NotificationCenter::defaultCenter().addObserver(
        this, XRCurrentFileChangedNotification, nullptr, [this](const Notification &) { updateStatistics(); });
    connect(document->managedObjectContext(), &ManagedObjectContext::objectsDidChange, this,
        &StatisticsController::objectContextDidChange);
}

StatisticsController::~StatisticsController()
{
    // Without this, the center would call the lambda on a deleted controller.
    NotificationCenter::defaultCenter().removeObserver(this);
}

StatisticsController *StatisticsController::createInWindow(XRDocumentWindow *window,
    DerevireduvuZurevaDocument *document, XRLocalizationNavigationOutlineViewController *navigation)
{
    auto *view = new QTableView;
    // The view is the controller's parent, so deleting the view also deletes the model.
    auto *controller = new StatisticsController(document, navigation, view);
    view->setModel(controller);
    view->setItemDelegateForColumn(ProgressColumn, new XRProgressBarDelegate(view));
    view->verticalHeader()->hide();
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setShowGrid(false);
    view->horizontalHeader()->setSectionResizeMode(LanguageColumn, QHeaderView::ResizeToContents);
    view->horizontalHeader()->setSectionResizeMode(CountColumn, QHeaderView::ResizeToContents);
    view->horizontalHeader()->setSectionResizeMode(ProgressColumn, QHeaderView::Stretch);
    window->setStatisticsPane(view);
    // The pane may be hidden while data changes, so showing the tab recounts for the file shown
    // now.
    connect(window, &XRDocumentWindow::logTabSwitched, controller, [controller](XRDocumentWindow::LogTab tab) {
        if (tab == XRDocumentWindow::LogTab::Statistics)
            controller->updateStatistics();
    });
    return controller;
}

void StatisticsController::objectContextDidChange()
{
    // Reading a project makes many changes; none of them is worth counting.
    if (m_document && m_document->documentLoadingFinished())
        updateStatistics();
}

void StatisticsController::updateStatistics()
{
    // A full reset is used because the row count, the row order and every value can change at
    // once.
    beginResetModel();
    // With no navigation or no selected file, statisticsForFile returns an empty list and the
    // table shows no rows.
    m_statisticsArray = statisticsForFile(m_navigation ? m_navigation->selectedFile() : nullptr);
    endResetModel();
}

QList<StatisticsController::Row> StatisticsController::statisticsForFile(const File *file)
{
    if (!file)
        return {};
    // A language with no non-empty translation never gets an entry, and counts.value then yields 0
    // for it.
    QHash<const Language *, int> counts;
    for (const Token *token : file->tokens()) {
        for (const Language *language : file->languages()) {
            const LocalizedString *string = token->localizedStringForLanguage(language);
            // A string that exists but is empty does not count as translated.
            if (string && !string->localizedString().isEmpty())
                ++counts[language];
        }
    }
    QList<Language *> languages = file->languages();
    // The stable sort keeps languages with equal sort indexes in the file's own order.
    std::stable_sort(languages.begin(), languages.end(),
        [](const Language *a, const Language *b) { return a->languageSortIndex() < b->languageSortIndex(); });
    const qsizetype tokenCount = file->tokens().size();
    QList<Row> rows;
    rows.reserve(languages.size());
    for (Language *language : languages) {
        const int count = counts.value(language);
        // A file without keys has nothing to translate: nothing done, not 0 of 0.
        rows.append({ language, count, tokenCount == 0 ? 0.0 : double(count) / double(tokenCount) });
    }
    return rows;
}

int StatisticsController::rowCount(const QModelIndex &parent) const
{
    // The model is flat: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_statisticsArray.size());
}

int StatisticsController::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StatisticsController::data(const QModelIndex &index, int role) const
{
    // The bounds check guards against a stale index taken before the last reset.
    if (!index.isValid() || index.row() >= m_statisticsArray.size())
        return {};
    const Row &row = m_statisticsArray[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case LanguageColumn:
            return row.language->longName();
        case CountColumn:
            return row.translationCount;
        case ProgressColumn:
            // The raw fraction from 0 to 1 is returned, and the column's delegate draws it.
            return row.progress;
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole && index.column() == ProgressColumn)
        return tr("%1 %").arg(qRound(row.progress * 100));
    return {};
}

QVariant StatisticsController::headerData(int section, Qt::Orientation orientation, int role) const
{
    // There are no row headers; the vertical header is hidden in createInWindow anyway.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case LanguageColumn:
        return tr("Language");
    case CountColumn:
        return tr("Translated");
    case ProgressColumn:
        return tr("Progress");
    default:
        return {};
    }
}
