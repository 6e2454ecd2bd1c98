/*
 * Runs the concrete token table. A FilteredTokenArrayController holds the rows (a file's tokens or
 * the last scan's) and sorts, filters and searches them; the data source shows what it arranges.
 * Edits use one floating LPExpandingTextField laid over a cell: openEditor shows it,
 * controlTextDidEndEditing writes its text through the document's edits and hides it, and a cancel
 * or any rearrangement drops it uncommitted. m_isEditing, m_didCancel and the remembered cell are
 * the state these steps share, and the edited row grows to fit its wrapped text until the edit
 * ends. Store changes that add or delete keys of the shown file reload the rows.
 */
#include "ui/table/XRTokenLocalizationTableViewController.h"

#include "model/File.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/table/FilteredTokenArrayController.h"
#include "ui/table/TokenTableItemDelegate.h"
#include "ui/table/XRLocalizationTableView.h"
#include "ui/table/XRTokenLocalizationTableViewDataSource.h"
#include "ui/widgets/SegmentedControl.h"

#include "app/DerevireduvuZurevaDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>

namespace {
// Padding of a cell's text inside its frame, as the item delegate draws it.
constexpr int CellTextPadding = 6;

// True when any object is a Token of the file; objects of other types fail the dynamic_cast and
// are skipped.
bool listsTokenOfFile(const QList<ManagedObject *> &objects, const File *file)
{
    return std::any_of(objects.cbegin(), objects.cend(), [file](ManagedObject *object) {
        const auto *token = dynamic_cast<const Token *>(object);
        return token && token->file() == file;
    });
}
} // namespace

XRTokenLocalizationTableViewController::XRTokenLocalizationTableViewController(DerevireduvuZurevaDocument *document,
    XRLocalizationTableView *tableView, QLineEdit *searchField, SegmentedControl *filterSegmentedControl,
    QObject *parent)
    : XRTokenLocalizationController(document, parent),
      m_tokenArrayController(new FilteredTokenArrayController(this)),
      m_filterSegmentedControl(filterSegmentedControl)
{
    m_tokenArrayController->setManagedObjectContext(document->managedObjectContext());
    // The sort comes from the preference now and again whenever it changes; a change also needs
    // rearrangeObjects so the shown rows take the new order.
    applyTokenSortOrder();
    NotificationCenter::defaultCenter().addObserver(
        this, XRTokenSortOrderChangedNotification, nullptr, [this](const Notification &) {
            applyTokenSortOrder();
            m_tokenArrayController->rearrangeObjects();
        });
    // The data source is parented to the table view, which owns and deletes it.
    setLocalizationTableView(tableView, new XRTokenLocalizationTableViewDataSource(m_tokenArrayController, tableView));
    setSearchTextField(searchField);
    tableView->setItemDelegate(new TokenTableItemDelegate(tableView));
    connect(tableView, &XRLocalizationTableView::doubleClicked, this,
        &XRTokenLocalizationTableViewController::tableViewDoubleAction);
    connect(tableView->horizontalHeader(), &QHeaderView::sectionResized, this,
        &XRTokenLocalizationTableViewController::tableViewColumnDidResize);
    // Horizontal scrolling changes which columns heightOfRow measures, so the expanded row is
    // measured again.
    connect(tableView->horizontalScrollBar(), &QScrollBar::valueChanged, this,
        &XRTokenLocalizationTableViewController::invalidateRowHeights);
    // Any rearrangement drops a running edit (see arrangedObjectsChanged).
    connect(m_tokenArrayController, &FilteredTokenArrayController::arrangementChanged, this,
        &XRTokenLocalizationTableViewController::arrangedObjectsChanged);
    // The view's corner indicator follows the array controller's search state.
    connect(m_tokenArrayController, &FilteredTokenArrayController::searchRunningChanged, tableView,
        &XRLocalizationTableView::setSearchRunning);
    connect(document->managedObjectContext(), &ManagedObjectContext::objectsDidChange, this,
        &XRTokenLocalizationTableViewController::contextObjectsDidChange);
    if (searchField) {
        connect(searchField, &QLineEdit::textEdited, this, &XRTokenLocalizationTableViewController::searchFieldChanged);
    }
    if (filterSegmentedControl) {
        connect(filterSegmentedControl, &SegmentedControl::segmentClicked, this,
            &XRTokenLocalizationTableViewController::filterLocalizationTable);
    }
    // Called last, once the view has its data source and every connection is made, so the base
    // class can build the columns right away.
    awakeFromNib();
}

