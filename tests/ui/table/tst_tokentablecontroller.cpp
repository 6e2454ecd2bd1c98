/*
 * Drives the token table controller through a TokenTableFixture that holds the keys apple, banana
 * and cherry with English and German texts. It checks editing, filtering, searching, adding,
 * removing, copying, pasting, warning jumps and model updates. Each test builds its own fixture,
 * so no state carries over between tests except the system clipboard. Most tests focus the table
 * or place the cursor, act through keys, mouse clicks or controller calls, and then compare the
 * stored values, the visible rows, the cursor and the undo stack. Each data-driven test pairs a
 * _data method that declares columns and rows with a test that fetches them by the same names.
 */
#include "TokenTableFixture.h"

#include "app/DocumentEdits.h"
#include "model/Language.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/navigation/XRLocalizationNavigationOutlineViewController.h"
#include "ui/navigation/XRNavigationTreeModel.h"
#include "ui/table/LPExpandingTextField.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeView>

namespace {
// Keys and language codes of the fixture. Its rows appear in this order, so Apple is row 0, Banana
// row 1 and Cherry row 2 unless a filter or search hides some.
const QString Apple = QStringLiteral("apple");
const QString Banana = QStringLiteral("banana");
const QString Cherry = QStringLiteral("cherry");
const QString English = QStringLiteral("en");
const QString German = QStringLiteral("de");

// Opens the editor on the cell by typing its first character, then types the rest.
void typeIntoCell(TokenTableFixture &fixture, int row, int column, const QString &text)
{
    // Placing the cursor first makes the first typed character start an edit in that cell,
    // replacing its text rather than adding to it.
    fixture.placeCursor(row, column);
    QTest::keyClicks(fixture.table, text.left(1));
    // On failure QVERIFY returns only from this helper, so the calling test keeps running and its
    // later checks will fail as well.
    QVERIFY(fixture.controller->isEditing());
    // After the first character, typing goes to the editor field the controller opened. For
    // Bananen, B starts the edit and ananen is typed into the editor.
    QTest::keyClicks(fixture.controller->editorTextField(), text.mid(1));
}
} // namespace

// Each private slot is run by QTest as one test. A slot ending in _data feeds rows to the slot of
// the same name without the suffix.
class TokenTableControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void editorKeysCommitMoveOrDrop_data();
    void editorKeysCommitMoveOrDrop();
    void returnInTheLastRowOnlyCommits();
    void emptyingATranslationDeletesIt();
    void sameTextAgainRecordsNoChange();
    void undoAndRedoRestoreTheCellAndTheFilesMark();
    void keyAndCommentCellsEditTheirRowsTokenOnly();
    void filterAndSearchChooseTheRows_data();
    void filterAndSearchChooseTheRows();
    void deletingFromTheSearchShowsTheKeysAgain();
    void changingTheFilterClearsTheSearchAndCommitsTheEdit();
    void changingTheRowsDropsARunningEdit();
    void addTokenOpensItsNameForEditing();
    void removeTakesTheCursorRowsKeyAsOneUndoStep();
    void removeDoesNothingOnTheLastScan();
    void lastScanNodeShowsTheScannedKeysAndLanguages();
    void copyAndPasteTheCursorCell();
    void pasteWithoutTextOnTheClipboardChangesNothing_data();
    void pasteWithoutTextOnTheClipboardChangesNothing();
    void jumpsToTheNextAndPreviousWarning_data();
    void jumpsToTheNextAndPreviousWarning();
    void outsideEditsChangeOnlyTheirCells();
    void editorGrowsWithItsTextAndTheRowShrinksBack();
    void editedRowGrowsForATallCellScrolledIntoSight();
    void doubleClickEditsOnlyEditableCells();
    void documentWindowShowsTheTableInItsTablePane();
};

