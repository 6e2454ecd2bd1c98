/*
 * Tests the token table view itself on a TokenTableFixture. It covers how keys move the cursor and
 * start edits, how Delete removes a key, how the cursor survives a reload, how the cursor,
 * selection and changed cells are painted, and what the context and header menus offer. Each test
 * builds a fresh fixture, places the cursor with placeCursor, and then sends key, input method or
 * mouse events or grabs the viewport's pixels. The row selection is expected to follow the cursor
 * row, and an edit, once started, runs in the controller's editor field.
 */
#include "TokenTableFixture.h"

#include "app/DocumentEdits.h"
#include "platform/NotificationCenter.h"
#include "ui/table/LPExpandingTextField.h"
#include "ui/table/TokenTableItemDelegate.h"

#include <QClipboard>
#include <QHeaderView>
#include <QMenu>

namespace {
// The fixture's three rows: apple, banana and cherry.
constexpr int Rows = 3;
// The German column is the rightmost, so moves to the right stop there.
constexpr int LastColumn = TokenTableFixture::GermanColumn;

// What changes between two paints of the table.
enum class CellChange { EditedText, DeletedText, NarrowerColumn, TallerRow };
} // namespace

// Registers CellChange with the meta-type system, which QTest::addColumn needs for a data column
// of that type.
Q_DECLARE_METATYPE(CellChange)

class TokenTableViewTest : public QObject
{
    Q_OBJECT

private slots:
    void keysMoveTheCursorWithoutWrapping_data();
    void keysMoveTheCursorWithoutWrapping();
    void typingALetterOrDigitStartsAnEditWithIt_data();
    void typingALetterOrDigitStartsAnEditWithIt();
    void controlWithALetterStartsNoEdit();
    void inputMethodTextStartsAnEdit();
    void altReturnEditsTheCellsOwnText();
    void deleteKeyRemovesTheCursorRowsKeyOnlyWhereKeysMayChange();
    void reloadPullsTheCursorBackIntoTheRows();
    void cursorFrameIsDrawnOnlyWhileTheTableHasTheFocus();
    void selectedRowDrawsNoHighlightBehindItsCells();
    void cellsDrawWhatTheyHoldNow_data();
    void cellsDrawWhatTheyHoldNow();
    void contextMenuCopiesTheMacroCall_data();
    void contextMenuCopiesTheMacroCall();
    void rightClickBelowTheRowsWithoutSelectionOffersNoMenu();
    void headerMenuShowsAndHidesLanguageColumns();
    void clicksAnnounceTheCurrentTokenAndLanguage();
};

// Each row gives a starting cell, a key with its modifiers, and the cell the cursor must reach.
// Moves at the edges stay put instead of wrapping.
void TokenTableViewTest::keysMoveTheCursorWithoutWrapping_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<int>("expectedColumn");

    const int none = Qt::NoModifier;
    QTest::newRow("down") << 0 << 1 << int(Qt::Key_Down) << none << 1 << 1;
    QTest::newRow("down in the last row stays") << Rows - 1 << 1 << int(Qt::Key_Down) << none << Rows - 1 << 1;
    QTest::newRow("up") << 2 << 3 << int(Qt::Key_Up) << none << 1 << 3;
    QTest::newRow("up in row 0 stays") << 0 << 3 << int(Qt::Key_Up) << none << 0 << 3;
    QTest::newRow("right") << 1 << 1 << int(Qt::Key_Right) << none << 1 << 2;
    QTest::newRow("right in the last column stays") << 1 << LastColumn << int(Qt::Key_Right) << none << 1 << LastColumn;
    QTest::newRow("left") << 1 << 3 << int(Qt::Key_Left) << none << 1 << 2;
    // Column 0 cannot take the cursor, so Left from column 1 stays.
    QTest::newRow("left never reaches column 0") << 1 << 1 << int(Qt::Key_Left) << none << 1 << 1;
    QTest::newRow("tab moves right") << 0 << 2 << int(Qt::Key_Tab) << none << 0 << 3;
    // Backtab is sent together with Shift, as a keyboard sends it.
    QTest::newRow("back-tab moves left") << 0 << 2 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 0 << 1;
    // Without an open edit, Return and Enter move down and Shift+Return moves up.
    QTest::newRow("return moves down") << 0 << 3 << int(Qt::Key_Return) << none << 1 << 3;
    QTest::newRow("enter moves down") << 1 << 3 << int(Qt::Key_Enter) << none << 2 << 3;
    QTest::newRow("shift-return moves up") << 1 << 3 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 0 << 3;
}

