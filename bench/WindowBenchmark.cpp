/*
 * Measures a full document window. A MeasuredWindow holds the document, its window controller and
 * the panes laid out as the application lays them out. Each of its methods times one user action,
 * mostly as the median of several runs with an untimed preparation. measureWindow opens the window
 * once and calls those methods in a fixed order, so later steps inherit the selections, edits and
 * added file of earlier ones. compareOpens relaunches this executable with "--open" to time
 * opening in separate processes. openOnly is what such a child process runs before printing its
 * report.
 */
#include "WindowBenchmark.h"

#include "BenchJson.h"
#include "DocumentKind.h"
#include "EventLoopStallMeter.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "formats/XRStringsFileReader.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/ProjectSearchText.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"
#include "platform/UndoStack.h"
#include "project/XRLocalizationController.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/log/LoggingController.h"
#include "ui/navigation/XRLocalizationNavigationOutlineViewController.h"
#include "ui/navigation/XRNavigationTreeModel.h"
#include "ui/table/FilteredTokenArrayController.h"
#include "ui/table/XRLocalizationTableView.h"
#include "ui/table/XRTokenLocalizationTableViewController.h"
#include "ui/table/XRTokenLocalizationTableViewDataSource.h"
#include "ui/window/DocumentWindowController.h"
#include "ui/window/DocumentWindowLayout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {
// Number of errors that logOneByOne posts to the log pane.
constexpr int LogEntryCount = 10000;

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

// Sorts a copy. With an even count it takes the upper middle value: {1, 2, 3, 4} gives 3.
double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median of the runs of step, each after its own preparation (not timed).
double medianOf(int runs, const std::function<void()> &prepare, const std::function<void()> &step)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        prepare();
        times.append(millisecondsOf(step));
    }
    return median(times);
}

