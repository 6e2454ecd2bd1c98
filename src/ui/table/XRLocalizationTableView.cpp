/*
 * A QTableView for tokens that keeps its own cursor cell (m_cursorRow, m_cursorColumn), draws it
 * as a blue frame, and hides the usual selection colours. performKeyPressFromKeyDown handles keys
 * first. Arrows, Tab and Return move the cursor; letters and digits open the editor through
 * m_tableDelegate with the typed character; Delete and Backspace ask the delegate to remove the
 * selection. Other keys go to QTableView, after which the cursor row follows the current index.
 * The delegate also supplies the selected token for the context menu, whose single action copies a
 * localization-macro call to the clipboard. paintEvent overlays the searching badge, the
 * empty-table text and the cursor frame.
 */
#include "ui/table/XRLocalizationTableView.h"

#include "model/File.h"
#include "model/Token.h"
#include "platform/UserDefaults.h"
#include "ui/table/XRLocalizationTableViewDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

namespace {
const QColor CursorFrameColor(65, 120, 210);

bool isStringsTable(const Token *token)
{
    // Only a file named exactly Localizable.strings counts; a token without a file never does.
    return token->file() && QFileInfo(token->file()->path()).fileName() == QStringLiteral("Localizable.strings");
}

// The macro the sources use, from the "localizationMacro" setting.
QString macroName(const Token *token)
{
    QString macro = UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("localizationMacro"));
    if (macro.isEmpty())
        macro = QStringLiteral("NSLocalizedString");
    // Other tables use the FromTable form, e.g. NSLocalizedStringFromTable with no setting.
    return isStringsTable(token) ? macro : macro + QStringLiteral("FromTable");
}

QString macroCall(const Token *token)
{
    // nil when the token has no comment, otherwise the comment as an @-string.
    const QString comment
        = token->comments().isEmpty() ? QStringLiteral("nil") : QStringLiteral("@\"%1\"").arg(token->comments());
    if (isStringsTable(token))
        return QStringLiteral("%1(@\"%2\", %3)").arg(macroName(token), token->name(), comment);
    // The table is the file name without its last suffix: a key in Errors.strings gives
    // NSLocalizedStringFromTable(@"key", @"Errors", nil).
    const QString table = token->file() ? QFileInfo(token->file()->path()).completeBaseName() : QString();
    return QStringLiteral("%1(@\"%2\", @\"%3\", %4)").arg(macroName(token), token->name(), table, comment);
}

// The column titles' header. Its size depends on the titles, the font and the style,
// yet the view asks for it whenever a row changes height (an edited row grows): it is
// measured again only after one of those changed.
class ColumnHeaderView : public QHeaderView
{
public:
    explicit ColumnHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // As a table's own header.
        setSectionsClickable(true);
        setHighlightSections(true);
        connect(this, &QHeaderView::sectionCountChanged, this, &ColumnHeaderView::measureAgain);
    }

    void setModel(QAbstractItemModel *model) override
    {
        // Drops this header's connections from the old model before the base class switches
        // models.
        if (this->model())
            disconnect(this->model(), nullptr, this, nullptr);
        QHeaderView::setModel(model);
        if (model) {
            connect(model, &QAbstractItemModel::headerDataChanged, this, &ColumnHeaderView::measureAgain);
            connect(model, &QAbstractItemModel::modelReset, this, &ColumnHeaderView::measureAgain);
        }
        measureAgain();
    }

    QSize sizeHint() const override
    {
        // Cached until measureAgain clears it; an invalid QSize means not yet measured.
        if (!m_sizeHint.isValid())
            m_sizeHint = QHeaderView::sizeHint();
        return m_sizeHint;
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            measureAgain();
        return QHeaderView::event(event);
    }

private:
    void measureAgain() { m_sizeHint = QSize(); }

    mutable QSize m_sizeHint;
};

// The first character the key typed, whole even beyond 16 bits.
char32_t firstCharacter(const QString &text)
{
    // toUcs4 joins a surrogate pair into one code point, so an emoji or other non-BMP character
    // compares as a whole.
    const QList<uint> characters = text.toUcs4();
    return characters.isEmpty() ? 0 : characters.first();
}
} // namespace

