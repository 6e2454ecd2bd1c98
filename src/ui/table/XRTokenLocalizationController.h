#pragma once

#include "ui/table/CustomizableHeadersDelegate.h"
#include "ui/table/XRLocalizationTableViewDelegate.h"

#include <QList>
#include <QObject>

class DerevireduvuZurevaDocument;
class File;
class FilteredTokenArrayController;
class Language;
class QLineEdit;
class TokenTableColumnWidths;
class XRLocalizationTableView;
class XRTokenLocalizationTableViewDataSource;

inline const QString XRVisibleLanguagesChangedNotification = QStringLiteral("XRVisibleLanguagesChangedNotification");
inline const QString XRCurrentTokenChangedNotification = QStringLiteral("XRCurrentTokenChangedNotification");
inline const QString XRCurrentLanguageChangedNotification = QStringLiteral("XRCurrentLanguageChangedNotification");
// Posted by the preferences when the "tokenSortOrder" setting changed.
inline const QString XRTokenSortOrderChangedNotification = QStringLiteral("XRTokenSortOrderChangedNotification");

// Base of the controllers of a table that shows tokens with one column per language:
// builds the language columns for the current file, keeps them in step with the
// languages' visibility, and announces the current token and language.
class XRTokenLocalizationController : public QObject,
                                      public CustomizableHeadersDelegate,
                                      public XRLocalizationTableViewDelegate
{
    Q_OBJECT

public:
    explicit XRTokenLocalizationController(DerevireduvuZurevaDocument *document, QObject *parent = nullptr);
    ~XRTokenLocalizationController() override;

    DerevireduvuZurevaDocument *document() const { return m_document; }
    XRLocalizationTableView *localizationTableView() const { return m_localizationTableView; }
    XRTokenLocalizationTableViewDataSource *dataSource() const { return m_dataSource; }
    QLineEdit *searchTextField() const { return m_searchTextField; }
    void setSearchTextField(QLineEdit *field) { m_searchTextField = field; }

    // The file whose keys the table shows (the navigation's selection), or the keys and
    // languages of the last source scan (the "Last Scan" node), whose keys cannot be
    // removed from the table.
    File *currentFile() const { return m_currentFile; }
    bool isLastScanSelected() const { return m_lastScanSelected; }
    virtual void setCurrentFile(File *file);
    virtual void showLastScan(const QList<Token *> &tokens, const QList<Language *> &languages);

    // Every language of the store, in the languages' sort order.
    QList<Language *> orderedLanguages() const;
    QStringList fixedColumns() const override;
    void tableColumnChanged(int column) override;
    bool isFileStructureEditable() const override;
    void deleteSelectionFromTableView(XRLocalizationTableView *tableView) override;

    virtual FilteredTokenArrayController *contentController() const = 0;
    virtual QList<Token *> selectedTokens() const = 0;

public slots:
    void rebuildLanguageColumns();
    virtual void selectToken(Token *token) = 0;
    virtual void addToken() = 0;
    virtual void removeSelectedTokens() = 0;
    virtual void copySelection() = 0;
    virtual void pasteTextToSelectedCell() = 0;

protected:
    // Once, after the table view is set: starts listening, and builds the columns at once
    // when the document has finished loading already.
    void awakeFromNib();
    // Takes ownership of nothing: the view belongs to its window, the data source to the view.
    void setLocalizationTableView(
        XRLocalizationTableView *tableView, XRTokenLocalizationTableViewDataSource *dataSource);
    void documentLoadingFinished();
    void tableAction(int column);

private:
    void postCurrentTokenChanged();

    DerevireduvuZurevaDocument *m_document;
    XRLocalizationTableView *m_localizationTableView = nullptr;
    XRTokenLocalizationTableViewDataSource *m_dataSource = nullptr;
    TokenTableColumnWidths *m_columnWidths = nullptr;
    QLineEdit *m_searchTextField = nullptr;
    File *m_currentFile = nullptr;
    bool m_lastScanSelected = false;
    QList<Language *> m_lastScanLanguages;
    bool m_observingActive = false;
    bool m_awakeFromNibDone = false;
};