void TokenTableViewTest::keysMoveTheCursorWithoutWrapping()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expectedRow);
    QFETCH(int, expectedColumn);
    TokenTableFixture fixture;
    fixture.placeCursor(row, column);

    // Keys and modifiers are stored as int in the data table and turned back into their Qt types
    // here.
    QTest::keyClick(fixture.table, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(fixture.table->cursorRow(), expectedRow);
    QCOMPARE(fixture.table->cursorColumn(), expectedColumn);
    // The row selection follows the cursor row.
    QCOMPARE(fixture.table->selectedRow(), expectedRow);
    // Moving never opens an editor.
    QVERIFY(!fixture.controller->isEditing());
}

// Characters that start an edit, among them some outside Latin-1 and one outside the 16-bit range,
// which QString holds as a surrogate pair of two UTF-16 units.
void TokenTableViewTest::typingALetterOrDigitStartsAnEditWithIt_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("digit") << QStringLiteral("7");
    QTest::newRow("letter") << QStringLiteral("q");
    QTest::newRow("letter beyond 8 bits") << QStringLiteral("\u0159");
    QTest::newRow("CJK") << QStringLiteral("\u6F22");
    QTest::newRow("beyond 16 bits") << QString::fromUcs4(U"\U00020B9F");
}

void TokenTableViewTest::typingALetterOrDigitStartsAnEditWithIt()
{
    QFETCH(QString, typed);
    TokenTableFixture fixture;
    fixture.placeCursor(1, TokenTableFixture::GermanColumn);

    // The event carries only text with Qt::Key_unknown, so the edit must start from the event
    // text, not from a key code. For the last row that text is two UTF-16 units, which must count
    // as one character.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
    QApplication::sendEvent(fixture.table, &press);

    QVERIFY(fixture.controller->isEditing());
    // The typed character replaces the cell's text.
    QCOMPARE(fixture.controller->editorTextField()->stringValue(), typed);
    // Typing only opens the editor: banana's German value stays Banane until a commit.
    QCOMPARE(fixture.value(QStringLiteral("banana"), QStringLiteral("de")), QStringLiteral("Banane"));
}

// Ctrl+A does not type text, so it must start no edit.
void TokenTableViewTest::controlWithALetterStartsNoEdit()
{
    TokenTableFixture fixture;
    fixture.placeCursor(1, TokenTableFixture::GermanColumn);

    QTest::keyClick(fixture.table, Qt::Key_A, Qt::ControlModifier);

    QVERIFY(!fixture.controller->isEditing());
}

// Input method preedit text sent to the table opens the editor. The committed string, sent to
// whichever widget then has the focus, replaces the preedit text in the editor.
void TokenTableViewTest::inputMethodTextStartsAnEdit()
{
    TokenTableFixture fixture;
    QVERIFY(fixture.focusTable());
    fixture.placeCursor(0, TokenTableFixture::GermanColumn);

    QInputMethodEvent composing(QStringLiteral("\u306B"), {});
    QApplication::sendEvent(fixture.table, &composing);
    QVERIFY(fixture.controller->isEditing());
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u65E5\u672C"));
    // Once the edit has started the editor holds the focus, so the commit goes to focusWidget and
    // not to the table.
    QApplication::sendEvent(QApplication::focusWidget(), &committed);

    // Only the committed text is left, with no trace of the preedit character.
    QCOMPARE(fixture.controller->editorTextField()->stringValue(), QStringLiteral("\u65E5\u672C"));
}

// Alt+Return opens the editor with the cell's current text instead of replacing it, with the caret
// after the last character and nothing selected.
void TokenTableViewTest::altReturnEditsTheCellsOwnText()
{
    TokenTableFixture fixture;
    fixture.placeCursor(1, TokenTableFixture::EnglishColumn);

    QTest::keyClick(fixture.table, Qt::Key_Return, Qt::AltModifier);

    LPExpandingTextField *editor = fixture.controller->editorTextField();
    QVERIFY(fixture.controller->isEditing());
    QCOMPARE(editor->stringValue(), QStringLiteral("Banana"));
    // Banana has 6 characters, so position 6 is the end of the text.
    QCOMPARE(editor->textCursor().position(), 6);
    QVERIFY(!editor->textCursor().hasSelection());
}