XRTokenLocalizationTableViewController *XRTokenLocalizationTableViewController::createInWindow(
    XRDocumentWindow *window, DerevireduvuZurevaDocument *document)
{
    auto *tableView = new XRLocalizationTableView;
    // The segment order matches the TokenFilter values: filterLocalizationTable casts the selected
    // index straight to TokenFilter.
    auto *filter = new SegmentedControl({ tr("All"), tr("Warnings"), tr("Missing") });
    window->setTablePane(tableView);
    window->setTableFilterControl(filter);
    // The controller is parented to the window, which thus owns it.
    return new XRTokenLocalizationTableViewController(document, tableView, window->tableSearchField(), filter, window);
}

ManagedObjectContext *XRTokenLocalizationTableViewController::context() const
{
    return m_tokenArrayController->managedObjectContext();
}

void XRTokenLocalizationTableViewController::applyTokenSortOrder()
{
    // The integer preference "tokenSortOrder" becomes sort descriptors through
    // Token::sortIndexWithType.
    m_tokenArrayController->setSortDescriptors(
        Token::sortIndexWithType(UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("tokenSortOrder"))));
}

void XRTokenLocalizationTableViewController::setCurrentFile(File *file)
{
    // Rows are set before the base call rebuilds the language columns; a null file leaves no rows.
    m_tokenArrayController->setContent(file ? file->tokens() : QList<Token *>());
    XRTokenLocalizationController::setCurrentFile(file);
    // An empty file would show a blank table, as if nothing had been read.
    localizationTableView()->setEmptyText(
        file && file->tokens().isEmpty() ? tr("%1 holds no keys.").arg(QFileInfo(file->path()).fileName()) : QString());
}

void XRTokenLocalizationTableViewController::showLastScan(
    const QList<Token *> &tokens, const QList<Language *> &languages)
{
    m_tokenArrayController->setContent(tokens);
    XRTokenLocalizationController::showLastScan(tokens, languages);
}

void XRTokenLocalizationTableViewController::contextObjectsDidChange(const ObjectsChange &change)
{
    // Keys added to or removed from the shown file change the rows; the scan's keys only
    // go when they are deleted.
    File *file = currentFile();
    // Only insertions and deletions of the shown file's tokens reload; changes to existing tokens
    // leave the content alone.
    if (file && (listsTokenOfFile(change.inserted, file) || listsTokenOfFile(change.deleted, file))) {
        m_tokenArrayController->setContent(file->tokens());
    } else if (isLastScanSelected() && !change.deleted.isEmpty()) {
        // A set makes each membership test in the filter below cheap.
        const QSet<ManagedObject *> deleted(change.deleted.cbegin(), change.deleted.cend());
        QList<Token *> tokens = m_tokenArrayController->content();
        // The content is set again only when a shown token really went, so unrelated deletions
        // leave the rows untouched.
        if (tokens.removeIf([&deleted](Token *token) { return deleted.contains(token); }) > 0)
            m_tokenArrayController->setContent(tokens);
    }
}

QList<Token *> XRTokenLocalizationTableViewController::selectedTokens() const
{
    QList<Token *> tokens;
    QModelIndexList rows = localizationTableView()->selectionModel()->selectedRows();
    // selectedRows comes in selection order; QModelIndex compares rows first, so sorting yields
    // row order and the first token is the topmost.
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex &row : std::as_const(rows)) {
        // Rows without a token are skipped.
        if (Token *token = dataSource()->tokenAtRow(row.row()))
            tokens.append(token);
    }
    return tokens;
}

