#pragma once

#include <QString>

class Token;
class XRLocalizationTableView;

// What the token table view asks of its controller: the edits and deletions its keys
// start, and the token its context menu copies a macro call for.
class XRLocalizationTableViewDelegate
{
public:
    virtual ~XRLocalizationTableViewDelegate() = default;

    virtual void deleteSelectionFromTableView(XRLocalizationTableView *tableView) = 0;
    // Opens the editor on the cell with the text as its content.
    virtual void editTableRow(int row, int column, const QString &replacementString) = 0;
    // Opens the editor on the cell with the cell's own text.
    virtual void editTableRow(int row, int column) = 0;
    virtual Token *selectedToken() const = 0;
    // Keys may be added and removed (not for interface files, whose keys ibtool owns).
    virtual bool isFileStructureEditable() const = 0;
};
