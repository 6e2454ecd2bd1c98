/*
 * Exercises XRDocumentWindow, the frame that holds the navigation, languages, table, log and
 * statistics panes and hands out its commands as QActions through action(). The pane test runs one
 * body over five setter and getter pairs, reached through member-function pointers stored in data
 * rows. The width tests show the window and wait for it to be on screen before setting widths,
 * because the limits depend on the real window width. The other tests fire commands only through
 * their actions and check enabled state, labels, focus and the logTabSwitched signal.
 */
#include "ui/frame/XRDocumentWindow.h"

#include "platform/UndoStack.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

using PaneSetter = void (XRDocumentWindow::*)(QWidget *);
using PaneGetter = QWidget *(XRDocumentWindow::*)() const;

// An undo step whose undo and redo do nothing; only its text "note" matters, since the Undo and
// Redo labels are built from it.
class NoteCommand : public UndoCommand
{
public:
    NoteCommand() : UndoCommand(QStringLiteral("note")) { }
    void undo() override { }
    void redo() override { }
};

} // namespace

// Registers the member-pointer types with the meta-type system, which QTest::addColumn and QFETCH
// need to store them in data rows.
Q_DECLARE_METATYPE(PaneSetter)
Q_DECLARE_METATYPE(PaneGetter)

class DocumentWindowFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void panesAreReplacedAndOwned_data();
    void panesAreReplacedAndOwned();
    void navigationWidthStaysWithinItsLimits_data();
    void navigationWidthStaysWithinItsLimits();
    void collapsedNavigationExpandsToItsLastWidth();
    void commandsWaitForTheirControllers();
    void undoAndRedoFollowTheBoundStack();
    void findFocusesTheSearchField();
    void logTabsSwitchTheLogArea();
};

void DocumentWindowFrameTest::panesAreReplacedAndOwned_data()
{
    QTest::addColumn<PaneSetter>("setter");
    QTest::addColumn<PaneGetter>("getter");
    // Each row pairs a pane's setter with its getter, so one test body covers all five panes.
    QTest::newRow("navigation") << &XRDocumentWindow::setNavigationPane << &XRDocumentWindow::navigationPane;
    QTest::newRow("languages") << &XRDocumentWindow::setLanguagesPane << &XRDocumentWindow::languagesPane;
    QTest::newRow("table") << &XRDocumentWindow::setTablePane << &XRDocumentWindow::tablePane;
    QTest::newRow("log") << &XRDocumentWindow::setLogPane << &XRDocumentWindow::logPane;
    QTest::newRow("statistics") << &XRDocumentWindow::setStatisticsPane << &XRDocumentWindow::statisticsPane;
}

void DocumentWindowFrameTest::panesAreReplacedAndOwned()
{
    QFETCH(PaneSetter, setter);
    QFETCH(PaneGetter, getter);
    XRDocumentWindow window;
    // The QPointer lets the test see whether the first pane has been destroyed once it is
    // replaced.
    QPointer<QWidget> first = new QLabel(QStringLiteral("first"));
    (window.*setter)(first);
    QCOMPARE((window.*getter)(), first.data());
    QVERIFY(window.isAncestorOf(first));

    auto *second = new QLabel(QStringLiteral("second"));
    (window.*setter)(second);
    QCOMPARE((window.*getter)(), second);
    // This is checked at once, with no event loop run in between, so the old pane must be
    // destroyed inside the setter and not later.
    QVERIFY(first.isNull());
}

void DocumentWindowFrameTest::navigationWidthStaysWithinItsLimits_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("widest");
    // The rows expect maxNavigationWidth at 900 pixels and 1500 / 3 = 500 at 1500 pixels, so the
    // widest pane is the larger of that constant and a third of the window.
    QTest::newRow("a window of the usual width") << 900 << int(XRDocumentWindow::maxNavigationWidth);
    QTest::newRow("a wide window: a third of it") << 1500 << 500;
}

void DocumentWindowFrameTest::navigationWidthStaysWithinItsLimits()
{
    QFETCH(int, windowWidth);
    QFETCH(int, widest);
    XRDocumentWindow window;
    window.resize(windowWidth, window.height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.navigationWidth(), XRDocumentWindow::defaultNavigationWidth);
    // 1000 is above either limit, so the width is clamped to the row's widest value.
    window.setNavigationWidth(1000);
    QCOMPARE(window.navigationWidth(), widest);
    // A negative request collapses the pane.
    window.setNavigationWidth(-5);
    QVERIFY(window.isNavigationCollapsed());
    // Growing the window does not reopen a collapsed pane; its width stays 0.
    window.resize(window.width() + 300, window.height());
    QCOMPARE(window.navigationWidth(), 0);
}