Token *XRTokenLocalizationTableViewController::selectedToken() const
{
    const QList<Token *> tokens = selectedTokens();
    // The topmost selected token, or nullptr with no selection.
    return tokens.isEmpty() ? nullptr : tokens.first();
}

void XRTokenLocalizationTableViewController::selectToken(Token *token)
{
    const int row = int(m_tokenArrayController->indexOfArrangedObject(token));
    // A token not among the arranged rows, filtered out or of another file, changes nothing.
    if (row < 0)
        return;
    // The cursor goes to the name column, then the row is selected and scrolled into view.
    localizationTableView()->setCursorColumn(XRTokenLocalizationTableViewDataSource::NameColumn);
    localizationTableView()->setCursorRow(row);
    localizationTableView()->selectRow(row);
    localizationTableView()->scrollTo(dataSource()->index(row, 0));
}

void XRTokenLocalizationTableViewController::editToken(Token *token)
{
    // The same guard as selectToken, so cursorRow below is the token's own row.
    if (m_tokenArrayController->indexOfArrangedObject(token) < 0)
        return;
    selectToken(token);
    editTableRow(localizationTableView()->cursorRow(), XRTokenLocalizationTableViewDataSource::NameColumn);
}

void XRTokenLocalizationTableViewController::addToken()
{
    File *file = currentFile();
    // Keys are added only while a file is shown, never to the last scan.
    if (!file)
        return;
    if (searchTextField())
        searchTextField()->clear();
    // The search is emptied and the filter reset to All, so the new key, whatever the search held,
    // is among the rows when editToken looks for it.
    m_tokenArrayController->setSearchTerm(QString());
    Token *token = document()->edits().addToken(file, tr("New token"));
    if (m_filterSegmentedControl)
        m_filterSegmentedControl->setSelectedSegment(int(FilteredTokenArrayController::TokenFilter::All));
    // This also commits any running edit and applies the All filter.
    filterLocalizationTable();
    editToken(token);
}

void XRTokenLocalizationTableViewController::removeSelectedTokens()
{
    // Keys of the last scan are never removed from the table.
    if (isLastScanSelected())
        return;
    // Only the cursor row's token is deleted, not every selected row.
    Token *token = dataSource()->tokenAtRow(localizationTableView()->cursorRow());
    if (!token)
        return;
    // Saving the context here would mark the document unchanged while the file on disk
    // still has the key.
    document()->edits().deleteTokens({ token });
}

void XRTokenLocalizationTableViewController::copySelection()
{
    const QString value = valueForRow(localizationTableView()->cursorRow(), localizationTableView()->cursorColumn());
    QClipboard *clipboard = QApplication::clipboard();
    // Cleared first, so copying an empty cell leaves the clipboard empty instead of holding the
    // previous text.
    clipboard->clear();
    if (!value.isEmpty())
        clipboard->setText(value);
}

void XRTokenLocalizationTableViewController::pasteTextToSelectedCell()
{
    // Without text on the clipboard there is nothing to paste: the cell keeps its text.
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    if (!clipboard || !clipboard->hasText())
        return;
    // Written through setValue, so pasting on a name cell renames the token.
    setValue(clipboard->text(), localizationTableView()->cursorRow(), localizationTableView()->cursorColumn());
}

void XRTokenLocalizationTableViewController::filterLocalizationTable()
{
    // Without a control, segment 0 (All) applies; an index below 0 or past Missing changes
    // nothing.
    const int segment = m_filterSegmentedControl ? m_filterSegmentedControl->selectedSegment() : 0;
    if (segment < 0 || segment > int(FilteredTokenArrayController::TokenFilter::Missing))
        return;
    // The running edit is committed before the rows change (which would drop it), and the
    // search term goes before the filter rearranges, so that the rows show it gone.
    controlTextDidEndEditing();
    if (searchTextField())
        searchTextField()->clear();
    m_tokenArrayController->setSearchTerm(QString());
    m_tokenArrayController->setFilterPredicate(FilteredTokenArrayController::TokenFilter(segment));
}

