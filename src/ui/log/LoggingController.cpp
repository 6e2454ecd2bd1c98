/*
 * Feeds the log pane of a document window. Errors and entries arrive through the DocumentLog
 * calls, are counted as errors and warnings, and are appended to the model. The counts then show
 * in the status bar's summary text, its image and the counters. The outline view and the status
 * widgets are attached by setters after construction, so every status update checks its pointers,
 * and setStatusViews replays the summary and counts kept so far. Scrolling to the newest entry is
 * queued and collapsed into one call per burst. Deletions in the object context make the model's
 * entries drop the deleted objects.
 */
#include "ui/log/LoggingController.h"

#include "model/File.h"
#include "model/Token.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/log/LoggingCountersView.h"
#include "ui/log/LoggingImage.h"
#include "ui/log/LoggingObjectsModel.h"
#include "ui/log/LoggingOutlineView.h"
#include "ui/widgets/FileRevealer.h"

#include <QHeaderView>
#include <QLabel>

// The reveal function starts as FileRevealer::revealFile until setFileRevealer swaps it; without a
// context no deletions are followed.
LoggingController::LoggingController(ManagedObjectContext *context, QObject *parent)
    : QObject(parent),
      m_context(context),
      m_model(new LoggingObjectsModel(this)),
      m_revealFile(&FileRevealer::revealFile)
{
    if (context)
        connect(context, &ManagedObjectContext::objectsDidChange, this, &LoggingController::contextObjectsDidChange);
}

LoggingController::~LoggingController() = default;

// The window becomes the controller's parent; the view goes into the log pane and the counters
// into the status bar before the controller is wired to both.
LoggingController *LoggingController::createInWindow(XRDocumentWindow *window, ManagedObjectContext *context)
{
    auto *controller = new LoggingController(context, window);
    auto *view = new LoggingOutlineView;
    auto *counters = new LoggingCountersView;
    window->setLogPane(view);
    window->addStatusWidget(counters);
    controller->setLoggingOutlineView(view);
    controller->setStatusViews(window->leftStatusTextField(), window->leftStatusImageView(), counters);
    connect(controller, &LoggingController::logAreaRequested, window, &XRDocumentWindow::openLogArea);
    return controller;
}

// Fixed widths for the type column (110) and the file column (200), while the message column takes
// the rest. A double-click and the context menu's action both end in
// jumpToTokenForLoggingObjectAtRow with the row.
void LoggingController::setLoggingOutlineView(LoggingOutlineView *view)
{
    m_view = view;
    view->setModel(m_model);
    // Sizing a column to its contents would measure every row at each entry.
    view->header()->resizeSection(LoggingObjectsModel::TypeColumn, 110);
    view->header()->setSectionResizeMode(LoggingObjectsModel::MessageColumn, QHeaderView::Stretch);
    view->header()->resizeSection(LoggingObjectsModel::FileColumn, 200);
    connect(view, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { jumpToTokenForLoggingObjectAtRow(index.row()); });
    connect(
        view, &LoggingOutlineView::jumpToTokenTriggered, this, &LoggingController::jumpToTokenForLoggingObjectAtRow);
}

void LoggingController::setStatusViews(
    QLabel *leftStatusTextField, QLabel *leftStatusImageView, LoggingCountersView *counters)
{
    m_leftStatusTextField = leftStatusTextField;
    m_leftStatusImageView = leftStatusImageView;
    m_counters = counters;
    // Reset so that the new image view gets the current image drawn even when the image name has
    // not changed.
    m_summaryImageShown = false;
    connect(counters, &LoggingCountersView::clicked, this, &LoggingController::logAreaRequested);
    // Replays what was logged before these views existed.
    setSummary(m_summaryText, m_summaryImageName);
    updateCounters();
}

void LoggingController::logError(const Error &error)
{
    // Adding the entries updates the counters.
    addLoggingObjects(LoggingObject::loggingObjectsForLoggedError(error, m_context));
    updateSummaryAfterLogging();
}

void LoggingController::addLoggingObjects(const QList<LoggingObject> &entries)
{
    for (const LoggingObject &entry : entries) {
        // Each entry adds its own contribution; removeEntriesOfFile subtracts the same amounts and
        // clearLog zeroes them, so the counts follow the model's entries.
        m_errorCount += entry.countsAsError();
        m_warningCount += entry.countsAsWarning();
    }
    m_model->appendEntries(entries);
    // Entries that arrive without an error (a scan's new keys) count on screen at once.
    updateCounters();
    // While a scroll is queued, later batches schedule nothing; scrollToBottom clears the flag
    // first.
    if (m_view && !entries.isEmpty() && !m_scrollToBottomPending) {
        // Many errors arrive one by one while a project is read: one scroll for all of them.
        m_scrollToBottomPending = true;
        QMetaObject::invokeMethod(this, &LoggingController::scrollToBottom, Qt::QueuedConnection);
    }
}