// Each row gives a key pressed in an editor opened on banana's row 1, the column edited, the
// language whose stored value is checked, the value expected after the key, whether editing goes
// on, and where the cursor ends up.
void TokenTableControllerTest::editorKeysCommitMoveOrDrop_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("editingAfter");
    QTest::addColumn<int>("cursorRow");
    QTest::addColumn<int>("cursorColumn");

    const int english = TokenTableFixture::EnglishColumn;
    const int german = TokenTableFixture::GermanColumn;
    // Return stores Bananen and at once opens the German cell of row 2, so editing stays on and
    // the cursor moves down one row.
    QTest::newRow("return commits and edits the cell below")
        << int(Qt::Key_Return) << german << German << "Bananen" << true << 2 << german;
    // Tab stores the English text and ends editing, with the cursor in the German column to the
    // right.
    QTest::newRow("tab commits and moves right")
        << int(Qt::Key_Tab) << english << English << "Bananen" << false << 1 << german;
    QTest::newRow("back-tab commits and moves left")
        << int(Qt::Key_Backtab) << german << German << "Bananen" << false << 1 << english;
    // Escape drops the typed text, so the German value stays Banane and nothing reaches the undo
    // stack.
    QTest::newRow("escape drops the edit")
        << int(Qt::Key_Escape) << german << German << "Banane" << false << 1 << german;
}

void TokenTableControllerTest::editorKeysCommitMoveOrDrop()
{
    QFETCH(int, key);
    QFETCH(int, column);
    QFETCH(QString, language);
    QFETCH(QString, stored);
    QFETCH(bool, editingAfter);
    QFETCH(int, cursorRow);
    QFETCH(int, cursorColumn);
    TokenTableFixture fixture;
    QVERIFY(fixture.focusTable());
    // Typing over banana's German text Banane, or over its English text for the Tab row.
    typeIntoCell(fixture, 1, column, QStringLiteral("Bananen"));

    QTest::keyClick(fixture.controller->editorTextField(), Qt::Key(key));
    // Runs pending events before the checks, so work the key left queued is done.
    QCoreApplication::processEvents();

    QCOMPARE(fixture.value(Banana, language), stored);
    QCOMPARE(fixture.controller->isEditing(), editingAfter);
    QCOMPARE(fixture.table->cursorRow(), cursorRow);
    QCOMPARE(fixture.table->cursorColumn(), cursorColumn);
    // Each committing key adds exactly one undo step; Escape adds none.
    QCOMPARE(fixture.undoStack()->count(), key == Qt::Key_Escape ? 0 : 1);
    // After Return the editor is on row 2 and must show that cell's current text, not the text
    // just typed.
    if (editingAfter)
        QCOMPARE(fixture.controller->editorTextField()->stringValue(), fixture.cell(2, column));
    else
        QVERIFY(fixture.table->hasFocus());
}

// Return in row 2, the last row, stores Kirsche but has no row below to open, so editing ends and
// the cursor stays on row 2 instead of moving past the rows.
void TokenTableControllerTest::returnInTheLastRowOnlyCommits()
{
    TokenTableFixture fixture;
    QVERIFY(fixture.focusTable());
    typeIntoCell(fixture, 2, TokenTableFixture::GermanColumn, QStringLiteral("Kirsche"));

    QTest::keyClick(fixture.controller->editorTextField(), Qt::Key_Return);
    QCoreApplication::processEvents();

    QCOMPARE(fixture.value(Cherry, German), QStringLiteral("Kirsche"));
    QVERIFY(!fixture.controller->isEditing());
    QCOMPARE(fixture.table->cursorRow(), 2);
}

// Alt+Return opens apple's German cell with its own text, and the editor is then cleared.
// Committing the empty text removes apple's German strings entirely instead of storing an empty
// one. The cell shows empty, the file is marked unsaved and one undo step is recorded.
void TokenTableControllerTest::emptyingATranslationDeletesIt()
{
    TokenTableFixture fixture;
    QVERIFY(fixture.focusTable());
    fixture.placeCursor(0, TokenTableFixture::GermanColumn);
    QTest::keyClick(fixture.table, Qt::Key_Return, Qt::AltModifier);
    fixture.controller->editorTextField()->clear();

    QTest::keyClick(fixture.controller->editorTextField(), Qt::Key_Return);

    QVERIFY(fixture.token(Apple)->localizedStringsForLanguage(fixture.texts.language(German)).isEmpty());
    QVERIFY(fixture.cell(0, TokenTableFixture::GermanColumn).isEmpty());
    QVERIFY(fixture.file()->hasUnsavedChanges());
    QCOMPARE(fixture.undoStack()->count(), 1);
}