void XRTokenLocalizationTableViewController::searchFieldChanged()
{
    // The field's whole text becomes the term; no field gives an empty term.
    m_tokenArrayController->setSearchTerm(searchTextField() ? searchTextField()->text() : QString());
    // A search that goes on rearranges the rows itself as it finds.
    if (!m_tokenArrayController->isSearching())
        m_tokenArrayController->rearrangeObjects();
}

void XRTokenLocalizationTableViewController::jumpToNextWarning()
{
    const QList<Token *> &rows = m_tokenArrayController->arrangedObjects();
    // Looks downward from the row after the last selected one; with no selection selectedRow is -1
    // and the search starts at row 0. Without a later warning the cursor stays put.
    for (qsizetype row = localizationTableView()->selectedRow() + 1; row < rows.size(); ++row) {
        // A token with a non-empty warning image counts as having a warning.
        if (!rows[row]->warningImage().isEmpty()) {
            localizationTableView()->setCursorRow(int(row));
            return;
        }
    }
}

void XRTokenLocalizationTableViewController::jumpToPreviousWarning()
{
    const QList<Token *> &rows = m_tokenArrayController->arrangedObjects();
    const int selected = localizationTableView()->selectedRow();
    // Looks upward; with no selection it starts at the last row. Example: selected row 4 checks
    // rows 3, 2, 1 and 0 in turn.
    for (qsizetype row = selected < 0 ? rows.size() - 1 : selected - 1; row >= 0; --row) {
        if (!rows[row]->warningImage().isEmpty()) {
            localizationTableView()->setCursorRow(int(row));
            return;
        }
    }
}

QString XRTokenLocalizationTableViewController::valueForRow(int row, int column) const
{
    const Token *token = dataSource()->tokenAtRow(row);
    // A row without a token gives an empty string.
    if (!token)
        return {};
    if (column == XRTokenLocalizationTableViewDataSource::NameColumn)
        return token->name();
    if (column == XRTokenLocalizationTableViewDataSource::CommentsColumn)
        return token->comments();
    // Every other column, a language or the warning, is read from the data source.
    return dataSource()->objectValue(row, column);
}

void XRTokenLocalizationTableViewController::setValue(const QString &value, int row, int column)
{
    // The edited row's token only: writing every selected token would give them all one key.
    Token *token = dataSource()->tokenAtRow(row);
    if (!token)
        return;
    // Name, comment and language cells each become one document edit; a column that is none of
    // these, such as the warning column, writes nothing.
    DocumentEdits &edits = document()->edits();
    if (column == XRTokenLocalizationTableViewDataSource::NameColumn)
        edits.renameToken(token, value);
    else if (column == XRTokenLocalizationTableViewDataSource::CommentsColumn)
        edits.setComment(token, value);
    else if (Language *language = dataSource()->languageOfColumn(column))
        edits.setText(token, language, value);
}

void XRTokenLocalizationTableViewController::editTableRow(int row, int column, const QString &replacementString)
{
    // The text's address tells openEditor to show this text instead of the cell's value.
    openEditor(row, column, &replacementString);
}

void XRTokenLocalizationTableViewController::editTableRow(int row, int column)
{
    // nullptr means the cell's current value is shown.
    openEditor(row, column, nullptr);
}

