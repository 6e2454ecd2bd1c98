/*
 * Connects a token table view to its data source and keeps the language columns in step with the
 * current file, or with the last scan's languages, and with each language's visibility flag.
 * setLocalizationTableView must run first: it installs the model, the column-width keeper and this
 * object as the view's delegate, which awakeFromNib and documentLoadingFinished then use.
 * awakeFromNib registers for the loading and visibility notifications. documentLoadingFinished
 * rebuilds the columns and, once only, starts posting the selected tokens on each selection
 * change. Header visibility changes come back through tableColumnChanged, which writes them to the
 * languages and posts the notification that rebuilds the columns.
 */
#include "ui/table/XRTokenLocalizationController.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/ProjectSearchText.h"
#include "model/Token.h"
#include "platform/NotificationCenter.h"
#include "ui/table/CustomHeadersMenu.h"
#include "ui/table/FilteredTokenArrayController.h"
#include "ui/table/TokenTableColumnWidths.h"
#include "ui/table/XRLocalizationTableView.h"
#include "ui/table/XRTokenLocalizationTableViewDataSource.h"

#include <QHeaderView>

#include <algorithm>

XRTokenLocalizationController::XRTokenLocalizationController(DerevireduvuZurevaDocument *document, QObject *parent)
    : QObject(parent), m_document(document)
{ }

XRTokenLocalizationController::~XRTokenLocalizationController()
{
    // Removes this object's registrations from the notification center, so the lambdas that
    // capture this are not called once it is gone.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void XRTokenLocalizationController::setLocalizationTableView(
    XRLocalizationTableView *tableView, XRTokenLocalizationTableViewDataSource *dataSource)
{
    m_localizationTableView = tableView;
    m_dataSource = dataSource;
    // setModel gives the view a new selection model, which documentLoadingFinished connects to
    // later, so the model must be in place first.
    tableView->setModel(dataSource);
    m_columnWidths = new TokenTableColumnWidths(tableView, dataSource, this);
    tableView->setTableDelegate(this);
    // A single click reports only the column; tableAction ignores fixed columns and makes a
    // language column's language current.
    connect(tableView, &XRLocalizationTableView::clicked, this,
        [this](const QModelIndex &index) { tableAction(index.column()); });
}

void XRTokenLocalizationController::awakeFromNib()
{
    // A second call would register every observer twice.
    if (m_awakeFromNibDone)
        return;
    m_awakeFromNibDone = true;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Loading-finished is heard only from this document, while visibility changes from any sender
    // rebuild the columns.
    center.addObserver(this, XRDerevireduvuZurevaDocumentLoadingFinishedNotification, m_document,
        [this](const Notification &) { documentLoadingFinished(); });
    center.addObserver(this, XRVisibleLanguagesChangedNotification, nullptr,
        [this](const Notification &) { rebuildLanguageColumns(); });
    CustomHeadersMenu::constructTableHeaderContextMenu(m_localizationTableView, this);
    // If loading ended before this call, the notification will not come again, so the columns are
    // built now.
    if (m_document->documentLoadingFinished())
        documentLoadingFinished();
}

void XRTokenLocalizationController::documentLoadingFinished()
{
    // The path is set before the rebuild, whose applyWidths call follows it.
    m_columnWidths->setDocumentPath(m_document->fileUrl().toLocalFile());
    rebuildLanguageColumns();
    // Every file's search text is folded in the background, so that a first search in
    // any file finds it ready.
    contentController()->searchText().foldAll();
    // This runs from the notification and from awakeFromNib; the flag keeps a single selection
    // connection, so each selection change posts once.
    if (m_observingActive)
        return;
    m_observingActive = true;
    connect(m_localizationTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &XRTokenLocalizationController::postCurrentTokenChanged);
}

void XRTokenLocalizationController::setCurrentFile(File *file)
{
    m_currentFile = file;
    // The scan's languages are cleared, so with a null file the rebuild shows no language column
    // at all.
    m_lastScanSelected = false;
    m_lastScanLanguages.clear();
    rebuildLanguageColumns();
}

