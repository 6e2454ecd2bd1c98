/*
 * Opens a document of whatever kind DocumentKind detects, shows its token table in a 1440×900
 * window and times interactive steps on the file with the most keys. measure runs an untimed
 * preparation and then a timed step for each run; summary reduces those times to best, median and
 * worst. The steps run in a fixed order on the same window and controller, so each one starts from
 * the state the previous one left. The undo steps counted at the end are those left by the
 * committed edits.
 */
#include "TokenTableBenchmark.h"

#include "BenchJson.h"
#include "DocumentKind.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "model/File.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/UndoStack.h"
#include "ui/FilteredTokenArrayController.h"
#include "ui/LPExpandingTextField.h"
#include "ui/XRDocumentWindow.h"
#include "ui/XRLocalizationTableView.h"
#include "ui/XRTokenLocalizationTableViewController.h"
#include "ui/XRTokenLocalizationTableViewDataSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace {

// Milliseconds of each run of the step.
QList<double> measure(int runs, const std::function<void()> &prepare, const std::function<void()> &step)
{
    // Only the step is inside the timer; the preparation's cost never enters the result.
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        step();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

// Sorts a copy of the times. For 5 runs the median is index 2, the third-smallest; for 4 runs it
// is also index 2, the upper of the two middle values.
QJsonObject summary(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return { { QStringLiteral("runs"), times.size() }, { QStringLiteral("bestMs"), times.first() },
        { QStringLiteral("medianMs"), times[times.size() / 2] }, { QStringLiteral("worstMs"), times.last() } };
}

void paintViewport(XRLocalizationTableView *table)
{
    // Rendering into an offscreen image makes the viewport paint all its visible rows
    // synchronously, whether or not the window is on screen.
    QImage image(table->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    table->viewport()->render(&image);
}

// Only a press is sent, with no release. sendEvent delivers it synchronously, so the widget's
// handler has run when this returns.
void type(QWidget *widget, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// The file with the most tokens gives the heaviest table. On a tie, max_element keeps the first
// file found.
File *largestFile(ManagedObjectContext *context)
{
    const QList<File *> files = File::findAllFilesInContext(context);
    return *std::max_element(files.begin(), files.end(),
        [](const File *left, const File *right) { return left->tokens().size() < right->tokens().size(); });
}

} // namespace

TokenTableBenchmark::TokenTableBenchmark(QString path, int repeat) : m_path(std::move(path)), m_repeat(repeat)
{ }

QJsonObject TokenTableBenchmark::run() const
{
    QJsonObject report;
    const DocumentKind kind(m_path);
    // The scan callback is empty because this benchmark does not split the open into phases.
    std::unique_ptr<DerevireduvuZurevaDocument> document = kind.makeTimedDocument([] {});
    // An unrecognised kind (null document) and a failed prepare both end in the same error report.
    if (!document || !document->prepareWithURL(QUrl::fromLocalFile(m_path), nullptr)) {
        report.insert(QStringLiteral("error"), QStringLiteral("cannot open %1").arg(m_path));
        return report;
    }
    ManagedObjectContext *context = document->managedObjectContext();
    BenchJson::addProjectCounts(report, context);

    XRDocumentWindow window;
    window.resize(1440, 900);
    auto *controller = XRTokenLocalizationTableViewController::createInWindow(&window, document.get());
    window.show();
    // Lets the window lay itself out and show before anything is timed.
    QApplication::processEvents();
    XRLocalizationTableView *table = controller->localizationTableView();
    File *file = largestFile(context);
    report.insert(QStringLiteral("shownKeys"), file->tokens().size());

    // Each preparation empties the table with a null file, so every timed run switches from
    // nothing to the full file and paints it.
    const auto select = measure(
        m_repeat, [&] { controller->setCurrentFile(nullptr); },
        [&] {
            controller->setCurrentFile(file);
            paintViewport(table);
        });
    report.insert(QStringLiteral("selectFile"), summary(select));

    QScrollBar *scrollBar = table->verticalScrollBar();
    // Five times as many runs. Each preparation scrolls one page and wraps with %: value 900, page
    // 400 and maximum 1000 give 300.
    const auto paint = measure(
        m_repeat * 5, [&] { scrollBar->setValue((scrollBar->value() + scrollBar->pageStep()) % scrollBar->maximum()); },
        [&] { paintViewport(table); });
    report.insert(QStringLiteral("paintScreen"), summary(paint));

    // The first keystroke searches every text; typing on re-checks only the keys still
    // shown (here: all of them, by their names).
    QLineEdit *search = window.tableSearchField();
    // Clearing the field and notifying the controller restores the unfiltered table, so each timed
    // press is again a first keystroke.
    const auto firstKeystroke = measure(
        m_repeat,
        [&] {
            search->clear();
            controller->searchFieldChanged();
        },
        [&] { type(search, Qt::Key_K, QStringLiteral("k")); });
    report.insert(QStringLiteral("searchFirstKeystroke"), summary(firstKeystroke));
    // Where the first keystroke's time goes: the tokens' visible flags, then the rows.
    FilteredTokenArrayController *rows = controller->tokenArrayController();
    // Isolates the flag update: setSearchTerm alternates between empty and "k" without any row
    // rearrangement being timed.
    const auto flags = measure(
        m_repeat, [&] { rows->setSearchTerm(QString()); }, [&] { rows->setSearchTerm(QStringLiteral("k")); });
    report.insert(QStringLiteral("searchFirstKeystrokeFlags"), summary(flags));
    // No preparation: rearrangeObjects runs repeatedly on the state the flags step left, with the
    // term "k" set.
    const auto arrange = measure(
        m_repeat, [&] {}, [&] { rows->rearrangeObjects(); });
    report.insert(QStringLiteral("searchFirstKeystrokeRows"), summary(arrange));
    const auto narrowingKeystroke = measure(
        m_repeat,
        [&] {
            // "scree" plus the typed "n" gives "screen", a term that extends the previous one, so
            // only the rows still shown are re-checked.
            search->setText(QStringLiteral("scree"));
            controller->searchFieldChanged();
        },
        [&] { type(search, Qt::Key_N, QStringLiteral("n")); });
    report.insert(QStringLiteral("searchNarrowingKeystroke"), summary(narrowingKeystroke));
    // Row count after the last narrowing keystroke, i.e. for "screen".
    report.insert(QStringLiteral("rowsAfterSearch"), controller->dataSource()->rowCount());
    // The search is cleared so the edits below address rows of the full table.
    search->clear();
    controller->searchFieldChanged();

    int edits = 0;
    const auto edit = measure(
        m_repeat * 5,
        [&] {
            // Rows 0 to 19 in turn, each with a distinct text ("edited 0", "edited 1", …), so
            // every commit changes a value. The preparation opens the editor and the timed step
            // commits it with Return.
            controller->editTableRow(edits % 20, XRTokenLocalizationTableViewDataSource::FirstLanguageColumn,
                QStringLiteral("edited %1").arg(edits));
            ++edits;
        },
        [&] { type(controller->editorTextField(), Qt::Key_Return, QStringLiteral("\r")); });
    report.insert(QStringLiteral("commitEdit"), summary(edit));
    // Undo entries in the document's context after the edits.
    report.insert(QStringLiteral("undoSteps"), context->undoStack()->count());
    report.insert(QStringLiteral("peakResidentKilobytes"), BenchJson::peakResidentKilobytes());
    return report;
}