// Backspace removes the cursor row's key from a strings file and marks the file unsaved. In a file
// named Main.xib the Delete key leaves the key in place.
void TokenTableViewTest::deleteKeyRemovesTheCursorRowsKeyOnlyWhereKeysMayChange()
{
    TokenTableFixture fixture;
    fixture.placeCursor(1, TokenTableFixture::EnglishColumn);

    // Row 1 is banana, so apple and cherry remain.
    QTest::keyClick(fixture.table, Qt::Key_Backspace);

    QCOMPARE(fixture.rowKeys(), QStringList({ QStringLiteral("apple"), QStringLiteral("cherry") }));
    QVERIFY(fixture.file()->hasUnsavedChanges());

    // An interface file's keys belong to its interface: the key stays.
    ManagedObjectContext *context = fixture.document.managedObjectContext();
    File *xib = File::addFileWithPath(QStringLiteral("Main.xib"), context);
    Token::addTokenWithName(QStringLiteral("label.text"), xib, context);
    // Lets the new file and key be reported before the table switches to that file.
    context->processPendingChanges();
    fixture.controller->setCurrentFile(xib);
    // The xib file has a single key, at row 0.
    fixture.placeCursor(0, 1);
    QTest::keyClick(fixture.table, Qt::Key_Delete);
    QCOMPARE(fixture.rowKeys(), QStringList(QStringLiteral("label.text")));
}

// When the rows change, the cursor is pulled to the last remaining row, or to -1 when no rows are
// left, and the selection follows.
void TokenTableViewTest::reloadPullsTheCursorBackIntoTheRows()
{
    TokenTableFixture fixture;
    fixture.placeCursor(2, TokenTableFixture::EnglishColumn);

    // Searching for an leaves only banana, so the cursor on row 2 is pulled to row 0.
    QTest::keyClicks(fixture.search, QStringLiteral("an"));

    QCOMPARE(fixture.rowKeys(), QStringList(QStringLiteral("banana")));
    QCOMPARE(fixture.table->cursorRow(), 0);
    QCOMPARE(fixture.table->selectedRow(), 0);

    // The search text becomes anzz, which matches nothing and leaves no row for the cursor.
    QTest::keyClicks(fixture.search, QStringLiteral("zz"));
    QCOMPARE(fixture.table->cursorRow(), -1);
    QCOMPARE(fixture.table->selectedRow(), -1);
}

// The cursor frame is drawn in a fixed blue only while the table has the focus.
void TokenTableViewTest::cursorFrameIsDrawnOnlyWhileTheTableHasTheFocus()
{
    TokenTableFixture fixture;
    QVERIFY(fixture.focusTable());
    fixture.placeCursor(1, TokenTableFixture::EnglishColumn);
    const QRect cell = fixture.table->visualRect(fixture.model()->index(1, TokenTableFixture::EnglishColumn));
    // A pixel just above the cell's top edge, at its horizontal center, lies on the cursor frame.
    const QPoint onFrame(cell.center().x(), cell.top() - 1);

    const QColor frame(65, 120, 210);
    QCOMPARE(fixture.table->viewport()->grab().toImage().pixelColor(onFrame), frame);

    fixture.search->setFocus();
    // The focus change goes through the event loop, so the check is retried until the table has
    // lost the focus.
    QTRY_VERIFY(!fixture.table->hasFocus());
    QVERIFY(fixture.table->viewport()->grab().toImage().pixelColor(onFrame) != frame);
}

// The selected row's cells keep the same background as an unselected row's, compared pixel by
// pixel in every column.
void TokenTableViewTest::selectedRowDrawsNoHighlightBehindItsCells()
{
    TokenTableFixture fixture;
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    fixture.placeCursor(1, TokenTableFixture::NameColumn);
    QVERIFY(fixture.table->selectionModel()->isRowSelected(1));
    const auto blankOfCell = [&fixture](int row, int column) {
        const QRect cell = fixture.table->visualRect(fixture.model()->index(row, column));
        // A pixel near the cell's bottom right corner, 3 pixels in from the right and 2 up, where
        // the background shows rather than text.
        return fixture.table->viewport()->grab().toImage().pixelColor(cell.right() - 3, cell.bottom() - 2);
    };

    for (int column = TokenTableFixture::NameColumn; column <= LastColumn; ++column)
        QCOMPARE(blankOfCell(1, column), blankOfCell(0, column));
}

// Four changes made after a first paint, each of which must show up in the next paint.
void TokenTableViewTest::cellsDrawWhatTheyHoldNow_data()
{
    QTest::addColumn<CellChange>("change");
    QTest::newRow("edited text") << CellChange::EditedText;
    QTest::newRow("deleted text shows the placeholder") << CellChange::DeletedText;
    QTest::newRow("narrower column elides") << CellChange::NarrowerColumn;
    QTest::newRow("taller row shows more lines") << CellChange::TallerRow;
}

