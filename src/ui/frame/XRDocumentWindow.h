#pragma once

#include "ui/frame/DocumentCommand.h"

#include <QHash>
#include <QMainWindow>

class ApplicationActions;
class ColorGradientView;
class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QVBoxLayout;
class UndoStack;

// The frame of a document window: the navigation pane beside the table area (search
// field and filter above the token table) over the log area (log and statistics
// tabs), the languages list under the navigation, a status bar, the menus and the
// toolbar. Other classes fill the panes and connect the commands; the frame itself
// only runs the split views, the log tabs, Find, Undo/Redo and Close.
class XRDocumentWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int minNavigationWidth = 0;
    // The navigation pane's widest, unless a third of the window is wider.
    static constexpr int maxNavigationWidth = 300;
    static constexpr int defaultNavigationWidth = 200;
    // The navigation tree and the languages list each keep at least this height.
    static constexpr int minLeftPaneHeight = 200;
    // The table keeps at least this height above the log, the log at least this below.
    static constexpr int minTableHeight = 100;
    static constexpr int minLogHeight = 48;

    enum class LogTab { Log = 0, Statistics = 1 };

    // Without application actions the menus hold the document's commands only.
    explicit XRDocumentWindow(ApplicationActions *applicationActions = nullptr, QWidget *parent = nullptr);

    // The panes; the frame takes ownership and replaces what was there.
    void setNavigationPane(QWidget *pane);
    void setLanguagesPane(QWidget *pane);
    void setTablePane(QWidget *pane);
    void setLogPane(QWidget *pane);
    void setStatisticsPane(QWidget *pane);
    // A widget at the right of the status bar (the log's counters).
    void addStatusWidget(QWidget *widget);

    QWidget *navigationPane() const;
    QWidget *languagesPane() const;
    QWidget *tablePane() const;
    QWidget *logPane() const;
    QWidget *statisticsPane() const;

    // The filter control beside the search field over the table.
    void setTableFilterControl(QWidget *control);
    QWidget *tableFilterControl() const { return m_tableFilterControl; }
    QLineEdit *tableSearchField() const { return m_tableSearchField; }
    QLabel *leftStatusTextField() const { return m_leftStatusTextField; }
    // The summary's image, left of its text; hidden while it shows none.
    QLabel *leftStatusImageView() const { return m_leftStatusImageView; }
    QToolBar *toolBar() const { return m_toolBar; }

    // Every command has an action from the start; the ones the frame does not run stay
    // disabled until their controller connects and enables them.
    QAction *action(DocumentCommand command) const { return m_actions.value(command); }
    // Undo and Redo follow the stack (nullptr disables them).
    void bindUndoStack(UndoStack *stack);

    LogTab logTab() const;
    void switchLogTab(LogTab tab);
    // Shows the log tab with the table keeping 70 % of the height above it.
    void openLogArea();

    // The navigation pane: its width now, moved to a width within its limits,
    // collapsed, expanded to its width before the last collapse, or toggled.
    int navigationWidth() const;
    void setNavigationWidth(int width);
    void collapseNavigation();
    void expandNavigation();
    void toggleNavigation();
    bool isNavigationCollapsed() const { return navigationWidth() == 0; }
    // maxNavigationWidth, or a third of a window wide enough that long names fit.
    int maximumNavigationWidth() const;
    // The width the user last dragged a navigation pane to, in any window and session;
    // the fallback until then.
    int savedNavigationWidth(int fallback) const;

signals:
    void logTabSwitched(XRDocumentWindow::LogTab tab);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createActions();
    void assignShortcuts();
    void connectFrameCommands();
    void addAction(DocumentCommand command, const QString &text);
    void createMenus(ApplicationActions *applicationActions);
    void createToolBar();
    QWidget *createTableArea();
    QWidget *createLogArea();
    QWidget *createLeftPane();
    ColorGradientView *createBar(QWidget *parent);
    void replacePane(QVBoxLayout *container, QWidget *pane);

    QHash<DocumentCommand, QAction *> m_actions;
    QSplitter *m_navigationSplitView = nullptr;
    QSplitter *m_leftSplitView = nullptr;
    QSplitter *m_contentSplitView = nullptr;
    QVBoxLayout *m_navigationContainer = nullptr;
    QVBoxLayout *m_languagesContainer = nullptr;
    QVBoxLayout *m_fileContentTableViewContainer = nullptr;
    QStackedWidget *m_loggingTabView = nullptr;
    QTabBar *m_switchLogTab = nullptr;
    QLineEdit *m_tableSearchField = nullptr;
    QWidget *m_tableFilterControl = nullptr;
    QHBoxLayout *m_tableBarLayout = nullptr;
    QHBoxLayout *m_statusBarLayout = nullptr;
    QLabel *m_leftStatusTextField = nullptr;
    QLabel *m_leftStatusImageView = nullptr;
    ColorGradientView *m_windowBottomGradientView = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMetaObject::Connection m_undoConnections[6];
    int m_lastNavigationWidth = defaultNavigationWidth;
};
