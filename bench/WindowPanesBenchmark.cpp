/*
 * Drives a real document window offscreen and times its panes on one opened project. run() builds
 * the controller, lays out the panes, shows a 1440×900 window and opens the project. It then
 * times, in this order, tree refreshes, file selection, a statistics refresh, a burst of logged
 * parse errors and scrolling the log page by page. Small helpers time a callable with
 * QElapsedTimer, keep the best of several runs and build reader-style parse errors. The log steps
 * reuse the files and languages read from the same document.
 */
#include "WindowPanesBenchmark.h"

#include "BenchJson.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "formats/XRStringsFileReader.h"
#include "model/File.h"
#include "model/Language.h"
#include "platform/Error.h"
#include "ui/DocumentWindowController.h"
#include "ui/DocumentWindowLayout.h"
#include "ui/LoggingController.h"
#include "ui/LoggingObjectsModel.h"
#include "ui/StatisticsController.h"
#include "ui/XRDocumentWindow.h"
#include "ui/XRLocalizationNavigationOutlineViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace {
// The report key log10000EntriesMs spells out this count, so keep the two in step.
constexpr int LogEntryCount = 10000;

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    // Nanoseconds divided by 1e6 give milliseconds with a fraction; 2,500,000 ns reports 2.5.
    return clock.nsecsElapsed() / 1e6;
}

double bestOf(int runs, const std::function<void()> &work)
{
    // The first run seeds the best, so the work always runs at least once, even for 0 or 1 runs;
    // runs of 4.0, 3.2 and 3.5 ms report 3.2.
    double best = millisecondsOf(work);
    for (int index = 1; index < runs; ++index)
        best = std::min(best, millisecondsOf(work));
    return best;
}

// A parse error of a file in a language, as reading a broken project logs them.
Error parseError(File *file, Language *language, int line)
{
    // Puts the file and language pointers in QVariants under the reader's own keys, with the
    // position in the line fixed at 1.
    return Error(QStringLiteral("XRStringsFileReaderErrorDomain"), 201,
        { { XRStringsFileReader::ErrorFileKey, QVariant::fromValue(file) },
            { XRStringsFileReader::ErrorLanguageKey, QVariant::fromValue(language) },
            { XRStringsFileReader::ErrorLineKey, line }, { XRStringsFileReader::ErrorPositionInLineKey, 1 } });
}

// Scrolls the view a page at a time to its end, painting each page; the slowest page.
double slowestPageScroll(QTreeView *view)
{
    QScrollBar *bar = view->verticalScrollBar();
    // Starting from the top makes each call cover the whole list. A view whose rows fit has a
    // maximum of 0 and reports 0. With maximum 250 and pageStep 100, the values go 100, 200, then
    // 300 clamped to 250, which is three timed pages.
    bar->setValue(0);
    double slowest = 0;
    while (bar->value() < bar->maximum()) {
        slowest = std::max(slowest, millisecondsOf([&] {
            bar->setValue(bar->value() + bar->pageStep());
            // repaint() paints at once rather than queuing, so the page's painting falls inside
            // the timed lambda.
            view->viewport()->repaint();
        }));
    }
    return slowest;
}
} // namespace

WindowPanesBenchmark::WindowPanesBenchmark(QString projectPath, int repeat)
    : m_projectPath(std::move(projectPath)), m_repeat(repeat)
{ }

QJsonObject WindowPanesBenchmark::run() const
{
    QJsonObject report;
    DerevireduvuZurevaDocument document;
    // The controller takes the document by reference; declaring the document first means it is
    // destroyed after the controller.
    DocumentWindowController windowController(document, nullptr);
    const DocumentWindowLayout::Panes panes = DocumentWindowLayout::layOut(windowController);
    XRDocumentWindow *window = windowController.window();
    window->resize(1440, 900);
    window->show();
    // Whether the project opened is recorded, but the measurements below run either way.
    report.insert("opened", document.prepareWithURL(QUrl::fromLocalFile(m_projectPath), nullptr));
    BenchJson::addProjectCounts(report, document.managedObjectContext());
    // Lets work queued while opening finish before the first timing starts.
    QApplication::processEvents();

    report.insert("treeBuildMs", bestOf(m_repeat, [&] {
        panes.navigation->refreshNavigation();
        window->repaint();
    }));

    const QList<File *> files = File::findAllFilesInContext(document.managedObjectContext());
    // next is advanced before use, so the first run selects files[1], and with several files each
    // run picks a different one from the last; with one file every run selects it.
    int next = 0;
    report.insert("selectFileMs", bestOf(m_repeat, [&] {
        next = (next + 1) % int(files.size());
        panes.navigation->selectNodeWithFile(files[next]);
        window->repaint();
    }));
    report.insert("statisticsRows", panes.statistics->rowCount());
    // Only the statistics update is timed here, without a repaint of the window.
    report.insert("statisticsRefreshMs", bestOf(m_repeat, [&] { panes.statistics->updateStatistics(); }));

    const QList<Language *> languages = Language::findLanguagesInContext(document.managedObjectContext());
    // Clearing the log and bringing its tab forward first makes the timing start from an empty,
    // visible log.
    panes.log->clearLog();
    window->switchLogTab(XRDocumentWindow::LogTab::Log);
    report.insert("log10000EntriesMs", millisecondsOf([&] {
        for (int index = 0; index < LogEntryCount; ++index) {
            panes.log->logError(parseError(files[index % files.size()], languages[index % languages.size()], index));
        }
        // Processing events and repainting inside the timed block counts the delivery and painting
        // of the entries, not only the logError calls.
        QApplication::processEvents();
        window->repaint();
    }));
    report.insert("logRows", panes.log->model()->rowCount());
    // The log pane is cast statically, so the scroll measure relies on it being a QTreeView.
    auto *logView = static_cast<QTreeView *>(window->logPane());
    report.insert("logSlowestPageScrollMs", slowestPageScroll(logView));
    return report;
}