void XRTokenLocalizationTableViewController::openEditor(int row, int column, const QString *replacementString)
{
    XRLocalizationTableView *table = localizationTableView();
    const QModelIndex cell = dataSource()->index(row, column);
    // Nothing opens while an edit is open, or for a cell that is invalid, not editable or in a
    // hidden column.
    if (m_isEditing || !cell.isValid() || !(cell.flags() & Qt::ItemIsEditable) || table->isColumnHidden(column))
        return;
    // The one field is made on the first edit and reused afterwards.
    if (!m_editorTextField)
        m_editorTextField = makeEditorTextField();
    // The cell is remembered because the cursor may move during the edit; the commit and the
    // layout use these values.
    m_lastKnownRow = row;
    m_lastKnownColumn = column;
    table->setCursorRow(row);
    m_editorTextField->show();
    const QString text = replacementString ? *replacementString : valueForRow(row, column);
    m_editorTextField->setStringValue(text);
    m_editorTextField->setFocus(Qt::OtherFocusReason);
    // Set before invalidateRowHeights, which grows the edited row only while editing; the scroll
    // comes before repositionEditor so the field lands on the cell's visible rect.
    m_isEditing = true;
    table->setCursorColumn(column);
    invalidateRowHeights();
    table->scrollTo(cell);
    repositionEditor();
}

LPExpandingTextField *XRTokenLocalizationTableViewController::makeEditorTextField()
{
    // A child of the viewport, so its geometry is in the same coordinates as visualRect.
    auto *field = new LPExpandingTextField(localizationTableView()->viewport());
    field->setFont(localizationTableView()->font());
    field->hide();
    // The field's end of editing commits; its commands (cancel, newline, tab, backtab) go to
    // doCommandBySelector.
    connect(field, &LPExpandingTextField::editingEnded, this,
        &XRTokenLocalizationTableViewController::controlTextDidEndEditing);
    connect(field, &LPExpandingTextField::commandIssued, this,
        &XRTokenLocalizationTableViewController::doCommandBySelector);
    return field;
}

void XRTokenLocalizationTableViewController::delayedEditWithValue(const QPoint &cell)
{
    // Deferred to the next event loop pass so the field's own end of editing, which commits and
    // closes the current edit, runs first; until then m_isEditing would make editTableRow return.
    // The point holds the column in x and the row in y.
    QTimer::singleShot(0, this, [this, cell] { editTableRow(cell.y(), cell.x()); });
}

void XRTokenLocalizationTableViewController::removeEditorTextFieldFromView()
{
    // Not editing any more before the field loses the focus, whose end of editing then
    // finds nothing to commit.
    m_isEditing = false;
    // Cleared so the next edit starts uncanceled.
    m_didCancel = false;
    // Focus goes back to the table, so keys move the cursor again.
    localizationTableView()->setFocus(Qt::OtherFocusReason);
    m_editorTextField->hide();
}

void XRTokenLocalizationTableViewController::repositionEditor()
{
    XRLocalizationTableView *table = localizationTableView();
    // A little larger than the cell: 2 points beside it, 3 above and below.
    const QRect frame
        = table->visualRect(dataSource()->index(m_lastKnownRow, m_lastKnownColumn)).adjusted(-2, -3, 2, 3);
    // Example: a cell rect of 100×20 at (10, 40) gives a field of 104×26 at (8, 37).
    m_editorTextField->setGeometry(frame);
    m_editorTextField->setMinHeight(frame.height());
    m_editorTextField->setMinWidth(frame.width());
    m_editorTextField->setMaxWidth(frame.width());
    // Width is pinned to the cell; height may grow down to the viewport's bottom but never below
    // the cell. Example: viewport 300 high, field top 250, height 26: the maximum is qMax(26, 50)
    // = 50.
    m_editorTextField->setMaximumHeight(qMax(frame.height(), table->viewport()->height() - frame.top()));
    m_editorTextField->forceAutosize();
}

void XRTokenLocalizationTableViewController::invalidateRowHeights()
{
    QHeaderView *rows = localizationTableView()->verticalHeader();
    // The row expanded before goes back to the default height, if it still exists after the rows
    // changed.
    if (m_expandedRow >= 0 && m_expandedRow < rows->count())
        rows->resizeSection(m_expandedRow, rows->defaultSectionSize());
    m_expandedRow = -1;
    // Only while editing does the edited row grow to fit its text; otherwise no row stays
    // expanded.
    if (m_isEditing && m_lastKnownRow >= 0) {
        m_expandedRow = m_lastKnownRow;
        rows->resizeSection(m_expandedRow, heightOfRow(m_expandedRow));
    }
}