void TokenTableViewTest::cellsDrawWhatTheyHoldNow()
{
    QFETCH(CellChange, change);
    TokenTableFixture fixture;
    Language *english = fixture.texts.language(QStringLiteral("en"));
    Token *banana = fixture.token(QStringLiteral("banana"));
    // Banana's English text gets three lines, so a taller row has more lines to reveal.
    fixture.document.edits().setText(banana, english, QStringLiteral("Banana\nripe\nyellow"));
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    const auto drawn = [&fixture] { return fixture.table->viewport()->grab().toImage(); };
    const QImage before = drawn();

    switch (change) {
    case CellChange::EditedText:
        fixture.document.edits().setText(
            fixture.token(QStringLiteral("apple")), english, QStringLiteral("Apple pie with cream"));
        break;
    case CellChange::DeletedText:
        fixture.document.edits().setText(fixture.token(QStringLiteral("apple")), english, QString());
        break;
    case CellChange::NarrowerColumn:
        // At 30 pixels the English column is too narrow for its texts, so they are drawn elided.
        fixture.table->setColumnWidth(TokenTableFixture::EnglishColumn, 30);
        break;
    case CellChange::TallerRow:
        // Row 1 is made three times as tall, room for banana's three English lines.
        fixture.table->verticalHeader()->resizeSection(1, fixture.table->rowHeight(1) * 3);
        break;
    }
    const QImage after = drawn();
    // A delegate that never drew these cells lays every text out anew.
    fixture.table->setItemDelegate(new TokenTableItemDelegate(fixture.table));

    // The change must alter the image, and the fresh delegate must paint exactly what the old one
    // painted after the change, so no layout kept from the first paint survives.
    QVERIFY(after != before);
    QCOMPARE(after, drawn());
}

// Each row sets the macro setting and the file, then gives a key, its expected comment, the menu
// action's title and the text copied.
void TokenTableViewTest::contextMenuCopiesTheMacroCall_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("macroSetting");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("call");

    QTest::newRow("strings table with a comment") << "Localizable.strings"
                                                  << "NSLocalizedString"
                                                  << "banana"
                                                  << "Yellow fruit"
                                                  << "Copy NSLocalizedString() to clipboard"
                                                  << "NSLocalizedString(@\"banana\", @\"Yellow fruit\")";
    // An empty setting falls back to NSLocalizedString, and a key without a comment passes nil.
    QTest::newRow("strings table without a comment") << "Localizable.strings"
                                                     << ""
                                                     << "apple"
                                                     << ""
                                                     << "Copy NSLocalizedString() to clipboard"
                                                     << "NSLocalizedString(@\"apple\", nil)";
    // A table other than Localizable uses the FromTable form of the macro and passes the file name
    // without .strings as the table name.
    QTest::newRow("other table with the custom macro")
        << "Menus.strings"
        << "AppLocalizedString"
        << "file.open"
        << ""
        << "Copy AppLocalizedStringFromTable() to clipboard"
        << "AppLocalizedStringFromTable(@\"file.open\", @\"Menus\", nil)";
}

void TokenTableViewTest::contextMenuCopiesTheMacroCall()
{
    QFETCH(QString, fileName);
    QFETCH(QString, macroSetting);
    QFETCH(QString, key);
    QFETCH(QString, comment);
    QFETCH(QString, title);
    QFETCH(QString, call);
    TokenTableFixture fixture;
    // The macro name is read from the defaults entry localizationMacro.
    fixture.defaults.set(QStringLiteral("localizationMacro"), macroSetting);
    ManagedObjectContext *context = fixture.document.managedObjectContext();
    File *file = File::findFileWithPath(fileName, context);
    // Menus.strings is not in the fixture, so it is created with a key named first ahead of the
    // tested one, which puts the tested key on row 1.
    if (!file) {
        file = File::addFileWithPath(fileName, context);
        Token::addTokenWithName(QStringLiteral("first"), file, context);
        Token::addTokenWithName(key, file, context);
        context->processPendingChanges();
    }
    fixture.controller->setCurrentFile(file);
    fixture.window.show();
    const int row = fixture.rowKeys().indexOf(key);
    // The cursor starts on row 0. For a key on another row, the selectedRow check then shows that
    // the right click selected the clicked row.
    fixture.placeCursor(0, 1);
    QCOMPARE(Token::findTokenWithName(key, file, context)->comments(), comment);

    const QRect cell = fixture.table->visualRect(fixture.model()->index(row, TokenTableFixture::NameColumn));
    // menuForEvent hands the menu to the caller, which owns it through the unique_ptr; a null
    // pointer means no menu.
    const std::unique_ptr<QMenu> menu = fixture.table->menuForEvent(cell.center());

    QVERIFY(menu);
    QCOMPARE(fixture.table->selectedRow(), row);
    // The menu offers a single action, which copies the macro call.
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), title);
    menu->actions().first()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), call);
}