// Committing the unchanged text that Alt+Return loaded does not count as an edit: the undo stack
// stays empty and the file keeps no unsaved mark.
void TokenTableControllerTest::sameTextAgainRecordsNoChange()
{
    TokenTableFixture fixture;
    QVERIFY(fixture.focusTable());
    fixture.placeCursor(0, TokenTableFixture::GermanColumn);
    QTest::keyClick(fixture.table, Qt::Key_Return, Qt::AltModifier);

    QTest::keyClick(fixture.controller->editorTextField(), Qt::Key_Return);

    QCOMPARE(fixture.undoStack()->count(), 0);
    QVERIFY(!fixture.file()->hasUnsavedChanges());
}

// The file's unsaved mark follows the undo stack relative to the last save. After saving the edit,
// undo marks the file unsaved again; after saving the undone state, redo marks it unsaved once
// more.
void TokenTableControllerTest::undoAndRedoRestoreTheCellAndTheFilesMark()
{
    TokenTableFixture fixture;
    QVERIFY(fixture.focusTable());
    typeIntoCell(fixture, 1, TokenTableFixture::GermanColumn, QStringLiteral("Bananen"));
    QTest::keyClick(fixture.controller->editorTextField(), Qt::Key_Return);
    QCOMPARE(fixture.cell(1, TokenTableFixture::GermanColumn), QStringLiteral("Bananen"));
    QCOMPARE(fixture.undoStack()->undoText(), QStringLiteral("Edit Translation"));
    // Saving clears the file's mark, so the following undo has to set it again.
    fixture.document.saveDocument();
    QVERIFY(!fixture.file()->hasUnsavedChanges());

    fixture.undoStack()->undo();
    QCOMPARE(fixture.cell(1, TokenTableFixture::GermanColumn), QStringLiteral("Banane"));
    QVERIFY(fixture.file()->hasUnsavedChanges());
    QVERIFY(fixture.document.isDocumentEdited());

    fixture.document.saveDocument();
    fixture.undoStack()->redo();
    QCOMPARE(fixture.cell(1, TokenTableFixture::GermanColumn), QStringLiteral("Bananen"));
    QVERIFY(fixture.file()->hasUnsavedChanges());
}

// With every row selected, editing row 0's name and then its comment changes only row 0. Banana's
// name and comment stay as they were, and the two commits make two undo steps.
void TokenTableControllerTest::keyAndCommentCellsEditTheirRowsTokenOnly()
{
    TokenTableFixture fixture;
    QVERIFY(fixture.focusTable());
    fixture.table->selectAll();
    typeIntoCell(fixture, 0, TokenTableFixture::NameColumn, QStringLiteral("pear"));
    // Tab commits the name and moves the cursor into the comment column with the table focused, so
    // the next letter, G, opens an edit there.
    QTest::keyClick(fixture.controller->editorTextField(), Qt::Key_Tab);
    QTest::keyClicks(fixture.table, QStringLiteral("G"));
    QTest::keyClicks(fixture.controller->editorTextField(), QStringLiteral("reen"));
    QTest::keyClick(fixture.controller->editorTextField(), Qt::Key_Return);

    QCOMPARE(fixture.cell(0, TokenTableFixture::NameColumn), QStringLiteral("pear"));
    // Column 2 holds the comment, between the name and the language columns.
    QCOMPARE(fixture.cell(0, 2), QStringLiteral("Green"));
    QCOMPARE(fixture.cell(1, TokenTableFixture::NameColumn), Banana);
    QCOMPARE(fixture.cell(1, 2), QStringLiteral("Yellow fruit"));
    QCOMPARE(fixture.undoStack()->count(), 2);
    QCOMPARE(fixture.undoStack()->text(0), QStringLiteral("Rename Key"));
    QCOMPARE(fixture.undoStack()->text(1), QStringLiteral("Edit Comment"));
}

// Segment 0 shows all rows, 1 the rows with warnings and 2 the rows missing a translation; in the
// fixture only cherry falls under the last two.
void TokenTableControllerTest::filterAndSearchChooseTheRows_data()
{
    QTest::addColumn<int>("segment");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("rows");

    const QStringList all { Apple, Banana, Cherry };
    QTest::newRow("all") << 0 << "" << all;
    QTest::newRow("warnings") << 1 << "" << QStringList(Cherry);
    QTest::newRow("missing") << 2 << "" << QStringList(Cherry);
    // Search ignores case: APP matches the key apple.
    QTest::newRow("key") << 0 << "APP" << QStringList(Apple);
    QTest::newRow("comment") << 0 << "yellow" << QStringList(Banana);
    // A search matches the translations of any language: apfel finds apple through its German text
    // Apfel.
    QTest::newRow("text of another language") << 0 << "apfel" << QStringList(Apple);
    // Search and filter combine: err is looked for only among the rows the warnings segment
    // leaves.
    QTest::newRow("text within the warnings") << 1 << "err" << QStringList(Cherry);
    QTest::newRow("nothing") << 0 << "kiwi" << QStringList();
}

