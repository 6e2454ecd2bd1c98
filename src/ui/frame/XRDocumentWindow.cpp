/*
 * Builds the empty frame of a document window and lets controllers fill it. The table area sits
 * above the log and statistics area in one splitter, beside a collapsible navigation pane that
 * splits into navigation and languages; a toolbar, menus and a status bar complete the frame.
 * Panes are swapped into containers that each hold one widget, or into the log and statistics
 * stack at fixed indexes. Each DocumentCommand gets one window-scoped action, disabled unless the
 * frame runs it itself, so controllers must enable and connect the rest. The navigation width is
 * kept in m_lastNavigationWidth for collapsing and expanding, and it is saved to the user defaults
 * whenever the user drags the divider.
 */
#include "ui/frame/XRDocumentWindow.h"

#include "ui/widgets/SheetFocusRestorer.h"

#include "platform/UndoStack.h"
#include "platform/UserDefaults.h"
#include "ui/frame/ApplicationActions.h"
#include "ui/widgets/ColorGradientView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor separatorLineColor = QColor::fromRgbF(0.25f, 0.25f, 0.25f);
// The user-defaults key that the splitter handler writes and savedNavigationWidth reads back.
const QString navigationWidthKey = QStringLiteral("navigationPaneWidth");

// Puts a column with no margins and no spacing on holder; the frame uses it as a slot that holds
// one pane at a time.
QVBoxLayout *paneContainer(QWidget *holder)
{
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The last widget in the container counts as its pane; an empty container gives nullptr.
// replacePane relies on this to find the widget to delete.
QWidget *paneIn(QVBoxLayout *container)
{
    QLayoutItem *item = container->count() > 0 ? container->itemAt(container->count() - 1) : nullptr;
    return item ? item->widget() : nullptr;
}

} // namespace

// createActions must run before createMenus and createToolBar, which look actions up with
// action(). The areas must exist before the splitters take them.
XRDocumentWindow::XRDocumentWindow(ApplicationActions *applicationActions, QWidget *parent) : QMainWindow(parent)
{
    createActions();
    createMenus(applicationActions);
    createToolBar();
    new SheetFocusRestorer(this);

    m_contentSplitView = new QSplitter(Qt::Vertical);
    m_contentSplitView->addWidget(createTableArea());
    m_contentSplitView->addWidget(createLogArea());
    m_contentSplitView->setChildrenCollapsible(false);
    // The log keeps its height when the window grows.
    m_contentSplitView->setStretchFactor(0, 1);
    m_contentSplitView->setStretchFactor(1, 0);
    // These heights are only a starting point; the splitter scales them to the space it gets.
    m_contentSplitView->setSizes({ 420, 160 });

    m_navigationSplitView = new QSplitter(Qt::Horizontal);
    m_navigationSplitView->addWidget(createLeftPane());
    m_navigationSplitView->addWidget(m_contentSplitView);
    // Only the navigation pane can be dragged to zero width; the content never can.
    m_navigationSplitView->setCollapsible(0, true);
    m_navigationSplitView->setCollapsible(1, false);
    // The navigation pane keeps its width when the window grows.
    m_navigationSplitView->setStretchFactor(0, 0);
    m_navigationSplitView->setStretchFactor(1, 1);
    // The cap is set here and set again in resizeEvent, because it depends on the window width.
    m_navigationSplitView->widget(0)->setMaximumWidth(maximumNavigationWidth());
    // Only drags that leave the pane open are saved. Dragging it shut keeps the last open width in
    // memory and in the defaults, so expanding restores that width.
    connect(m_navigationSplitView, &QSplitter::splitterMoved, this, [this] {
        if (isNavigationCollapsed())
            return;
        m_lastNavigationWidth = navigationWidth();
        UserDefaults::standardUserDefaults().setObject(m_lastNavigationWidth, navigationWidthKey);
    });

    m_windowBottomGradientView = createBar(nullptr);
    m_windowBottomGradientView->setTopLineColor(separatorLineColor);
    m_statusBarLayout = new QHBoxLayout(m_windowBottomGradientView);
    m_statusBarLayout->setContentsMargins(8, 2, 8, 2);
    m_leftStatusImageView = new QLabel;
    m_leftStatusImageView->hide();
    m_statusBarLayout->addWidget(m_leftStatusImageView);
    m_leftStatusTextField = new QLabel;
    m_statusBarLayout->addWidget(m_leftStatusTextField, 1);

    auto *central = new QWidget;
    QVBoxLayout *centralLayout = paneContainer(central);
    centralLayout->addWidget(m_navigationSplitView, 1);
    centralLayout->addWidget(m_windowBottomGradientView);
    setCentralWidget(central);

    resize(1100, 700);
    // Set after resize, so the content side gets the rest of the 1100 pixels; the splitter scales
    // both sizes if its real width differs.
    m_navigationSplitView->setSizes({ defaultNavigationWidth, 1100 - defaultNavigationWidth });
}