XRLocalizationTableView::XRLocalizationTableView(QWidget *parent) : QTableView(parent)
{
    setHorizontalHeader(new ColumnHeaderView(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // No built-in trigger opens an editor; editing starts only through m_tableDelegate.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Selected rows look like the others: the cursor frame is the only mark.
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, colours.color(QPalette::Base));
    colours.setColor(QPalette::HighlightedText, colours.color(QPalette::Text));
    setPalette(colours);
    // Rows of one line each; an edited row grows while its editor is open.
    verticalHeader()->hide();
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setTabKeyNavigation(true);
    // Needed for inputMethodEvent below to reach the view.
    setAttribute(Qt::WA_InputMethodEnabled);
}

void XRLocalizationTableView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    // Connected after the selection model's own reset, which clears the selection.
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, &XRLocalizationTableView::modelDidReset);
}

void XRLocalizationTableView::modelDidReset()
{
    const int rows = model()->rowCount();
    // After a reset with fewer rows, the cursor moves to the last row, or to -1 when there are
    // none.
    if (m_cursorRow >= rows)
        m_cursorRow = rows - 1;
    if (m_cursorRow >= 0)
        selectRow(m_cursorRow);
}

void XRLocalizationTableView::setCursorColumn(int column)
{
    if (column == m_cursorColumn)
        return;
    m_cursorColumn = column;
    emit cursorColumnChanged(column);
}

void XRLocalizationTableView::setCursorRow(int row)
{
    if (row == m_cursorRow)
        return;
    m_cursorRow = row;
    if (row >= 0) {
        // qMax keeps the index valid while the cursor column is negative.
        selectionModel()->setCurrentIndex(model()->index(row, qMax(m_cursorColumn, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(model()->index(row, 0));
    } else {
        selectionModel()->clearSelection();
    }
    viewport()->update();
}

int XRLocalizationTableView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    // Prefers the cursor row when it is selected; otherwise the last row selectedRows returns, or
    // -1.
    if (selectionModel()->isRowSelected(m_cursorRow))
        return m_cursorRow;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.last().row();
}

void XRLocalizationTableView::moveUp()
{
    if (m_cursorRow > 0)
        setCursorRow(m_cursorRow - 1);
    showCursor();
}

void XRLocalizationTableView::moveDown()
{
    if (m_cursorRow < model()->rowCount() - 1)
        setCursorRow(m_cursorRow + 1);
    showCursor();
}

void XRLocalizationTableView::moveLeft()
{
    // The cursor never moves left onto column 0; clicks on column 0 are ignored as well.
    if (m_cursorColumn >= 2)
        setCursorColumn(m_cursorColumn - 1);
    showCursor();
}

void XRLocalizationTableView::moveRight()
{
    if (m_cursorColumn < model()->columnCount() - 1)
        setCursorColumn(m_cursorColumn + 1);
    showCursor();
}

void XRLocalizationTableView::showCursor()
{
    if (m_cursorRow >= 0)
        scrollTo(model()->index(m_cursorRow, qMax(m_cursorColumn, 0)));
    else
        horizontalScrollBar()->setValue(columnViewportPosition(m_cursorColumn) + horizontalOffset());
    viewport()->update();
}

bool XRLocalizationTableView::performKeyPressFromKeyDown(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const char32_t character = firstCharacter(event->text());
    // Typing e.g. "a" opens the editor on the cursor cell with "a" as its text; with Control held,
    // the key goes on to the switch.
    if (character && QChar::isLetterOrNumber(character) && !(modifiers & Qt::ControlModifier)) {
        if (!m_tableDelegate)
            return false;
        m_tableDelegate->editTableRow(m_cursorRow, m_cursorColumn, QString::fromUcs4(&character, 1));
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        moveUp();
        return true;
    case Qt::Key_Down:
        moveDown();
        return true;
    case Qt::Key_Left:
        moveLeft();
        return true;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        moveRight();
        return true;
    case Qt::Key_Backtab:
        moveLeft();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!m_tableDelegate)
            return false;
        // Beeps when no row is selected or the file's structure cannot be edited.
        if (selectedRow() >= 0 && m_tableDelegate->isFileStructureEditable())
            m_tableDelegate->deleteSelectionFromTableView(this);
        else
            QApplication::beep();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Alt-Return opens the editor on the current text, Shift-Return moves up and plain Return
        // moves down.
        if (modifiers & Qt::AltModifier) {
            if (m_tableDelegate)
                m_tableDelegate->editTableRow(m_cursorRow, m_cursorColumn);
        } else if (modifiers & Qt::ShiftModifier) {
            moveUp();
        } else {
            moveDown();
        }
        return true;
    default:
        return false;
    }
}

void XRLocalizationTableView::keyPressEvent(QKeyEvent *event)
{
    if (performKeyPressFromKeyDown(event))
        return;
    QTableView::keyPressEvent(event);
    // Page and Home/End keys move the current row: the cursor follows.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() != m_cursorRow) {
        m_cursorRow = current.row();
        viewport()->update();
    }
}