void LoggingController::scrollToBottom()
{
    m_scrollToBottomPending = false;
    if (!m_view)
        return;
    m_view->clearSelection();
    m_view->scrollToBottom();
}

void LoggingController::clearLog()
{
    m_errorCount = 0;
    m_warningCount = 0;
    m_model->clear();
    // An empty image name is not in LoggingImage's table, so setSummary hides the image.
    setSummary({}, {});
    updateCounters();
}

void LoggingController::removeEntriesOfFile(const File *file)
{
    for (const LoggingObject &entry : m_model->removeEntriesOfFile(file)) {
        m_errorCount -= entry.countsAsError();
        m_warningCount -= entry.countsAsWarning();
    }
    updateCounters();
    // When no error or warning is left, the summary turns to the successful validation.
    updateSummaryAfterLogging();
}

void LoggingController::scrollToTop()
{
    if (m_view)
        m_view->scrollToTop();
}

void LoggingController::displaySuccessfulValidation()
{
    setSummary(tr("Validation successful"), QStringLiteral("success_small"));
}

void LoggingController::updateSummaryAfterLogging()
{
    // Example: 1 warning and 3 errors give "Validation failed (1 warning, 3 errors)"; 2 errors and
    // no warning give "Validation failed (2 errors)".
    if (m_warningCount == 0 && m_errorCount == 0) {
        displaySuccessfulValidation();
        return;
    }
    const QString warnings = m_warningCount == 1 ? tr("warning") : tr("warnings");
    const QString errors = m_errorCount == 1 ? tr("error") : tr("errors");
    QString text;
    if (m_warningCount != 0 && m_errorCount != 0)
        text = tr("Validation failed (%1 %2, %3 %4)").arg(m_warningCount).arg(warnings).arg(m_errorCount).arg(errors);
    else if (m_warningCount != 0)
        text = tr("Validation failed (%1 %2)").arg(m_warningCount).arg(warnings);
    else
        text = tr("Validation failed (%1 %2)").arg(m_errorCount).arg(errors);
    setSummary(text, QStringLiteral("error_small"));
}

void LoggingController::setSummary(const QString &text, const QString &imageName)
{
    // Compared before the name is overwritten.
    const bool imageChanged = imageName != m_summaryImageName;
    m_summaryText = text;
    m_summaryImageName = imageName;
    if (m_leftStatusTextField)
        m_leftStatusTextField->setText(text);
    // Errors logged one by one keep one image: it is drawn once.
    if (m_leftStatusImageView && (imageChanged || !m_summaryImageShown)) {
        const QIcon image = LoggingImage::named(imageName);
        // A null icon leaves an empty pixmap and hides the label.
        m_leftStatusImageView->setPixmap(image.isNull() ? QPixmap() : image.pixmap(16, 16));
        m_leftStatusImageView->setVisible(!image.isNull());
        m_summaryImageShown = true;
    }
}

void LoggingController::updateCounters()
{
    if (m_counters)
        m_counters->setCounts(m_warningCount, m_errorCount);
}

void LoggingController::jumpToTokenForLoggingObjectAtRow(int row)
{
    // Out-of-range rows, such as -1 from an invalid index, do nothing.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const LoggingObject &entry = m_model->entries()[row];
    switch (entry.loggingType()) {
    case LoggingObject::LoggingType::Error: {
        // The entry's stored path comes first, else the file's absolute path for the entry's
        // language; when both are empty nothing is revealed.
        QString path = entry.filePath();
        if (path.isEmpty() && entry.file())
            path = entry.file()->absolutePathForLanguage(entry.language());
        if (!path.isEmpty())
            m_revealFile(path);
        break;
    }
    case LoggingObject::LoggingType::Warning:
    case LoggingObject::LoggingType::Info: {
        Token *token = entry.token();
        // Without a single token, the first one the entry's token collection yields stands for the
        // finding.
        if (!token && !entry.tokens().isEmpty())
            token = *entry.tokens().cbegin();
        if (token)
            emit tokenChosen(token, entry.language());
        break;
    }
    default:
        break;
    }
}

void LoggingController::contextObjectsDidChange(const ObjectsChange &change)
{
    // Only deletions matter. The set is built once so that each entry can look up its objects in
    // it.
    if (change.deleted.isEmpty())
        return;
    const QSet<const ManagedObject *> deleted(change.deleted.cbegin(), change.deleted.cend());
    m_model->forgetObjects(deleted);
}