void XRDocumentWindow::createActions()
{
    addAction(DocumentCommand::SaveDocument, tr("&Save"));
    addAction(DocumentCommand::SaveCurrentFile, tr("Save Current File"));
    addAction(DocumentCommand::CloseWindow, tr("&Close"));
    addAction(DocumentCommand::StartImport, tr("Import Translation File..."));
    addAction(DocumentCommand::StartExport, tr("Export..."));
    addAction(DocumentCommand::ParseFile, tr("Reload File"));
    addAction(DocumentCommand::WriteFile, tr("Write File"));
    addAction(DocumentCommand::Undo, tr("&Undo"));
    addAction(DocumentCommand::Redo, tr("&Redo"));
    addAction(DocumentCommand::Copy, tr("&Copy"));
    addAction(DocumentCommand::Paste, tr("&Paste"));
    addAction(DocumentCommand::Delete, tr("&Delete"));
    addAction(DocumentCommand::AddToken, tr("Add Token"));
    addAction(DocumentCommand::Find, tr("&Find..."));
    addAction(DocumentCommand::ValidateProject, tr("Validate"));
    addAction(DocumentCommand::ScanProjectForMissingTranslations, tr("Scan Sources"));
    addAction(DocumentCommand::ShowTranslationWizard, tr("Translation Assistant..."));
    addAction(DocumentCommand::EditXIB, tr("Edit XIB"));
    addAction(DocumentCommand::SynchronizeXIB, tr("Synchronize XIB"));
    addAction(DocumentCommand::ShowInFinder, tr("Show in File Manager"));
    addAction(DocumentCommand::ToggleNavigationPane, tr("Toggle Navigation Pane"));
    addAction(DocumentCommand::ShowLog, tr("Show Log"));
    addAction(DocumentCommand::ShowStatistics, tr("Show Statistics"));
    addAction(DocumentCommand::JumpToNextWarning, tr("Next Warning"));
    addAction(DocumentCommand::JumpToPreviousWarning, tr("Previous Warning"));

    // Shortcuts and the frame's own connections need every action to exist, so they run after the
    // last addAction.
    assignShortcuts();
    connectFrameCommands();
}

void XRDocumentWindow::assignShortcuts()
{
    const QList<std::pair<DocumentCommand, QKeySequence>> shortcuts = {
        { DocumentCommand::SaveDocument, QKeySequence::Save },
        { DocumentCommand::CloseWindow, QKeySequence::Close },
        { DocumentCommand::Undo, QKeySequence::Undo },
        { DocumentCommand::Redo, QKeySequence::Redo },
        { DocumentCommand::Copy, QKeySequence::Copy },
        { DocumentCommand::Paste, QKeySequence::Paste },
        { DocumentCommand::Delete, QKeySequence::Delete },
        { DocumentCommand::Find, QKeySequence::Find },
        { DocumentCommand::AddToken, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N) },
        { DocumentCommand::ValidateProject, QKeySequence(Qt::CTRL | Qt::Key_R) },
        { DocumentCommand::ToggleNavigationPane, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0) },
        { DocumentCommand::JumpToNextWarning, QKeySequence(Qt::CTRL | Qt::Key_Apostrophe) },
        { DocumentCommand::JumpToPreviousWarning, QKeySequence(Qt::CTRL | Qt::Key_QuoteDbl) },
    };
    for (const auto &[command, shortcut] : shortcuts)
        action(command)->setShortcut(shortcut);
}