void TokenTableControllerTest::filterAndSearchChooseTheRows()
{
    QFETCH(int, segment);
    QFETCH(QString, search);
    QFETCH(QStringList, rows);
    TokenTableFixture fixture;

    // The segment's button is picked by index among the filter's child buttons and clicked as a
    // user would.
    QTest::mouseClick(fixture.filter->findChildren<QAbstractButton *>().at(segment), Qt::LeftButton);
    QTest::keyClicks(fixture.search, search);

    QCOMPARE(fixture.rowKeys(), rows);
    // The model holds only the shown rows, so its row count equals the number of expected keys.
    QCOMPARE(fixture.model()->rowCount(), rows.size());
}

// Search follows each change to the text. bananen matches nothing, and one backspace leaves
// banane, which finds banana's German text Banane. Replacing the text with e shows all three keys,
// and emptying the field shows them all too.
void TokenTableControllerTest::deletingFromTheSearchShowsTheKeysAgain()
{
    TokenTableFixture fixture;
    QTest::keyClicks(fixture.search, QStringLiteral("bananen"));
    QCOMPARE(fixture.rowKeys(), QStringList());

    QTest::keyClick(fixture.search, Qt::Key_Backspace);
    QCOMPARE(fixture.rowKeys(), QStringList(Banana));
    fixture.search->selectAll();
    QTest::keyClicks(fixture.search, QStringLiteral("e"));
    QCOMPARE(fixture.rowKeys(), QStringList({ Apple, Banana, Cherry }));
    QTest::keyClick(fixture.search, Qt::Key_Backspace);
    QCOMPARE(fixture.rowKeys(), QStringList({ Apple, Banana, Cherry }));
}

// Switching the filter while a search is active and an edit is open commits the edit, empties the
// search field and shows every row again.
void TokenTableControllerTest::changingTheFilterClearsTheSearchAndCommitsTheEdit()
{
    TokenTableFixture fixture;
    QVERIFY(fixture.focusTable());
    QTest::keyClicks(fixture.search, QStringLiteral("an"));
    QCOMPARE(fixture.rowKeys(), QStringList(Banana));
    fixture.table->setFocus();
    // With the search at an only banana remains, so row 0 here is banana.
    typeIntoCell(fixture, 0, TokenTableFixture::GermanColumn, QStringLiteral("Bananen"));

    fixture.filter->setSelectedSegment(0);
    fixture.controller->filterLocalizationTable();

    QCOMPARE(fixture.value(Banana, German), QStringLiteral("Bananen"));
    QVERIFY(fixture.search->text().isEmpty());
    QCOMPARE(fixture.rowKeys(), QStringList({ Apple, Banana, Cherry }));
}

// Rearranging the token array while an edit is open drops that edit: the editor closes and hides,
// the typed text is not stored and no undo step is added.
void TokenTableControllerTest::changingTheRowsDropsARunningEdit()
{
    TokenTableFixture fixture;
    QVERIFY(fixture.focusTable());
    typeIntoCell(fixture, 1, TokenTableFixture::GermanColumn, QStringLiteral("Bananen"));

    fixture.controller->tokenArrayController()->rearrangeObjects();

    QVERIFY(!fixture.controller->isEditing());
    QVERIFY(!fixture.controller->editorTextField()->isVisible());
    QCOMPARE(fixture.value(Banana, German), QStringLiteral("Banane"));
    QCOMPARE(fixture.undoStack()->count(), 0);
}

