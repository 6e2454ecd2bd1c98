/*
 * Serves one row per language with its translated count and progress for the file selected in the
 * navigation, sorted as the language columns stand. A full count runs when the current file
 * changes, when the Statistics tab opens, and after edits it cannot follow incrementally. While
 * the view is hidden the count is only marked due, and the view's Show event runs it. Edits that
 * touch only strings or tokens adjust the existing counts and emit dataChanged just for the rows
 * whose numbers moved. Changes that are not edits, such as a language being reordered, reorder the
 * rows without counting again.
 */
#include "ui/languages/StatisticsController.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/NotificationCenter.h"
#include "platform/ObjectsChange.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/navigation/XRLocalizationNavigationFileChangedObservingController.h"
#include "ui/navigation/XRLocalizationNavigationOutlineViewController.h"
#include "ui/widgets/XRProgressBarDelegate.h"

#include <QHash>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <numeric>
#include <utility>

StatisticsController::StatisticsController(
    DerevireduvuZurevaDocument *document, XRLocalizationNavigationOutlineViewController *navigation, QObject *parent)
    : QAbstractTableModel(parent), m_document(document), m_navigation(navigation)
{
    // A null sender: a current-file change from any object triggers a recount.
    NotificationCenter::defaultCenter().addObserver(
        this, XRCurrentFileChangedNotification, nullptr, [this](const Notification &) { updateStatistics(); });
    connect(document->managedObjectContext(), &ManagedObjectContext::objectsDidChange, this,
        &StatisticsController::objectContextDidChange);
}

StatisticsController::~StatisticsController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

StatisticsController *StatisticsController::createInWindow(XRDocumentWindow *window,
    DerevireduvuZurevaDocument *document, XRLocalizationNavigationOutlineViewController *navigation)
{
    auto *view = new QTableView;
    // The controller is a child of the view, so it lives as long as the statistics pane.
    auto *controller = new StatisticsController(document, navigation, view);
    view->setModel(controller);
    // The delegate draws the progress column from the fraction that data returns for it.
    view->setItemDelegateForColumn(ProgressColumn, new XRProgressBarDelegate(view));
    view->verticalHeader()->hide();
    // Many languages scroll, each row a line high.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed rows a little taller than a text line keep a long language list compact.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setShowGrid(false);
    // Fitted when the rows change, not on every edit, which would measure every row.
    connect(controller, &QAbstractItemModel::modelReset, view, [view] {
        view->resizeColumnToContents(LanguageColumn);
        view->resizeColumnToContents(CountColumn);
    });
    view->horizontalHeader()->setSectionResizeMode(ProgressColumn, QHeaderView::Stretch);
    window->setStatisticsPane(view);
    // Called after the view is built so that the event filter goes onto this view.
    controller->setView(view);
    // Switching to Statistics makes the pane visible, so a count that was deferred runs now.
    connect(window, &XRDocumentWindow::logTabSwitched, controller, [controller](XRDocumentWindow::LogTab tab) {
        if (tab == XRDocumentWindow::LogTab::Statistics)
            controller->updateStatistics();
    });
    return controller;
}

void StatisticsController::setView(QAbstractItemView *view)
{
    // Stops the previous view's Show events from triggering counts.
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
    if (view)
        view->installEventFilter(this);
}

bool StatisticsController::isShown() const
{
    // Without a view, counts always run; with one, only while it is visible.
    return !m_view || m_view->isVisible();
}

bool StatisticsController::eventFilter(QObject *watched, QEvent *event)
{
    // Runs the deferred count once the view appears; returning false lets the Show event go on.
    if (watched == m_view && event->type() == QEvent::Show && m_countDue)
        updateStatistics();
    return false;
}