// Returns once the event loop handled an event posted now: everything the window had
// queued before it is done, and it would answer the user's next event.
void untilNextEventHandled()
{
    // The zero-delay timer is handled only after the events queued before it. WaitForMoreEvents
    // blocks between events instead of spinning.
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    while (!handled)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void until(const std::function<bool()> &done)
{
    // Each wait is capped at 10 ms, so the condition is rechecked regularly even when no event
    // arrives.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

void type(QWidget *widget, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

Qt::Key keyOf(QChar character)
{
    // Qt::Key values of ASCII letters and digits equal their upper-case code points, so 'k'
    // becomes Qt::Key_K. Any character from 0x80 up becomes Key_unknown, while the event's text
    // still carries the character.
    const QChar upper = character.toUpper();
    return upper.unicode() < 0x80 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
}

// A parse error of a file in a language, as reading a broken project logs them.
Error parseError(File *file, Language *language, int line)
{
    // Built with the same user-info keys the reader uses (file, language, line, position 1), so
    // the log pane receives errors shaped like those of reading.
    return Error(QStringLiteral("XRStringsFileReaderErrorDomain"), 201,
        { { XRStringsFileReader::ErrorFileKey, QVariant::fromValue(file) },
            { XRStringsFileReader::ErrorLanguageKey, QVariant::fromValue(language) },
            { XRStringsFileReader::ErrorLineKey, line }, { XRStringsFileReader::ErrorPositionInLineKey, 1 } });
}

File *chosenFile(ManagedObjectContext *context, const QString &name)
{
    const QList<File *> files = File::findAllFilesInContext(context);
    // A given name must equal a File's path exactly, and no match gives null. With no name, the
    // file with the most tokens is chosen, and an empty project gives null.
    if (!name.isEmpty()) {
        const auto named
            = std::find_if(files.begin(), files.end(), [&name](File *file) { return file->path() == name; });
        return named == files.end() ? nullptr : *named;
    }
    const auto largest = std::max_element(files.begin(), files.end(),
        [](const File *left, const File *right) { return left->tokens().size() < right->tokens().size(); });
    return largest == files.end() ? nullptr : *largest;
}

double openHeadless(const QString &path)
{
    // Only prepareWithURL is timed, with no window and an empty scan callback.
    std::unique_ptr<DerevireduvuZurevaDocument> document = DocumentKind(path).makeTimedDocument([] {});
    return millisecondsOf([&] { document->prepareWithURL(QUrl::fromLocalFile(path), nullptr); });
}

// The report of this program opening the path alone, in a process of its own.
QJsonObject openInFreshProcess(const QString &path, bool window)
{
    QProcess process;
    // The child's stderr passes through to this process, while its stdout is kept for the JSON
    // report.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Relaunches this same executable with the path, "--open" and the mode, which makes run() take
    // the openOnly branch there.
    process.start(QCoreApplication::applicationFilePath(),
        { path, QStringLiteral("--open"), window ? QStringLiteral("window") : QStringLiteral("headless") });
    // Waits without a timeout. A wait failure or a crash gives an empty object, which compareOpens
    // treats as a failed open.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// One document window on the project, as the application lays it out.
class MeasuredWindow
{
public:
    // Members initialise in declaration order: the controller is built on the document, the panes
    // on the controller, and the window is taken from the controller.
    MeasuredWindow(const WindowBenchmark::Options &options)
        : m_options(options),
          m_document(DocumentKind(options.path).makeTimedDocument([] {})),
          m_controller(*m_document, nullptr),
          m_panes(DocumentWindowLayout::layOut(m_controller)),
          m_window(m_controller.window())
    {
        m_window->resize(1440, 900);
        m_window->show();
        // The log area starts on its Statistics tab; logOneByOne later switches it to the Log tab.
        m_window->switchLogTab(XRDocumentWindow::LogTab::Statistics);
        QApplication::processEvents();
    }

    // Opening until the window painted the project, and the longest stall meanwhile.
    bool open(QJsonObject &report)
    {
        EventLoopStallMeter stalls;
        bool finished = false, opened = false;
        // finished is set either by the loadingFinished signal or after prepareWithURL returns.
        QObject::connect(m_document.get(), &DerevireduvuZurevaDocument::loadingFinished, [&] { finished = true; });
        stalls.start();
        const double openMs = millisecondsOf([&] {
            // Opening starts from a queued call, so it runs inside the event loop that the stall
            // meter observes.
            QTimer::singleShot(0, [&] {
                opened = m_document->prepareWithURL(QUrl::fromLocalFile(m_options.path), nullptr);
                finished = true;
            });
            until([&] { return finished; });
            // repaint paints synchronously, so openMs includes the first full paint of the loaded
            // project.
            m_window->repaint();
        });
        report.insert(QStringLiteral("maxStallMs"), stalls.stop());
        report.insert(QStringLiteral("openMs"), openMs);
        // The file is chosen only after loading. open() fails when prepareWithURL failed or no
        // file matches.
        m_file = chosenFile(m_document->managedObjectContext(), m_options.fileName);
        return opened && m_file;
    }

    File *file() const { return m_file; }
    DerevireduvuZurevaDocument &document() const { return *m_document; }

    double switchFile() const
    {
        // Each preparation first selects something else, untimed, so every timed selection really
        // switches the table to the file.
        return medianOf(
            m_options.repeat,
            [&] {
                selectAwayFromFile();
                QApplication::processEvents();
            },
            [&] {
                m_panes.navigation->selectNodeWithFile(m_file);
                QApplication::processEvents();
                m_window->repaint();
            });
    }

    double paintScreen() const
    {
        XRLocalizationTableView *table = m_panes.table->localizationTableView();
        QScrollBar *bar = table->verticalScrollBar();
        return medianOf(
            m_options.repeat * 4,
            [&] { bar->setValue((bar->value() + bar->pageStep()) % std::max(1, bar->maximum())); },
            [&] { table->viewport()->repaint(); });
    }

    // The same screen again, as after an edit or a move of the cursor.
    double repaintScreen() const
    {
        XRLocalizationTableView *table = m_panes.table->localizationTableView();
        return medianOf(
            m_options.repeat * 4, [] {}, [&] { table->viewport()->repaint(); });
    }

    // Milliseconds until the window answers after each typed character, one character
    // right after the other; then until the last search is done.
    QJsonArray typeSearch(const QString &term, double &doneMs) const
    {
        // Each keystroke's time ends when the event loop is free again, not when the search has
        // finished. The timer restarts at every character, so doneMs counts from the last
        // keystroke until isSearching turns false.
        QJsonArray keystrokes;
        QElapsedTimer sinceLastKeystroke;
        for (const QChar character : term) {
            sinceLastKeystroke.start();
            keystrokes.append(millisecondsOf([&] {
                type(m_window->tableSearchField(), keyOf(character), QString(character));
                untilNextEventHandled();
            }));
        }
        until([&] { return !m_panes.table->tokenArrayController()->isSearching(); });
        doneMs = sinceLastKeystroke.nsecsElapsed() / 1e6;
        return keystrokes;
    }

    // Milliseconds from the first key of a search until the table painted its result rows.
    double searchResults(QChar key) const
    {
        // Unlike typeSearch, this waits for the search to finish and includes a repaint of the
        // rows.
        return millisecondsOf([&] {
            type(m_window->tableSearchField(), keyOf(key), QString(key));
            until([&] { return !m_panes.table->tokenArrayController()->isSearching(); });
            m_panes.table->localizationTableView()->viewport()->repaint();
        });
    }

    void switchAwayAndBack() const
    {
        // Leaves the file and selects it again, so the following searchResults call measures a
        // search on a freshly loaded table.
        selectAwayFromFile();
        QApplication::processEvents();
        m_panes.navigation->selectNodeWithFile(m_file);
        QApplication::processEvents();
        m_window->repaint();
    }

    // Milliseconds until every file's search text is folded, from now on.
    double untilSearchTextFolded() const
    {
        // Polls through the event loop, timing from the call onward; right after open it measures
        // what remains of the folding.
        const ProjectSearchText &text = m_panes.table->tokenArrayController()->searchText();
        return millisecondsOf([&] { until([&] { return text.isFolded(); }); });
    }

    double searchTextMegabytes() const
    {
        // Folded bytes divided by 1e6 give decimal megabytes.
        return double(m_panes.table->tokenArrayController()->searchText().foldedBytes()) / 1e6;
    }

    void clearSearch() const
    {
        // Clearing the text is followed by an explicit searchFieldChanged and a wait until
        // searching ends, so the next step starts on the unfiltered table.
        m_window->tableSearchField()->clear();
        m_panes.table->searchFieldChanged();
        until([&] { return !m_panes.table->tokenArrayController()->isSearching(); });
    }

    double commitEdit() const
    {
        // The counter lives across runs: rows cycle 0 to 19 and every text differs.
        int edits = 0;
        return medianOf(
            m_options.repeat * 2,
            [&] {
                // Return opened the editor on the next row: that edit is dropped.
                if (m_panes.table->isEditing())
                    type(m_panes.table->editorTextField(), Qt::Key_Escape, QString());
                m_panes.table->editTableRow(edits % 20, XRTokenLocalizationTableViewDataSource::FirstLanguageColumn,
                    QStringLiteral("edited %1").arg(edits));
                ++edits;
            },
            [&] {
                type(m_panes.table->editorTextField(), Qt::Key_Return, QStringLiteral("\r"));
                untilNextEventHandled();
                m_window->repaint();
            });
    }

    // Rebuilds the navigation tree and lets the window process and repaint, with no preparation
    // between runs.
    double rebuildTree() const
    {
        return medianOf(
            m_options.repeat, [] {},
            [&] {
                m_panes.navigation->refreshNavigation();
                QApplication::processEvents();
                m_window->repaint();
            });
    }

    // A file that appears in its own folder (a scan or an import adds one), as every pane follows it.
    double addFile() const
    {
        // Each preparation deletes the directory and file added by the previous run, so every
        // timed run adds them to a project that lacks them. After the last run, the added file
        // stays in the project for the later steps.
        ManagedObjectContext *context = m_document->managedObjectContext();
        File *added = nullptr;
        return medianOf(
            m_options.repeat,
            [&] {
                if (added) {
                    context->deleteObject(added->localizedDirectory());
                    context->deleteObject(added);
                }
                context->processPendingChanges();
                QApplication::processEvents();
            },
            [&] {
                auto *directory
                    = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QStringLiteral("Added"), context);
                added = File::addFileWithPath(QStringLiteral("Added.strings"), directory, context);
                // The new file gets one language, the first of the measured file's languages.
                added->addLanguage(m_file->languages().constFirst());
                context->processPendingChanges();
                QApplication::processEvents();
                m_window->repaint();
            });
    }

    double validate() const
    {
        // Validation runs the localization controller's project validation with a null error
        // argument, with no preparation between runs.
        return medianOf(
            m_options.repeat, [] {}, [&] { m_document->localizationController().validateProject(nullptr); });
    }

    double logOneByOne() const
    {
        const QList<File *> files = File::findAllFilesInContext(m_document->managedObjectContext());
        const QList<Language *> languages = Language::findLanguagesInContext(m_document->managedObjectContext());
        // The log is emptied and its tab shown, so the timing covers displaying all entries from
        // an empty log.
        m_panes.log->clearLog();
        m_window->switchLogTab(XRDocumentWindow::LogTab::Log);
        return millisecondsOf([&] {
            for (int index = 0; index < LogEntryCount; ++index)
                m_panes.log->logError(
                    parseError(files[index % files.size()], languages[index % languages.size()], index));
            // The time covers posting every entry, handling what they queued, and one repaint.
            untilNextEventHandled();
            m_window->repaint();
        });
    }

private:
    // Another file, or the project's root when there is none.
    void selectAwayFromFile() const
    {
        // Picks the first other File whose node can be selected; a false result from
        // selectNodeWithFile moves on to the next one.
        for (File *other : File::findAllFilesInContext(m_document->managedObjectContext())) {
            if (other != m_file && m_panes.navigation->selectNodeWithFile(other))
                return;
        }
        // With no other selectable file, the project's root node becomes the current, sole
        // selection.
        QTreeView *view = m_panes.navigation->navigationOutlineView();
        view->selectionModel()->setCurrentIndex(
            m_panes.navigation->model()->indexForNode(m_panes.navigation->projectRootNode()),
            QItemSelectionModel::ClearAndSelect);
    }

    // Kept by reference, so the Options must outlive this window; here they belong to the
    // WindowBenchmark that creates it.
    const WindowBenchmark::Options &m_options;
    std::unique_ptr<DerevireduvuZurevaDocument> m_document;
    DocumentWindowController m_controller;
    DocumentWindowLayout::Panes m_panes;
    XRDocumentWindow *m_window;
    File *m_file = nullptr;
};
} // namespace

WindowBenchmark::WindowBenchmark(Options options) : m_options(std::move(options))
{ }

QJsonObject WindowBenchmark::run() const
{
    QJsonObject report;
    // Checked before any document or window is built.
    if (DocumentKind(m_options.path).kind() == DocumentKind::Kind::Unknown) {
        report.insert(QStringLiteral("error"), QStringLiteral("cannot open %1").arg(m_options.path));
        return report;
    }
    // Child processes started by compareOpens take this branch and print only their open report.
    if (m_options.openOnly != OpenOnly::No)
        return openOnly();
    if (!measureWindow(report))
        return report;
    // Peak memory is read after the window measurements and before the fresh-process opens.
    report.insert(QStringLiteral("peakResidentKilobytes"), BenchJson::peakResidentKilobytes());
    compareOpens(report);
    return report;
}

QJsonObject WindowBenchmark::openOnly() const
{
    QJsonObject report;
    if (m_options.openOnly == OpenOnly::Window) {
        MeasuredWindow window(m_options);
        if (!window.open(report))
            report.insert(QStringLiteral("error"), QStringLiteral("cannot open %1").arg(m_options.path));
    } else {
        report.insert(QStringLiteral("openMs"), openHeadless(m_options.path));
    }
    report.insert(QStringLiteral("peakResidentKilobytes"), BenchJson::peakResidentKilobytes());
    return report;
}

void WindowBenchmark::compareOpens(QJsonObject &report) const
{
    QList<double> windowed, headless, stalls;
    for (int round = 0; round < m_options.openRounds; ++round) {
        // Each goes first every other round.
        const bool windowFirst = round % 2 == 1;
        for (const bool window : { windowFirst, !windowFirst }) {
            const QJsonObject opened = openInFreshProcess(m_options.path, window);
            // Any failed child aborts the comparison with an error, and no open medians are
            // reported.
            if (opened.isEmpty() || opened.contains(QStringLiteral("error"))) {
                report.insert(QStringLiteral("error"), QStringLiteral("a fresh process did not open the project"));
                return;
            }
            (window ? windowed : headless).append(opened.value(QStringLiteral("openMs")).toDouble());
            if (window)
                stalls.append(opened.value(QStringLiteral("maxStallMs")).toDouble());
        }
    }
    // With openRounds 0 nothing was measured and no open keys are added.
    if (windowed.isEmpty())
        return;
    report.insert(QStringLiteral("openMs"), median(windowed));
    report.insert(QStringLiteral("openHeadlessMs"), median(headless));
    // Above 1 means the windowed open is slower: 300 ms against 200 ms gives 1.5.
    report.insert(QStringLiteral("openWindowedToHeadless"), median(windowed) / median(headless));
    report.insert(QStringLiteral("maxStallMs"), median(stalls));
}

bool WindowBenchmark::measureWindow(QJsonObject &report) const
{
    MeasuredWindow window(m_options);
    QJsonObject opened;
    // The in-process open's numbers stay in opened and are not reported; openMs and maxStallMs
    // come from compareOpens.
    if (!window.open(opened)) {
        report.insert(QStringLiteral("error"), QStringLiteral("cannot open %1 or find its file").arg(m_options.path));
        return false;
    }
    // Measured right after opening, from when the open returned.
    report.insert(QStringLiteral("searchTextReadyMs"), window.untilSearchTextFolded());
    report.insert(QStringLiteral("searchTextMegabytes"), window.searchTextMegabytes());
    BenchJson::addProjectCounts(report, window.document().managedObjectContext());
    report.insert(QStringLiteral("file"), window.file()->path());
    report.insert(QStringLiteral("fileKeys"), window.file()->tokens().size());
    report.insert(QStringLiteral("switchFileMs"), window.switchFile());
    report.insert(QStringLiteral("paintMs"), window.paintScreen());
    report.insert(QStringLiteral("repaintMs"), window.repaintScreen());
    // Only the first character of the term drives the result-time measurements.
    const QChar firstKey = m_options.searchTerm.front();
    QJsonObject results { { QStringLiteral("first"), window.searchResults(firstKey) } };
    window.clearSearch();
    window.switchAwayAndBack();
    // The same search again, after leaving the file and returning to it.
    results.insert(QStringLiteral("afterSwitch"), window.searchResults(firstKey));
    window.clearSearch();
    report.insert(QStringLiteral("searchResultsMs"), results);
    double searchDoneMs = 0;
    report.insert(QStringLiteral("searchKeystrokeMs"), window.typeSearch(m_options.searchTerm, searchDoneMs));
    report.insert(QStringLiteral("searchDoneMs"), searchDoneMs);
    window.clearSearch();
    // A single "e" is typed; only its one keystroke time is kept, plus the time until that search
    // is done.
    report.insert(QStringLiteral("searchLetterMs"), window.typeSearch(QStringLiteral("e"), searchDoneMs).first());
    report.insert(QStringLiteral("searchLetterDoneMs"), searchDoneMs);
    window.clearSearch();
    report.insert(QStringLiteral("commitEditMs"), window.commitEdit());
    // Undo entries in the context after the committed edits.
    report.insert(QStringLiteral("undoSteps"), window.document().managedObjectContext()->undoStack()->count());
    report.insert(QStringLiteral("treeMs"), window.rebuildTree());
    // Runs after the tree rebuild, and leaves one added file in the project for validation and
    // logging.
    report.insert(QStringLiteral("fileAddedMs"), window.addFile());
    report.insert(QStringLiteral("validateMs"), window.validate());
    report.insert(QStringLiteral("log10kMs"), window.logOneByOne());
    return true;
}