int XRTokenLocalizationTableViewController::heightOfRow(int row) const
{
    const XRLocalizationTableView *table = localizationTableView();
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    int height = rowHeight;
    const QFontMetrics metrics(table->font());
    // Cells scrolled out of sight do not shape the row; a scroll measures it again.
    const int lastShown = table->columnAt(table->viewport()->width() - 1);
    // Only columns in view are measured, from the name column on: columnAt(0) is the leftmost
    // shown column and columnAt at the last pixel the rightmost; -1 there, when the columns end
    // before the edge, means up to the last column.
    const int last = lastShown < 0 ? dataSource()->columnCount() - 1 : lastShown;
    for (int column = qMax(int(XRTokenLocalizationTableViewDataSource::NameColumn), table->columnAt(0)); column <= last;
         ++column) {
        if (table->isColumnHidden(column))
            continue;
        const QString text = valueForRow(row, column);
        // The box is the column width less padding, at least 1, with unbounded height. Example: a
        // 106-wide column gives a 100-wide box, and text wrapping to three 15-pixel lines needs 45
        // + 6 = 51.
        const QRect bounds(0, 0, qMax(1, table->columnWidth(column) - CellTextPadding), QWIDGETSIZE_MAX);
        height = qMax(height, metrics.boundingRect(bounds, Qt::TextWordWrap, text).height() + CellTextPadding);
    }
    return height;
}

void XRTokenLocalizationTableViewController::tableViewColumnDidResize()
{
    // A column resize moves and resizes the open field with its cell.
    if (m_isEditing)
        repositionEditor();
    invalidateRowHeights();
}

void XRTokenLocalizationTableViewController::tableViewDoubleAction(const QModelIndex &index)
{
    // Double clicks on cells that are not editable do nothing.
    if (index.isValid() && (index.flags() & Qt::ItemIsEditable))
        editTableRow(index.row(), index.column());
}

void XRTokenLocalizationTableViewController::arrangedObjectsChanged()
{
    if (!m_isEditing)
        return;
    // The rows changed under the open edit, so the remembered row may now show another token: the
    // edit is dropped without committing.
    m_didCancel = true;
    removeEditorTextFieldFromView();
    invalidateRowHeights();
}

void XRTokenLocalizationTableViewController::doCommandBySelector(LPExpandingTextField::Command command)
{
    XRLocalizationTableView *table = localizationTableView();
    switch (command) {
    case LPExpandingTextField::Command::Cancel:
        // The edit is dropped uncommitted; removeEditorTextFieldFromView clears m_isEditing before
        // the field loses focus, so its end of editing finds nothing to commit.
        m_didCancel = true;
        removeEditorTextFieldFromView();
        invalidateRowHeights();
        break;
    case LPExpandingTextField::Command::InsertNewline:
        // The field ends the edit (which commits) right after; the cell below opens then.
        if (table->cursorRow() + 1 < dataSource()->rowCount())
            delayedEditWithValue(QPoint(table->cursorColumn(), table->cursorRow() + 1));
        break;
    case LPExpandingTextField::Command::InsertTab:
        // Tab and Backtab commit, give the focus back to the table and move the cursor one column
        // right or left; no new editor opens.
        controlTextDidEndEditing();
        table->setFocus(Qt::TabFocusReason);
        table->moveRight();
        break;
    case LPExpandingTextField::Command::InsertBacktab:
        controlTextDidEndEditing();
        table->setFocus(Qt::BacktabFocusReason);
        table->moveLeft();
        break;
    }
}

void XRTokenLocalizationTableViewController::controlTextDidEndEditing()
{
    // Nothing is written without an open edit or after a cancel.
    if (!m_isEditing || m_didCancel)
        return;
    const QString text = m_editorTextField->stringValue();
    // The text goes to the remembered cell, not the cursor cell, which may have moved.
    setValue(text, m_lastKnownRow, m_lastKnownColumn);
    removeEditorTextFieldFromView();
    invalidateRowHeights();
}