// addToken clears any search so the new key can be seen, appends it as the last row named New
// token and opens its name for editing.
void TokenTableControllerTest::addTokenOpensItsNameForEditing()
{
    TokenTableFixture fixture;
    QVERIFY(fixture.focusTable());
    QTest::keyClicks(fixture.search, QStringLiteral("kiwi"));

    fixture.controller->addToken();

    QVERIFY(fixture.search->text().isEmpty());
    QCOMPARE(fixture.rowKeys(), QStringList({ Apple, Banana, Cherry, QStringLiteral("New token") }));
    QVERIFY(fixture.controller->isEditing());
    QCOMPARE(fixture.controller->editorTextField()->stringValue(), QStringLiteral("New token"));
    // Three existing keys put the new one on row 3.
    QCOMPARE(fixture.table->cursorRow(), 3);
    QCOMPARE(fixture.table->cursorColumn(), TokenTableFixture::NameColumn);

    fixture.controller->editorTextField()->setStringValue(QStringLiteral("kiwi"));
    QTest::keyClick(fixture.controller->editorTextField(), Qt::Key_Return);
    QCOMPARE(fixture.cell(3, TokenTableFixture::NameColumn), QStringLiteral("kiwi"));
    QVERIFY(fixture.file()->hasUnsavedChanges());
    // Adding and naming are two steps: undo the name, then the key.
    QCOMPARE(fixture.undoStack()->text(0), QStringLiteral("Add Key"));
    QCOMPARE(fixture.undoStack()->text(1), QStringLiteral("Rename Key"));
    fixture.undoStack()->undo();
    QCOMPARE(fixture.cell(3, TokenTableFixture::NameColumn), QStringLiteral("New token"));
    fixture.undoStack()->undo();
    QCOMPARE(fixture.rowKeys(), QStringList({ Apple, Banana, Cherry }));
}

// Removing acts on the key in the cursor row, banana here, and records a single Delete Key step.
// Undoing it brings the row back in its place together with its German text.
void TokenTableControllerTest::removeTakesTheCursorRowsKeyAsOneUndoStep()
{
    TokenTableFixture fixture;
    fixture.placeCursor(1, TokenTableFixture::EnglishColumn);

    fixture.controller->removeSelectedTokens();

    QCOMPARE(fixture.rowKeys(), QStringList({ Apple, Cherry }));
    QVERIFY(fixture.document.isDocumentEdited());
    QCOMPARE(fixture.undoStack()->count(), 1);
    QCOMPARE(fixture.undoStack()->undoText(), QStringLiteral("Delete Key"));
    fixture.undoStack()->undo();
    QCOMPARE(fixture.rowKeys(), QStringList({ Apple, Banana, Cherry }));
    QCOMPARE(fixture.cell(1, TokenTableFixture::GermanColumn), QStringLiteral("Banane"));
}

// While the last scan is shown, removeSelectedTokens leaves every key in place.
void TokenTableControllerTest::removeDoesNothingOnTheLastScan()
{
    TokenTableFixture fixture;
    // The last scan here lists all of the file's keys and languages, so the rows match the file's
    // and only the removal differs.
    fixture.controller->showLastScan(fixture.file()->tokens(), fixture.file()->languages());
    fixture.placeCursor(1, TokenTableFixture::EnglishColumn);

    fixture.controller->removeSelectedTokens();

    QCOMPARE(fixture.rowKeys(), QStringList({ Apple, Banana, Cherry }));
}

// Connects a navigation controller with a last-scan node to the table controller. Choosing that
// node must show only the scanned keys and languages, and a scanned key deleted later must stay
// out of the rows.
void TokenTableControllerTest::lastScanNodeShowsTheScannedKeysAndLanguages()
{
    TokenTableFixture fixture;
    XRLocalizationNavigationOutlineViewController navigation;
    navigation.setDocumentContext(fixture.document.managedObjectContext());
    navigation.setIncludeLastScan(true);
    QTreeView view;
    navigation.setNavigationOutlineView(&view);
    navigation.setTokenTableViewController(fixture.controller);
    navigation.refreshNavigation();
    Language *german = Language::findLanguageWithName(German, fixture.document.managedObjectContext());
    // Only banana and cherry, and only German, form the last scan.
    navigation.setLastImportedStrings({ fixture.token(Banana), fixture.token(Cherry) }, { german });
    const auto selectLastScan = [&] {
        view.selectionModel()->setCurrentIndex(navigation.model()->indexForNode(navigation.lastImportedStringsNode()),
            QItemSelectionModel::ClearAndSelect);
    };

    selectLastScan();
    QVERIFY(fixture.controller->isLastScanSelected());
    QCOMPARE(fixture.rowKeys(), QStringList({ Banana, Cherry }));
    // With one scanned language the table has one language column. That column, at the English
    // index, holds German text such as Banane.
    QCOMPARE(fixture.model()->columnCount(), TokenTableFixture::EnglishColumn + 1);
    QCOMPARE(fixture.cell(0, TokenTableFixture::EnglishColumn), QStringLiteral("Banane"));

    // A scanned key deleted meanwhile leaves the rows, also when the node is chosen again.
    ManagedObjectContext *context = fixture.document.managedObjectContext();
    context->deleteObject(fixture.token(Cherry));
    // processPendingChanges makes the context report the deletion, which the table follows without
    // another selection.
    context->processPendingChanges();
    QCOMPARE(fixture.rowKeys(), QStringList({ Banana }));
    // Choosing the file shows its remaining keys and both language columns again.
    navigation.selectNodeWithFile(fixture.file());
    QCOMPARE(fixture.rowKeys(), QStringList({ Apple, Banana }));
    QCOMPARE(fixture.model()->columnCount(), TokenTableFixture::GermanColumn + 1);
    selectLastScan();
    QCOMPARE(fixture.rowKeys(), QStringList({ Banana }));
}