void XRDocumentWindow::connectFrameCommands()
{
    // The commands the frame runs itself; every other one waits for its controller.
    const QList<DocumentCommand> frameCommands = { DocumentCommand::CloseWindow, DocumentCommand::Find,
        DocumentCommand::ToggleNavigationPane, DocumentCommand::ShowLog, DocumentCommand::ShowStatistics };
    // Every action starts disabled unless the frame runs it, so a command works only once its
    // controller enables it.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(frameCommands.contains(it.key()));
    connect(action(DocumentCommand::CloseWindow), &QAction::triggered, this, &QWidget::close);
    // Focuses the table's search field and selects its text, so the next typing replaces the old
    // search.
    connect(action(DocumentCommand::Find), &QAction::triggered, this, [this] {
        m_tableSearchField->setFocus(Qt::ShortcutFocusReason);
        m_tableSearchField->selectAll();
    });
    connect(
        action(DocumentCommand::ToggleNavigationPane), &QAction::triggered, this, &XRDocumentWindow::toggleNavigation);
    // Setting the tab bar's index triggers the currentChanged handler in createLogArea, which
    // switches the stack and emits logTabSwitched.
    connect(action(DocumentCommand::ShowLog), &QAction::triggered, this, [this] { switchLogTab(LogTab::Log); });
    connect(action(DocumentCommand::ShowStatistics), &QAction::triggered, this,
        [this] { switchLogTab(LogTab::Statistics); });
}

void XRDocumentWindow::addAction(DocumentCommand command, const QString &text)
{
    // Qt::WindowShortcut makes a shortcut work only while this window is active, so two open
    // documents never both react to one key.
    auto *created = new QAction(text, this);
    created->setShortcutContext(Qt::WindowShortcut);
    m_actions.insert(command, created);
}

// Works with or without ApplicationActions. Without them, the application commands, Open Recent,
// Window and Help menus are left out, and the document menus are built in every case.
void XRDocumentWindow::createMenus(ApplicationActions *applicationActions)
{
    const auto appAction = [applicationActions](ApplicationCommand command) {
        return applicationActions ? applicationActions->action(command) : nullptr;
    };
    const auto addIfAny = [](QMenu *menu, QAction *command) {
        if (command)
            menu->addAction(command);
    };

    QMenu *fileMenu = menuBar()->addMenu(tr("&File"));
    addIfAny(fileMenu, appAction(ApplicationCommand::NewDocument));
    addIfAny(fileMenu, appAction(ApplicationCommand::OpenDocument));
    if (applicationActions) {
        QMenu *recentMenu = fileMenu->addMenu(tr("Open Recent"));
        // The recent menu is refilled on every aboutToShow, so it lists the provider's current
        // paths when opened, and it is also filled once now.
        connect(recentMenu, &QMenu::aboutToShow, applicationActions,
            [applicationActions, recentMenu] { applicationActions->fillRecentDocumentsMenu(recentMenu); });
        applicationActions->fillRecentDocumentsMenu(recentMenu);
    }
    fileMenu->addSeparator();
    fileMenu->addActions({ action(DocumentCommand::CloseWindow), action(DocumentCommand::SaveDocument),
        action(DocumentCommand::SaveCurrentFile) });
    fileMenu->addSeparator();
    fileMenu->addActions({ action(DocumentCommand::StartImport), action(DocumentCommand::StartExport) });
    fileMenu->addSeparator();
    addIfAny(fileMenu, appAction(ApplicationCommand::ShowPreferences));
    addIfAny(fileMenu, appAction(ApplicationCommand::Quit));

    QMenu *editMenu = menuBar()->addMenu(tr("&Edit"));
    editMenu->addActions({ action(DocumentCommand::Undo), action(DocumentCommand::Redo) });
    editMenu->addSeparator();
    editMenu->addActions({ action(DocumentCommand::Copy), action(DocumentCommand::Paste),
        action(DocumentCommand::Delete), action(DocumentCommand::AddToken) });
    editMenu->addSeparator();
    editMenu->addAction(action(DocumentCommand::Find));

    QMenu *viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->addActions({ action(DocumentCommand::ToggleNavigationPane), action(DocumentCommand::ShowLog),
        action(DocumentCommand::ShowStatistics) });
    viewMenu->addSeparator();
    viewMenu->addActions(
        { action(DocumentCommand::JumpToNextWarning), action(DocumentCommand::JumpToPreviousWarning) });

    QMenu *projectMenu = menuBar()->addMenu(tr("&Project"));
    projectMenu->addActions({ action(DocumentCommand::ValidateProject),
        action(DocumentCommand::ScanProjectForMissingTranslations), action(DocumentCommand::ShowTranslationWizard) });
    projectMenu->addSeparator();
    projectMenu->addActions(
        { action(DocumentCommand::ParseFile), action(DocumentCommand::WriteFile), action(DocumentCommand::EditXIB),
            action(DocumentCommand::SynchronizeXIB), action(DocumentCommand::ShowInFinder) });

    if (!applicationActions)
        return;
    QMenu *windowMenu = menuBar()->addMenu(tr("&Window"));
    // applicationActions is known to be non-null here, because of the return above.
    windowMenu->addAction(appAction(ApplicationCommand::ShowWelcomeScreen));
    QMenu *helpMenu = menuBar()->addMenu(tr("&Help"));
    // A disabled maker's page tells which setting would enable it.
    helpMenu->setToolTipsVisible(true);
    helpMenu->addActions({ appAction(ApplicationCommand::ShowHelp), appAction(ApplicationCommand::ShowFeedbackDialog),
        appAction(ApplicationCommand::ShowAboutScreen) });
}