void XRLocalizationTableView::inputMethodEvent(QInputMethodEvent *event)
{
    // Text composed by an input method opens the editor empty; the editor then takes
    // this event and every later one of the composition.
    if (!m_tableDelegate || (event->commitString().isEmpty() && event->preeditString().isEmpty())) {
        QTableView::inputMethodEvent(event);
        return;
    }
    // If editTableRow moved the focus to an editor, the event is forwarded there; it is accepted
    // either way.
    m_tableDelegate->editTableRow(m_cursorRow, m_cursorColumn, QString(""));
    QWidget *editor = QApplication::focusWidget();
    if (editor && editor != this)
        QApplication::sendEvent(editor, event);
    event->accept();
}

void XRLocalizationTableView::mousePressEvent(QMouseEvent *event)
{
    // The cursor moves before QTableView handles the click.
    setSelectionForEvent(event->position().toPoint());
    QTableView::mousePressEvent(event);
}

void XRLocalizationTableView::setSelectionForEvent(const QPoint &position)
{
    const int row = rowAt(position.y());
    const int column = columnAt(position.x());
    // Clicks outside the rows or on column 0 leave the cursor where it is.
    if (row < 0 || column < 1)
        return;
    setCursorColumn(column);
    setCursorRow(row);
    viewport()->update();
}

std::unique_ptr<QMenu> XRLocalizationTableView::menuForEvent(const QPoint &position)
{
    setSelectionForEvent(position);
    setFocus(Qt::OtherFocusReason);
    const int row = rowAt(position.y());
    // A right-click on an unselected row selects it, so the action works on that row's token.
    if (row >= 0 && !selectionModel()->isRowSelected(row))
        selectRow(row);
    const Token *token = m_tableDelegate ? m_tableDelegate->selectedToken() : nullptr;
    if (!selectionModel()->hasSelection() || !token)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    // E.g. "Copy NSLocalizedStringFromTable() to clipboard" for a token outside
    // Localizable.strings.
    QAction *copy = menu->addAction(tr("Copy %1 to clipboard").arg(macroName(token) + QStringLiteral("()")));
    connect(copy, &QAction::triggered, this, &XRLocalizationTableView::pasteMacroToClipboard);
    return menu;
}

void XRLocalizationTableView::pasteMacroToClipboard()
{
    if (const Token *token = m_tableDelegate ? m_tableDelegate->selectedToken() : nullptr)
        QApplication::clipboard()->setText(macroCall(token));
}

void XRLocalizationTableView::contextMenuEvent(QContextMenuEvent *event)
{
    // No menu means nothing is shown; the unique_ptr deletes the menu after exec returns.
    if (const std::unique_ptr<QMenu> menu = menuForEvent(viewport()->mapFromGlobal(event->globalPos())))
        menu->exec(event->globalPos());
}

void XRLocalizationTableView::setSearchRunning(bool running)
{
    if (m_searchRunning == running)
        return;
    m_searchRunning = running;
    viewport()->update();
}

void XRLocalizationTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Drawn after the base paint, so the badge lies over the cells.
    if (m_searchRunning)
        paintSearchRunning();
    if (!m_emptyText.isEmpty() && model() && model()->rowCount() == 0) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
    }
    // The cursor frame shows only while the table has the keyboard focus.
    if (!hasFocus() || !model())
        return;
    const QRect cell = visualRect(model()->index(m_cursorRow, m_cursorColumn));
    if (!cell.isValid())
        return;
    QPainter painter(viewport());
    painter.setPen(CursorFrameColor);
    // One pixel outside the cell on every side.
    painter.drawRect(cell.adjusted(-1, -1, 0, 0));
}

void XRLocalizationTableView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    viewport()->update();
}

void XRLocalizationTableView::paintSearchRunning()
{
    QPainter painter(viewport());
    const QString text = tr("Searching…");
    // boundingRect is relative to the baseline, so its top is negative. Translating by 8 − top
    // puts the box 8 px from the top, and by width − right − 12 puts its right edge 12 px from the
    // viewport's right edge.
    const QRect box = painter.fontMetrics().boundingRect(text).adjusted(-8, -3, 8, 3);
    const QRect placed = box.translated(viewport()->width() - box.right() - 12, 8 - box.top());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Tooltip colours set the badge apart from the cells beneath it.
    painter.setBrush(palette().toolTipBase());
    painter.drawRoundedRect(placed, 4, 4);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawText(placed, Qt::AlignCenter, text);
}