void XRTokenLocalizationController::showLastScan(const QList<Token *> &tokens, const QList<Language *> &languages)
{
    Q_UNUSED(tokens) // the rows are the concrete table's
    m_currentFile = nullptr;
    m_lastScanSelected = true;
    m_lastScanLanguages = languages;
    rebuildLanguageColumns();
}

void XRTokenLocalizationController::postCurrentTokenChanged()
{
    // The tokens arrive in row order, as selectedTokens sorts them.
    NotificationCenter::defaultCenter().post(XRCurrentTokenChangedNotification, QVariant::fromValue(selectedTokens()));
}

QList<Language *> XRTokenLocalizationController::orderedLanguages() const
{
    return Language::findLanguagesInColumnOrder(m_dataSource->context());
}

QStringList XRTokenLocalizationController::fixedColumns() const
{
    return { XRTableViewColumnTokenName, XRTableViewColumnTokenComments, XRTableViewColumnTokenWarning };
}

void XRTokenLocalizationController::tableColumnChanged(int column)
{
    // Every language whose name matches the column takes the column's hidden state as its
    // visibility; the notification then rebuilds the columns in every controller that listens.
    const QString identifier = m_dataSource->columnIdentifier(column);
    for (Language *language : orderedLanguages()) {
        if (language->name() == identifier)
            language->setLanguageVisible(!m_localizationTableView->isColumnHidden(column));
    }
    NotificationCenter::defaultCenter().post(XRVisibleLanguagesChangedNotification);
}

void XRTokenLocalizationController::rebuildLanguageColumns()
{
    QList<Language *> languages;
    for (Language *language : orderedLanguages()) {
        // Store order is kept and only the file's languages (or, with no file, the scan's) are
        // picked. Example: store order en, de, fr and a file with fr and en give columns en at
        // FirstLanguageColumn and fr at FirstLanguageColumn + 1.
        if (m_currentFile ? m_currentFile->languages().contains(language) : m_lastScanLanguages.contains(language))
            languages.append(language);
    }
    // The data source takes the new columns before the hidden states are set, so the indices below
    // refer to them.
    m_dataSource->setLanguageColumns(languages);
    for (qsizetype position = 0; position < languages.size(); ++position) {
        const int column = XRTokenLocalizationTableViewDataSource::FirstLanguageColumn + int(position);
        m_localizationTableView->setColumnHidden(column, !languages[position]->languageVisible());
    }
    m_columnWidths->applyWidths();
    // Rebuilt last, so the header menu lists the new columns with their hidden state.
    CustomHeadersMenu::constructTableHeaderContextMenu(m_localizationTableView, this);
}

void XRTokenLocalizationController::tableAction(int column)
{
    const QString identifier = m_dataSource->columnIdentifier(column);
    // Negative columns, columns without an identifier and the fixed name, comments and warning
    // columns change nothing.
    if (column < 0 || identifier.isEmpty()
        || XRTokenLocalizationTableViewDataSource::isFixedColumnIdentifier(identifier))
        return;
    // A name the store does not know gives nullptr and posts nothing.
    if (Language *language = m_dataSource->cachedLanguageWithName(identifier))
        NotificationCenter::defaultCenter().post(XRCurrentLanguageChangedNotification, language);
}

bool XRTokenLocalizationController::isFileStructureEditable() const
{
    // With no file, as for the last scan, the type is empty, which is neither XIB nor storyboard,
    // so the structure counts as editable.
    const QString type = m_currentFile ? m_currentFile->fileType() : QString();
    return type != XRFileTypeXIB && type != XRFileTypeStoryboard;
}

void XRTokenLocalizationController::deleteSelectionFromTableView(XRLocalizationTableView *)
{
    // The view argument is unused; the subclass's removeSelectedTokens decides what goes.
    removeSelectedTokens();
}