// Copy puts the cursor cell's text on the system clipboard, and paste writes the clipboard text
// into the cursor cell as one undoable edit.
void TokenTableControllerTest::copyAndPasteTheCursorCell()
{
    TokenTableFixture fixture;
    fixture.placeCursor(0, TokenTableFixture::GermanColumn);
    fixture.controller->copySelection();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Apfel"));

    fixture.placeCursor(2, TokenTableFixture::GermanColumn);
    fixture.controller->pasteTextToSelectedCell();

    QCOMPARE(fixture.value(Cherry, German), QStringLiteral("Apfel"));
    QCOMPARE(fixture.cell(2, TokenTableFixture::GermanColumn), QStringLiteral("Apfel"));
    QCOMPARE(fixture.undoStack()->count(), 1);

    // An empty cell copies nothing: the clipboard is left empty.
    fixture.placeCursor(2, 2);
    fixture.controller->copySelection();
    QVERIFY(QApplication::clipboard()->text().isEmpty());
}

// Two clipboards with no text: one cleared, one holding only an image.
void TokenTableControllerTest::pasteWithoutTextOnTheClipboardChangesNothing_data()
{
    QTest::addColumn<bool>("imageOnly");

    QTest::newRow("empty clipboard") << false;
    QTest::newRow("image only") << true;
}

void TokenTableControllerTest::pasteWithoutTextOnTheClipboardChangesNothing()
{
    QFETCH(bool, imageOnly);
    TokenTableFixture fixture;
    // The system clipboard is shared by all tests, so it is cleared before the case sets up its
    // own content.
    QApplication::clipboard()->clear();
    if (imageOnly) {
        // A small filled image gives the clipboard image data and no text.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QApplication::clipboard()->setImage(image);
    }
    fixture.placeCursor(1, TokenTableFixture::GermanColumn);

    fixture.controller->pasteTextToSelectedCell();

    QCOMPARE(fixture.value(Banana, German), QStringLiteral("Banane"));
    QCOMPARE(fixture.undoStack()->count(), 0);
}

// The cursor starts on the given row, or the selection is cleared for -1, and expected is the row
// both cursor and selection end on. With warnings on rows 0 and 2, a jump past the last or first
// warning finds nothing and leaves the row unchanged.
void TokenTableControllerTest::jumpsToTheNextAndPreviousWarning_data()
{
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("expected");

    const QStringList firstAndLast { Apple, Cherry };
    // Without a selection the forward search starts before row 0, so Apple's row 0 is found even
    // though the cursor sits on row 1.
    QTest::newRow("forward without selection starts at row 0") << firstAndLast << -1 << true << 0;
    QTest::newRow("forward after the selection") << firstAndLast << 0 << true << 2;
    QTest::newRow("forward from the last row finds nothing") << firstAndLast << 2 << true << 2;
    QTest::newRow("backward without selection starts at the last row") << firstAndLast << -1 << false << 2;
    QTest::newRow("backward before the selection") << firstAndLast << 2 << false << 0;
    QTest::newRow("backward from row 0 finds nothing") << firstAndLast << 0 << false << 0;
    // With no warnings at all the cursor stays on row 1.
    QTest::newRow("no warnings") << QStringList() << 1 << true << 1;
}

