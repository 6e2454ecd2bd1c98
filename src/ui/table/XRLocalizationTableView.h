#pragma once

#include <QTableView>

#include <memory>

class QMenu;
class XRLocalizationTableViewDelegate;

// The token table: a grid with a cell cursor that the keyboard moves and that is framed
// in colour; typing on the cursor cell asks the delegate to open an edit, and the context
// menu copies the row's localization macro call.
class XRLocalizationTableView : public QTableView
{
    Q_OBJECT

public:
    explicit XRLocalizationTableView(QWidget *parent = nullptr);

    XRLocalizationTableViewDelegate *tableDelegate() const { return m_tableDelegate; }
    void setTableDelegate(XRLocalizationTableViewDelegate *delegate) { m_tableDelegate = delegate; }

    int cursorRow() const { return m_cursorRow; }
    // Selects exactly that row and scrolls to it; the same row again does nothing.
    void setCursorRow(int row);
    int cursorColumn() const { return m_cursorColumn; }
    void setCursorColumn(int column);
    // The last selected row, or -1.
    int selectedRow() const;

    // The cursor moves without wrapping; column 0 is never reached.
    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();

    // Whether the key was consumed; unconsumed keys go to the table's own handling.
    bool performKeyPressFromKeyDown(QKeyEvent *event);
    // The cursor moves to the cell under the point unless that is in column 0.
    void setSelectionForEvent(const QPoint &position);
    // The copy-macro menu for a right click at the point (nullptr: no menu).
    std::unique_ptr<QMenu> menuForEvent(const QPoint &position);
    void pasteMacroToClipboard();

    void setModel(QAbstractItemModel *model) override;

    // While a search goes on, the table says so in its top right corner.
    bool isSearchRunning() const { return m_searchRunning; }
    // Said in the middle of the table while it has no rows; empty says nothing.
    void setEmptyText(const QString &text);
    const QString &emptyText() const { return m_emptyText; }
    void setSearchRunning(bool running);

signals:
    // The cursor moved to another column (the commands that edit a cell follow it).
    void cursorColumnChanged(int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // After a reload: the cursor row pulled back into the rows, and selected again.
    void modelDidReset();
    void showCursor();
    void paintSearchRunning();

    XRLocalizationTableViewDelegate *m_tableDelegate = nullptr;
    int m_cursorRow = 0;
    int m_cursorColumn = 1;
    bool m_searchRunning = false;
    QString m_emptyText;
};