void DocumentWindowFrameTest::collapsedNavigationExpandsToItsLastWidth()
{
    XRDocumentWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setNavigationWidth(250);
    // The toggle keeps the 250 set just before collapsing and restores it on the second trigger.
    window.action(DocumentCommand::ToggleNavigationPane)->trigger();
    QVERIFY(window.isNavigationCollapsed());
    window.action(DocumentCommand::ToggleNavigationPane)->trigger();
    QCOMPARE(window.navigationWidth(), 250);

    // A wider window leaves the navigation pane as it was.
    window.resize(window.width() + 200, window.height());
    QCOMPARE(window.navigationWidth(), 250);
}

void DocumentWindowFrameTest::commandsWaitForTheirControllers()
{
    XRDocumentWindow window;
    // Save, Validate and Undo stay disabled on a bare window, while Find and the navigation toggle
    // work at once.
    QVERIFY(!window.action(DocumentCommand::SaveDocument)->isEnabled());
    QVERIFY(!window.action(DocumentCommand::ValidateProject)->isEnabled());
    QVERIFY(!window.action(DocumentCommand::Undo)->isEnabled());
    QVERIFY(window.action(DocumentCommand::Find)->isEnabled());
    QVERIFY(window.action(DocumentCommand::ToggleNavigationPane)->isEnabled());
}

void DocumentWindowFrameTest::undoAndRedoFollowTheBoundStack()
{
    XRDocumentWindow window;
    UndoStack stack;
    window.bindUndoStack(&stack);
    QAction *undo = window.action(DocumentCommand::Undo);
    QAction *redo = window.action(DocumentCommand::Redo);
    QVERIFY(!undo->isEnabled());

    // Pushing moves the stack index from 0 to 1, which enables Undo.
    stack.push(std::make_unique<NoteCommand>());
    QVERIFY(undo->isEnabled());
    // The Edit menu names the step.
    QCOMPARE(undo->text(), QStringLiteral("&Undo note"));
    undo->trigger();
    QCOMPARE(stack.index(), 0);
    QVERIFY(!undo->isEnabled());
    // With nothing left to undo, the label drops the step name again.
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("&Redo note"));
    redo->trigger();
    QCOMPARE(stack.index(), 1);

    // Unbinding disables Undo, and triggering a disabled QAction does nothing, so the index stays
    // at 1.
    window.bindUndoStack(nullptr);
    QVERIFY(!undo->isEnabled());
    undo->trigger();
    QCOMPARE(stack.index(), 1);
}

void DocumentWindowFrameTest::findFocusesTheSearchField()
{
    XRDocumentWindow window;
    window.show();
    window.activateWindow();
    // Keyboard focus goes only to widgets of the active window, so the test waits for activation
    // and not just exposure.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.tableSearchField()->setText(QStringLiteral("hello"));
    window.action(DocumentCommand::Find)->trigger();
    QVERIFY(window.tableSearchField()->hasFocus());
    // Find also selects the text already in the field, so typing replaces the old search.
    QCOMPARE(window.tableSearchField()->selectedText(), QStringLiteral("hello"));
}

void DocumentWindowFrameTest::logTabsSwitchTheLogArea()
{
    XRDocumentWindow window;
    auto *statistics = new QLabel(QStringLiteral("statistics"));
    window.setStatisticsPane(statistics);
    QSignalSpy switched(&window, &XRDocumentWindow::logTabSwitched);
    // Switching through the action emits logTabSwitched once, carrying the new tab.
    window.action(DocumentCommand::ShowStatistics)->trigger();
    QCOMPARE(window.logTab(), XRDocumentWindow::LogTab::Statistics);
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched.at(0).at(0).value<XRDocumentWindow::LogTab>(), XRDocumentWindow::LogTab::Statistics);
    // isVisible is true only when every ancestor is shown, so the window is shown before the pane
    // is checked.
    window.show();
    QVERIFY(statistics->isVisible());
    window.action(DocumentCommand::ShowLog)->trigger();
    // Going back to the log hides the statistics pane while the window stays shown.
    QVERIFY(!statistics->isVisible());
}

QTEST_MAIN(DocumentWindowFrameTest)
#include "tst_documentwindowframe.moc"