// A right click in empty space below the rows, with no row selected, returns no menu.
void TokenTableViewTest::rightClickBelowTheRowsWithoutSelectionOffersNoMenu()
{
    TokenTableFixture fixture;
    fixture.window.show();
    fixture.table->selectionModel()->clearSelection();

    // A point near the viewport's bottom edge, below the fixture's three rows.
    const QPoint belowRows(50, fixture.table->viewport()->height() - 2);

    QVERIFY(!fixture.table->menuForEvent(belowRows));
}

// The header menu has one checkable action per language, checked while that language's column
// shows. Toggling German hides its column and marks the language not visible, and the rebuilt menu
// toggles it back.
void TokenTableViewTest::headerMenuShowsAndHidesLanguageColumns()
{
    TokenTableFixture fixture;
    auto *menu = fixture.table->horizontalHeader()->findChild<QMenu *>();
    QVERIFY(menu);
    QStringList titles;
    for (const QAction *item : menu->actions()) {
        if (item->isCheckable()) {
            QVERIFY(item->isChecked());
            titles.append(item->text());
        }
    }
    // The checkable actions in menu order, one per language.
    QCOMPARE(titles, QStringList({ QStringLiteral("English (en)"), QStringLiteral("German (de)") }));

    // German is the last action of the menu.
    QAction *german = menu->actions().last();
    german->trigger();

    QVERIFY(fixture.table->isColumnHidden(TokenTableFixture::GermanColumn));
    QVERIFY(!fixture.texts.language(QStringLiteral("de"))->languageVisible());
    // The rebuilt menu shows the column unchecked; choosing it shows the column again.
    QTRY_VERIFY(fixture.table->horizontalHeader()->findChildren<QMenu *>().size() == 1);
    // The old menu has been replaced, so the new one is looked up before use.
    menu = fixture.table->horizontalHeader()->findChild<QMenu *>();
    german = menu->actions().last();
    QVERIFY(!german->isChecked());
    german->trigger();
    QVERIFY(!fixture.table->isColumnHidden(TokenTableFixture::GermanColumn));
    QVERIFY(fixture.texts.language(QStringLiteral("de"))->languageVisible());
}

// Clicks on cells post current-token and current-language notifications. The token list is
// replaced on each post while languages are appended, so afterwards tokens holds the key of the
// last clicked row and languages every language posted.
void TokenTableViewTest::clicksAnnounceTheCurrentTokenAndLanguage()
{
    TokenTableFixture fixture;
    fixture.window.show();
    QList<Token *> tokens;
    QList<Language *> languages;
    // The address of this local serves as the observer identity used to remove both observers.
    int observer = 0;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(&observer, XRCurrentTokenChangedNotification, nullptr,
        [&](const Notification &note) { tokens = note.object().value<QList<Token *>>(); });
    center.addObserver(&observer, XRCurrentLanguageChangedNotification, nullptr,
        [&](const Notification &note) { languages.append(note.object().value<Language *>()); });
    const auto click = [&fixture](int row, int column) {
        const QRect cell = fixture.table->visualRect(fixture.model()->index(row, column));
        QTest::mouseClick(fixture.table->viewport(), Qt::LeftButton, {}, cell.center());
    };

    // A click in row 2's German cell posts German as the current language.
    click(2, TokenTableFixture::GermanColumn);
    // A click in row 1's name column makes banana current but adds no language entry.
    click(1, TokenTableFixture::NameColumn);
    // The observer lambdas capture locals by reference, so they are removed before those locals go
    // out of scope.
    center.removeObserver(&observer);

    QCOMPARE(tokens, QList<Token *>({ fixture.token(QStringLiteral("banana")) }));
    QCOMPARE(languages, QList<Language *>({ fixture.texts.language(QStringLiteral("de")) }));
    QCOMPARE(fixture.table->cursorRow(), 1);
    QCOMPARE(fixture.table->cursorColumn(), TokenTableFixture::NameColumn);
}

// Creates the application object QTest needs and runs every slot of the test class.
QTEST_MAIN(TokenTableViewTest)
#include "tst_tokentableview.moc"