void TokenTableControllerTest::jumpsToTheNextAndPreviousWarning()
{
    QFETCH(QStringList, warnings);
    QFETCH(int, selected);
    QFETCH(bool, forward);
    QFETCH(int, expected);
    TokenTableFixture fixture;
    for (const QString &key : { Apple, Banana, Cherry })
        fixture.token(key)->setWarningImage(warnings.contains(key) ? QStringLiteral("warning") : QString());
    // When no selection is wanted, the cursor is put on row 1 and the selection is cleared,
    // leaving a cursor without a selected row.
    fixture.placeCursor(selected < 0 ? 1 : selected, TokenTableFixture::EnglishColumn);
    if (selected < 0)
        fixture.table->selectionModel()->clearSelection();

    if (forward)
        fixture.controller->jumpToNextWarning();
    else
        fixture.controller->jumpToPreviousWarning();

    QCOMPARE(fixture.table->cursorRow(), expected);
    // The jump moves both the cursor and the row selection to the found row.
    QCOMPARE(fixture.table->selectedRow(), expected);
}

// Changes made to the data outside the table reach the model as narrow updates. A translation edit
// and a comment change each emit one dataChanged for their own cell or row without a reset. A new
// key resets the model and appears as the last row.
void TokenTableControllerTest::outsideEditsChangeOnlyTheirCells()
{
    TokenTableFixture fixture;
    QSignalSpy changed(fixture.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(fixture.model(), &QAbstractItemModel::modelReset);

    // The edit targets banana's German text in Localizable.strings, which the table shows as cell
    // (1, German).
    fixture.texts.edit(QStringLiteral("Localizable.strings"), Banana, German, QStringLiteral("Bananen"));

    QCOMPARE(reset.count(), 0);
    QCOMPARE(changed.count(), 1);
    const QModelIndex cell = fixture.model()->index(1, TokenTableFixture::GermanColumn);
    // Both ends of the changed range are that one cell.
    QCOMPARE(changed.first().at(0).toModelIndex(), cell);
    QCOMPARE(changed.first().at(1).toModelIndex(), cell);
    QCOMPARE(cell.data().toString(), QStringLiteral("Bananen"));

    // A key's comment changes its row.
    changed.clear();
    fixture.token(Cherry)->setComments(QStringLiteral("Red"));
    // The comment change reaches the model only once the context processes its pending changes.
    fixture.document.managedObjectContext()->processPendingChanges();
    QCOMPARE(reset.count(), 0);
    QCOMPARE(changed.count(), 1);
    // Row 2 is cherry, and the signal covers that row only.
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);

    // A new key changes the rows.
    Token::addTokenWithName(QStringLiteral("date"), fixture.file(), fixture.document.managedObjectContext());
    fixture.document.managedObjectContext()->processPendingChanges();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(fixture.rowKeys().last(), QStringLiteral("date"));
}