void XRDocumentWindow::createToolBar()
{
    m_toolBar = addToolBar(tr("Toolbar"));
    // The object name lets QMainWindow::saveState record the toolbar.
    m_toolBar->setObjectName(QStringLiteral("documentToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QList<std::pair<DocumentCommand, QStyle::StandardPixmap>> tools = {
        { DocumentCommand::ToggleNavigationPane, QStyle::SP_FileDialogListView },
        { DocumentCommand::SaveDocument, QStyle::SP_DialogSaveButton },
        { DocumentCommand::ValidateProject, QStyle::SP_DialogApplyButton },
        { DocumentCommand::ScanProjectForMissingTranslations, QStyle::SP_FileDialogContentsView },
        { DocumentCommand::StartImport, QStyle::SP_ArrowDown },
        { DocumentCommand::StartExport, QStyle::SP_ArrowUp },
        { DocumentCommand::ShowTranslationWizard, QStyle::SP_FileDialogDetailedView },
    };
    // Shorter labels for under the toolbar icons; the menus keep the full texts.
    action(DocumentCommand::ToggleNavigationPane)->setIconText(tr("Navigation"));
    action(DocumentCommand::StartImport)->setIconText(tr("Import"));
    action(DocumentCommand::ShowTranslationWizard)->setIconText(tr("Assistant"));
    // Each toolbar button shares its action, so enabling or disabling a command affects the menu
    // item and the button alike.
    for (const auto &[command, icon] : tools) {
        action(command)->setIcon(style()->standardIcon(icon));
        m_toolBar->addAction(action(command));
    }
}

// A bar is one text line plus 10 pixels high; callers may set another height afterwards, as the
// table bar does.
ColorGradientView *XRDocumentWindow::createBar(QWidget *parent)
{
    auto *bar = new ColorGradientView(parent);
    bar->setFixedHeight(fontMetrics().height() + 10);
    return bar;
}

QWidget *XRDocumentWindow::createLeftPane()
{
    auto *navigationHolder = new QWidget;
    m_navigationContainer = paneContainer(navigationHolder);

    auto *languagesHolder = new QWidget;
    QVBoxLayout *languagesLayout = paneContainer(languagesHolder);
    ColorGradientView *languagesGradientView = createBar(languagesHolder);
    languagesGradientView->setBottomLineColor(separatorLineColor);
    auto *languagesTitle = new QLabel(tr("Languages"), languagesGradientView);
    auto *titleLayout = new QHBoxLayout(languagesGradientView);
    titleLayout->setContentsMargins(8, 0, 8, 0);
    titleLayout->addWidget(languagesTitle);
    languagesLayout->addWidget(languagesGradientView);
    // The holder widget is created inline; the returned layout is kept, and parentWidget gives
    // back the holder to add.
    m_languagesContainer = paneContainer(new QWidget);
    languagesLayout->addWidget(m_languagesContainer->parentWidget(), 1);

    m_leftSplitView = new QSplitter(Qt::Vertical);
    m_leftSplitView->addWidget(navigationHolder);
    m_leftSplitView->addWidget(languagesHolder);
    m_leftSplitView->setChildrenCollapsible(false);
    // Children cannot collapse, so each half keeps at least minLeftPaneHeight.
    navigationHolder->setMinimumHeight(minLeftPaneHeight);
    languagesHolder->setMinimumHeight(minLeftPaneHeight);
    // Extra height goes to the navigation half, and the languages half keeps its height.
    m_leftSplitView->setStretchFactor(0, 1);
    m_leftSplitView->setStretchFactor(1, 0);
    return m_leftSplitView;
}

QWidget *XRDocumentWindow::createTableArea()
{
    auto *area = new QWidget;
    QVBoxLayout *layout = paneContainer(area);

    ColorGradientView *tableColorGradientView = createBar(area);
    // Eight pixels taller than createBar's height, to fit the search field.
    tableColorGradientView->setFixedHeight(fontMetrics().height() + 18);
    m_tableBarLayout = new QHBoxLayout(tableColorGradientView);
    m_tableBarLayout->setContentsMargins(8, 3, 8, 3);
    // The leading stretch pushes the search field to the right; setTableFilterControl inserts its
    // control at index 0, before the stretch.
    m_tableBarLayout->addStretch(1);
    m_tableSearchField = new QLineEdit(tableColorGradientView);
    m_tableSearchField->setPlaceholderText(tr("Search"));
    m_tableSearchField->setClearButtonEnabled(true);
    m_tableSearchField->setMaximumWidth(260);
    m_tableBarLayout->addWidget(m_tableSearchField, 1);
    layout->addWidget(tableColorGradientView);

    m_fileContentTableViewContainer = paneContainer(new QWidget);
    layout->addWidget(m_fileContentTableViewContainer->parentWidget(), 1);
    area->setMinimumHeight(minTableHeight);
    return area;
}

QWidget *XRDocumentWindow::createLogArea()
{
    auto *area = new QWidget;
    QVBoxLayout *layout = paneContainer(area);

    ColorGradientView *logGradientView = createBar(area);
    logGradientView->setTopLineColor(separatorLineColor);
    logGradientView->setBottomLineColor(separatorLineColor);
    auto *barLayout = new QHBoxLayout(logGradientView);
    barLayout->setContentsMargins(8, 0, 8, 0);
    m_switchLogTab = new QTabBar(logGradientView);
    m_switchLogTab->setDrawBase(false);
    m_switchLogTab->setExpanding(false);
    m_switchLogTab->addTab(tr("Log"));
    m_switchLogTab->addTab(tr("Statistics"));
    barLayout->addWidget(m_switchLogTab);
    barLayout->addStretch(1);
    layout->addWidget(logGradientView);

    // Index 0 is the log and 1 is statistics, matching the tab order. The handler below casts the
    // tab index straight to LogTab, so the tabs must follow that enum's order. Empty widgets hold
    // both places until panes are set.
    m_loggingTabView = new QStackedWidget;
    m_loggingTabView->addWidget(new QWidget);
    m_loggingTabView->addWidget(new QWidget);
    layout->addWidget(m_loggingTabView, 1);
    connect(m_switchLogTab, &QTabBar::currentChanged, this, [this](int index) {
        m_loggingTabView->setCurrentIndex(index);
        emit logTabSwitched(static_cast<LogTab>(index));
    });
    area->setMinimumHeight(minLogHeight);
    return area;
}

// Deletes the current pane before adding the new one, so the container holds at most one widget
// and paneIn finds it; a null pane just empties the slot. The old pane is destroyed, so callers
// must not keep using it.
void XRDocumentWindow::replacePane(QVBoxLayout *container, QWidget *pane)
{
    delete paneIn(container);
    if (pane)
        container->addWidget(pane);
}

void XRDocumentWindow::setNavigationPane(QWidget *pane)
{
    replacePane(m_navigationContainer, pane);
}

void XRDocumentWindow::setLanguagesPane(QWidget *pane)
{
    replacePane(m_languagesContainer, pane);
}

void XRDocumentWindow::setTablePane(QWidget *pane)
{
    replacePane(m_fileContentTableViewContainer, pane);
}

void XRDocumentWindow::setLogPane(QWidget *pane)
{
    // The log and statistics slots are fixed indexes, so the old widget is deleted and the new one
    // is inserted at the same index. A null pane is replaced by an empty widget, which keeps index
    // 1 on statistics. The visible page is restored afterwards, because deleting a page can change
    // the stack's current index.
    const int tab = m_loggingTabView->currentIndex();
    delete m_loggingTabView->widget(0);
    m_loggingTabView->insertWidget(0, pane ? pane : new QWidget);
    m_loggingTabView->setCurrentIndex(tab);
}

void XRDocumentWindow::setStatisticsPane(QWidget *pane)
{
    // Same as setLogPane, but for index 1.
    const int tab = m_loggingTabView->currentIndex();
    delete m_loggingTabView->widget(1);
    m_loggingTabView->insertWidget(1, pane ? pane : new QWidget);
    m_loggingTabView->setCurrentIndex(tab);
}

void XRDocumentWindow::setTableFilterControl(QWidget *control)
{
    // Deleting a null pointer does nothing, so the first call only installs the control.
    delete m_tableFilterControl;
    m_tableFilterControl = control;
    // Index 0 puts the control left of the stretch and the search field.
    if (control)
        m_tableBarLayout->insertWidget(0, control);
}

void XRDocumentWindow::addStatusWidget(QWidget *widget)
{
    m_statusBarLayout->addWidget(widget);
}

QWidget *XRDocumentWindow::navigationPane() const
{
    return paneIn(m_navigationContainer);
}

QWidget *XRDocumentWindow::languagesPane() const
{
    return paneIn(m_languagesContainer);
}

QWidget *XRDocumentWindow::tablePane() const
{
    return paneIn(m_fileContentTableViewContainer);
}

QWidget *XRDocumentWindow::logPane() const
{
    return m_loggingTabView->widget(0);
}

QWidget *XRDocumentWindow::statisticsPane() const
{
    return m_loggingTabView->widget(1);
}

void XRDocumentWindow::bindUndoStack(UndoStack *stack)
{
    // Drops the previous stack's six connections before binding, so an action never drives two
    // stacks. A null stack leaves Undo and Redo disabled with their plain texts.
    for (QMetaObject::Connection &connection : m_undoConnections)
        disconnect(connection);
    QAction *undo = action(DocumentCommand::Undo);
    QAction *redo = action(DocumentCommand::Redo);
    undo->setEnabled(stack && stack->canUndo());
    redo->setEnabled(stack && stack->canRedo());
    // "Undo Rename Key": the step's name follows the command's.
    const auto showUndoText
        = [undo](const QString &name) { undo->setText(name.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(name)); };
    const auto showRedoText
        = [redo](const QString &name) { redo->setText(name.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(name)); };
    showUndoText(stack ? stack->undoText() : QString());
    showRedoText(stack ? stack->redoText() : QString());
    if (!stack)
        return;
    // The slots of m_undoConnections are fixed: 0 and 1 are the triggers, 2 and 3 the enabled
    // state, and 4 and 5 the texts.
    m_undoConnections[0] = connect(undo, &QAction::triggered, stack, &UndoStack::undo);
    m_undoConnections[1] = connect(redo, &QAction::triggered, stack, &UndoStack::redo);
    m_undoConnections[2] = connect(stack, &UndoStack::canUndoChanged, undo, &QAction::setEnabled);
    m_undoConnections[3] = connect(stack, &UndoStack::canRedoChanged, redo, &QAction::setEnabled);
    m_undoConnections[4] = connect(stack, &UndoStack::undoTextChanged, undo, showUndoText);
    m_undoConnections[5] = connect(stack, &UndoStack::redoTextChanged, redo, showRedoText);
}

XRDocumentWindow::LogTab XRDocumentWindow::logTab() const
{
    return static_cast<LogTab>(m_switchLogTab->currentIndex());
}

// Shows the log tab and gives the table 70% of the content height. Example: a total of 580 gives
// the table qRound(0.7 × 580) = 406 and the log 174.
void XRDocumentWindow::openLogArea()
{
    switchLogTab(LogTab::Log);
    const QList<int> sizes = m_contentSplitView->sizes();
    const int height = sizes.value(0) + sizes.value(1);
    const int tableHeight = qRound(0.7 * height);
    m_contentSplitView->setSizes({ tableHeight, height - tableHeight });
}

void XRDocumentWindow::switchLogTab(LogTab tab)
{
    m_switchLogTab->setCurrentIndex(static_cast<int>(tab));
}

int XRDocumentWindow::navigationWidth() const
{
    // The first splitter size, which is 0 while the pane is collapsed.
    return m_navigationSplitView->sizes().constFirst();
}

int XRDocumentWindow::maximumNavigationWidth() const
{
    // At least maxNavigationWidth, growing to a third of the window once that is larger. Example:
    // a 1200-pixel window gives 400 whenever maxNavigationWidth is below 400.
    return std::max(maxNavigationWidth, width() / 3);
}

void XRDocumentWindow::resizeEvent(QResizeEvent *event)
{
    // The cap is recomputed after the base handler, since it reads width().
    QMainWindow::resizeEvent(event);
    m_navigationSplitView->widget(0)->setMaximumWidth(maximumNavigationWidth());
}

void XRDocumentWindow::setNavigationWidth(int width)
{
    // Clamps the width into the allowed range and gives the rest of the current total to the
    // content. A clamped width of 0 is not remembered, so the width to restore stays intact.
    const int clamped = std::clamp(width, minNavigationWidth, maximumNavigationWidth());
    const QList<int> sizes = m_navigationSplitView->sizes();
    const int total = sizes.at(0) + sizes.at(1);
    m_navigationSplitView->setSizes({ clamped, total - clamped });
    if (clamped > 0)
        m_lastNavigationWidth = clamped;
}

int XRDocumentWindow::savedNavigationWidth(int fallback) const
{
    const QVariant saved = UserDefaults::standardUserDefaults().objectForKey(navigationWidthKey);
    // The lowest result is minNavigationWidth + 1, one above the lowest width setNavigationWidth
    // allows. A missing key returns fallback as given, without clamping.
    return saved.isValid() ? std::clamp(saved.toInt(), minNavigationWidth + 1, maximumNavigationWidth()) : fallback;
}

void XRDocumentWindow::collapseNavigation()
{
    // Remembers the open width before setting it to 0, so expandNavigation can restore it. A
    // second collapse keeps the earlier width, because the current one is 0.
    const int width = navigationWidth();
    if (width > 0)
        m_lastNavigationWidth = width;
    const QList<int> sizes = m_navigationSplitView->sizes();
    m_navigationSplitView->setSizes({ 0, sizes.at(0) + sizes.at(1) });
}

void XRDocumentWindow::expandNavigation()
{
    // Goes through setNavigationWidth, so a width remembered in a wider window is clamped to the
    // current cap.
    setNavigationWidth(m_lastNavigationWidth);
}

void XRDocumentWindow::toggleNavigation()
{
    if (isNavigationCollapsed())
        expandNavigation();
    else
        collapseNavigation();
}