void StatisticsController::objectContextDidChange(const ObjectsChange &change)
{
    // Reading a project makes many changes, and display changes (a search) change no
    // count: none of them is worth counting.
    if (!m_document || !m_document->documentLoadingFinished() || m_countDue)
        return;
    // A language among the display changes means the column order moved; the rows are re-sorted
    // from the same counts.
    if (!change.isEdit()) {
        if (listsLanguage(change.displayChanged))
            showLanguagesInColumnOrder();
        return;
    }
    QSet<const Token *> tokens;
    bool filesChanged = false;
    for (const QList<ManagedObject *> *objects : { &change.inserted, &change.updated, &change.deleted }) {
        for (const ManagedObject *object : *objects) {
            // An edited string counts as a change to its token, so each token is adjusted once.
            if (const auto *string = dynamic_cast<const LocalizedString *>(object))
                tokens.insert(string->token());
            else if (const auto *token = dynamic_cast<const Token *>(object))
                tokens.insert(token);
            else if (dynamic_cast<const File *>(object))
                filesChanged = true;
        }
    }
    // Drops the null entry that a string without a token adds.
    tokens.remove(nullptr);
    // Changed files, or counts that cannot be adjusted for these tokens, need a full count.
    if (filesChanged || !m_counts.adjust(tokens)) {
        updateStatistics();
        return;
    }
    const QList<Row> rows = rowsOf(m_counts);
    // A different number of rows means languages were added or removed, so a reset replaces the
    // table.
    if (rows.size() != m_statisticsArray.size()) {
        updateStatistics();
        return;
    }
    // Keeps the old rows for comparison; for example, a row going from 3 of 10 to 4 of 10 is
    // repainted, and an unchanged row is not.
    const QList<Row> before = std::exchange(m_statisticsArray, rows);
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row].translationCount == before[row].translationCount
            && rows[row].tokenCount == before[row].tokenCount)
            continue;
        emit dataChanged(index(row, CountColumn), index(row, ProgressColumn));
        // Grows the count column when the longer text would be clipped, but never shrinks it.
        widenCountColumnFor(row);
    }
}

void StatisticsController::widenCountColumnFor(int row)
{
    auto *table = qobject_cast<QTableView *>(m_view.data());
    if (!table)
        return;
    const int width = table->sizeHintForIndex(index(row, CountColumn)).width();
    if (width > table->columnWidth(CountColumn))
        table->setColumnWidth(CountColumn, width);
}

bool StatisticsController::listsLanguage(const QList<ManagedObject *> &objects)
{
    return std::any_of(objects.cbegin(), objects.cend(),
        [](const ManagedObject *object) { return dynamic_cast<const Language *>(object) != nullptr; });
}

void StatisticsController::showLanguagesInColumnOrder()
{
    beginResetModel();
    // Reuses the current counts, only sorted again, with no recount.
    m_statisticsArray = rowsOf(m_counts);
    endResetModel();
}

void StatisticsController::updateStatistics()
{
    // Marks the count as due while hidden; the next update made while the view is shown clears the
    // mark.
    m_countDue = !isShown();
    if (m_countDue)
        return;
    beginResetModel();
    // Without a navigation controller there is no file, and rowsOf yields no rows.
    m_counts.count(m_navigation ? m_navigation->selectedFile() : nullptr);
    m_statisticsArray = rowsOf(m_counts);
    endResetModel();
}

QList<StatisticsController::Row> StatisticsController::statisticsForFile(const File *file)
{
    // Counts into a local object, so neither this model nor its rows change.
    FileTranslationCounts counts;
    counts.count(file);
    return rowsOf(counts);
}

QList<StatisticsController::Row> StatisticsController::rowsOf(const FileTranslationCounts &counts)
{
    if (!counts.file())
        return {};
    // Sorts indexes into the languages rather than the languages themselves, so countForLanguage
    // still gets each language's own index.
    QList<qsizetype> order(counts.languages().size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&counts](qsizetype a, qsizetype b) {
        return counts.languages()[a]->languageSortIndex() < counts.languages()[b]->languageSortIndex();
    });
    const qsizetype tokenCount = counts.tokenCount();
    QList<Row> rows;
    rows.reserve(order.size());
    for (const qsizetype language : order) {
        // For example, 7 of 20 keys gives a progress of 0.35.
        const int count = counts.countForLanguage(language);
        // A file without keys has nothing to translate: nothing done, not 0 of 0.
        rows.append({ counts.languages()[language], count, int(tokenCount),
            tokenCount == 0 ? 0.0 : double(count) / double(tokenCount) });
    }
    return rows;
}

int StatisticsController::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_statisticsArray.size());
}

int StatisticsController::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StatisticsController::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_statisticsArray.size())
        return {};
    const Row &row = m_statisticsArray[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case LanguageColumn:
            return row.language->longName();
        case CountColumn:
            // Shows, for example, "7 of 20 (35 %)", the percentage rounded from the progress
            // fraction.
            return tr("%1 of %2 (%3 %)").arg(row.translationCount).arg(row.tokenCount).arg(qRound(row.progress * 100));
        case ProgressColumn:
            return row.progress;
        default:
            return {};
        }
    }
    // The progress bar carries no text, so its tooltip gives the rounded percentage.
    if (role == Qt::ToolTipRole && index.column() == ProgressColumn)
        return tr("%1 %").arg(qRound(row.progress * 100));
    return {};
}

QVariant StatisticsController::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only column titles; the vertical header is hidden in createInWindow.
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