// The editor covers the cell with 2 extra pixels on each side and 3 above and below. It grows in
// height as lines are added and keeps its width, and shrinks back to its minimum height. It
// follows column width changes, and after the commit the row returns to its old height.
void TokenTableControllerTest::editorGrowsWithItsTextAndTheRowShrinksBack()
{
    TokenTableFixture fixture;
    QVERIFY(fixture.focusTable());
    const int rowHeight = fixture.table->rowHeight(1);
    typeIntoCell(fixture, 1, TokenTableFixture::GermanColumn, QStringLiteral("B"));
    LPExpandingTextField *editor = fixture.controller->editorTextField();
    const QRect cell = fixture.table->visualRect(fixture.model()->index(1, TokenTableFixture::GermanColumn));
    // For a 100 by 20 cell the editor gets 104 by 26, since adjusted moves the left and top edges
    // out by 2 and 3 and the right and bottom edges by the same.
    QCOMPARE(editor->geometry(), cell.adjusted(-2, -3, 2, 3));

    QSignalSpy expanded(editor, &LPExpandingTextField::expanded);
    for (int line = 0; line < 2; ++line) {
        // Alt+Return inserts a line break instead of committing, so two rounds give three lines:
        // B, line, line.
        QTest::keyClick(editor, Qt::Key_Return, Qt::AltModifier);
        QTest::keyClicks(editor, QStringLiteral("line"));
    }
    // Three lines must make the editor taller than the padded cell by more than one line's height,
    // while its width stays at cell width plus 4.
    QVERIFY(editor->height() > cell.height() + 6 + editor->fontMetrics().height());
    QCOMPARE(editor->width(), cell.width() + 4);
    QVERIFY(!expanded.isEmpty());

    editor->setStringValue(QStringLiteral("B"));
    // Back at one line, the height returns to minHeight rounded to whole pixels.
    QCOMPARE(editor->height(), qRound(editor->minHeight()));

    // A wider column moves and widens the editor.
    fixture.table->setColumnWidth(TokenTableFixture::GermanColumn, 400);
    const QRect wider = fixture.table->visualRect(fixture.model()->index(1, TokenTableFixture::GermanColumn));
    // With a 400 pixel wide column the editor becomes 404 pixels wide.
    QCOMPARE(editor->width(), wider.width() + 4);

    // Plain Return commits, and the stored value keeps its line break.
    editor->setStringValue(QStringLiteral("B\nline"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(fixture.value(Banana, German), QStringLiteral("B\nline"));
    QCOMPARE(fixture.table->rowHeight(1), rowHeight);
}

// A row whose German text has three lines, edited while that column is scrolled off, grows to fit
// the text once the column is scrolled into the viewport.
void TokenTableControllerTest::editedRowGrowsForATallCellScrolledIntoSight()
{
    TokenTableFixture fixture;
    fixture.document.edits().setText(
        fixture.token(Banana), fixture.texts.language(German), QStringLiteral("one\ntwo\nthree"));
    fixture.window.resize(300, 300);
    QVERIFY(fixture.focusTable());
    typeIntoCell(fixture, 1, TokenTableFixture::NameColumn, QStringLiteral("b"));

    // Scrolling to the far right brings the German column, the last one, into the viewport while
    // the name edit stays open.
    fixture.table->horizontalScrollBar()->setValue(fixture.table->horizontalScrollBar()->maximum());

    QVERIFY(
        fixture.table->columnViewportPosition(TokenTableFixture::GermanColumn) < fixture.table->viewport()->width());
    // Three lines need at least three times the line spacing.
    QVERIFY(fixture.table->rowHeight(1) >= 3 * fixture.table->fontMetrics().lineSpacing());
}

// Double clicks open an editor only in editable cells. Column 0 of row 2 opens none, while apple's
// German cell opens with its text Apfel.
void TokenTableControllerTest::doubleClickEditsOnlyEditableCells()
{
    TokenTableFixture fixture;
    fixture.window.show();
    // A real double click: a click, then the double click.
    const auto doubleClick = [&fixture](int row, int column) {
        const QPoint center = fixture.table->visualRect(fixture.model()->index(row, column)).center();
        QTest::mouseClick(fixture.table->viewport(), Qt::LeftButton, {}, center);
        QTest::mouseDClick(fixture.table->viewport(), Qt::LeftButton, {}, center);
    };

    doubleClick(2, 0);
    QVERIFY(!fixture.controller->isEditing());

    doubleClick(0, TokenTableFixture::GermanColumn);
    QVERIFY(fixture.controller->isEditing());
    QCOMPARE(fixture.controller->editorTextField()->stringValue(), QStringLiteral("Apfel"));
}

// createInWindow puts the controller's table, filter and search field into the panes of the given
// document window. Typing in the window's search field therefore filters the controller's token
// list directly.
void TokenTableControllerTest::documentWindowShowsTheTableInItsTablePane()
{
    TokenTableFixture fixture;
    XRDocumentWindow window;

    XRTokenLocalizationTableViewController *controller
        = XRTokenLocalizationTableViewController::createInWindow(&window, &fixture.document);
    controller->setCurrentFile(fixture.file());

    QCOMPARE(window.tablePane(), controller->localizationTableView());
    QVERIFY(qobject_cast<SegmentedControl *>(window.tableFilterControl()));
    QCOMPARE(controller->searchTextField(), window.tableSearchField());
    // Five columns for the file's two languages: three fixed columns, namely column 0, the name
    // and the comment, plus one each for English and German.
    QCOMPARE(controller->dataSource()->columnCount(), 5);
    QTest::keyClicks(window.tableSearchField(), QStringLiteral("apfel"));
    // apfel matches apple's German text, leaving only apple among the arranged tokens.
    QCOMPARE(controller->tokenArrayController()->arrangedObjects(), QList<Token *>({ fixture.token(Apple) }));
}

// Creates the application object QTest needs and runs every slot of the test class.
QTEST_MAIN(TokenTableControllerTest)
#include "tst_tokentablecontroller.moc"
