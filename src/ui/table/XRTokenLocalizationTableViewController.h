#pragma once

#include "ui/table/LPExpandingTextField.h"
#include "ui/table/XRTokenLocalizationController.h"

#include <QPoint>

class ManagedObjectContext;
class SegmentedControl;
class XRDocumentWindow;
struct ObjectsChange;

// The document window's token table controller: the rows of the current file filtered
// and searched, cell reads and writes, the add/remove/copy/paste commands, the jumps
// between warnings, and the overlay editor that edits one cell at a time. Every
// committed edit is one undo step of the document's context.
class XRTokenLocalizationTableViewController : public XRTokenLocalizationController
{
    Q_OBJECT

public:
    // The filter control's segments are those of FilteredTokenArrayController::TokenFilter.
    XRTokenLocalizationTableViewController(DerevireduvuZurevaDocument *document, XRLocalizationTableView *tableView,
        QLineEdit *searchField, SegmentedControl *filterSegmentedControl, QObject *parent = nullptr);
    // Lays the table, its filter control and the controller into the window's table pane.
    static XRTokenLocalizationTableViewController *createInWindow(
        XRDocumentWindow *window, DerevireduvuZurevaDocument *document);

    FilteredTokenArrayController *contentController() const override { return m_tokenArrayController; }
    FilteredTokenArrayController *tokenArrayController() const { return m_tokenArrayController; }
    void setCurrentFile(File *file) override;
    void showLastScan(const QList<Token *> &tokens, const QList<Language *> &languages) override;

    QList<Token *> selectedTokens() const override;
    Token *selectedToken() const override;

    // A cell by its column in the table's model.
    QString valueForRow(int row, int column) const;
    void setValue(const QString &value, int row, int column);

    bool isEditing() const { return m_isEditing; }
    LPExpandingTextField *editorTextField() const { return m_editorTextField; }
    // Nothing while an edit runs or for a column that cannot be edited.
    void editTableRow(int row, int column, const QString &replacementString) override;
    void editTableRow(int row, int column) override;

public slots:
    void selectToken(Token *token) override;
    void editToken(Token *token);
    void addToken() override;
    void removeSelectedTokens() override;
    void copySelection() override;
    void pasteTextToSelectedCell() override;
    void filterLocalizationTable();
    void searchFieldChanged();
    void jumpToNextWarning();
    void jumpToPreviousWarning();

private:
    ManagedObjectContext *context() const;
    // The rows' order from the "tokenSortOrder" setting.
    void applyTokenSortOrder();
    void contextObjectsDidChange(const ObjectsChange &change);
    void arrangedObjectsChanged();
    void openEditor(int row, int column, const QString *replacementString);
    void delayedEditWithValue(const QPoint &cell);
    void removeEditorTextFieldFromView();
    void repositionEditor();
    void invalidateRowHeights();
    int heightOfRow(int row) const;
    void tableViewColumnDidResize();
    void tableViewDoubleAction(const QModelIndex &index);
    void controlTextDidEndEditing();
    void doCommandBySelector(LPExpandingTextField::Command command);
    LPExpandingTextField *makeEditorTextField();

    FilteredTokenArrayController *m_tokenArrayController;
    SegmentedControl *m_filterSegmentedControl;
    LPExpandingTextField *m_editorTextField = nullptr;
    bool m_isEditing = false;
    bool m_didCancel = false;
    int m_lastKnownRow = -1;
    int m_lastKnownColumn = -1;
    // The row made tall for the edit, or -1.
    int m_expandedRow = -1;
};
