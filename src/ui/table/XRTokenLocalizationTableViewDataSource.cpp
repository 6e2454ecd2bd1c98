/*
 * Serves the token table's cells straight from the arranged tokens of the
 * FilteredTokenArrayController, so rowCount, data and tokenAtRow all index the same arranged list.
 * The column identifiers hold the three fixed columns and then one language name per column.
 * setLanguageColumns rebuilds these identifiers, the language-to-column map and the language cache
 * inside one model reset. The controller's arrangement signals wrap every reordering in
 * beginResetModel/endResetModel. Edits to the store arrive through the context's objectsDidChange
 * and become dataChanged ranges limited to the rows and cells they touch.
 */
#include "ui/table/XRTokenLocalizationTableViewDataSource.h"

#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "ui/table/FilteredTokenArrayController.h"

#include <QApplication>
#include <QMap>
#include <QStyle>

namespace {
// Beyond this many changed rows one dataChanged() over the table is cheaper than many.
constexpr qsizetype ManyChangedRows = 64;
} // namespace

// The fixed identifiers are listed in the order of WarningColumn, NameColumn and CommentsColumn,
// which data() switches on by index; setLanguageColumns trims back to FirstLanguageColumn and so
// keeps them.
XRTokenLocalizationTableViewDataSource::XRTokenLocalizationTableViewDataSource(
    FilteredTokenArrayController *tokenArrayController, QObject *parent)
    : XRTokenLocalizationDataSource(parent),
      m_tokenArrayController(tokenArrayController),
      m_columnIdentifiers { XRTableViewColumnTokenWarning, XRTableViewColumnTokenName, XRTableViewColumnTokenComments },
      m_warningIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning))
{
    // The reset pair follows the arrangement signals so the view never reads rows by index while
    // the arranged list is being replaced.
    connect(tokenArrayController, &FilteredTokenArrayController::arrangementAboutToChange, this,
        &XRTokenLocalizationTableViewDataSource::beginResetModel);
    connect(tokenArrayController, &FilteredTokenArrayController::arrangementChanged, this,
        &XRTokenLocalizationTableViewDataSource::endResetModel);
    // Without a context no change notifications are connected, and cells refresh only on the next
    // arrangement or column change.
    if (ManagedObjectContext *context = tokenArrayController->managedObjectContext()) {
        connect(context, &ManagedObjectContext::objectsDidChange, this,
            &XRTokenLocalizationTableViewDataSource::contextObjectsDidChange);
    }
}

ManagedObjectContext *XRTokenLocalizationTableViewDataSource::context() const
{
    return m_tokenArrayController->managedObjectContext();
}

void XRTokenLocalizationTableViewDataSource::setLanguageColumns(const QList<Language *> &languages)
{
    // The column count and each column's meaning change between these calls, so the whole model is
    // reset rather than columns inserted or removed.
    beginResetModel();
    // Cutting back to FirstLanguageColumn drops the old language columns but keeps the fixed ones;
    // with two languages, French then German, they land at columns 3 and 4.
    m_columnIdentifiers.resize(FirstLanguageColumn);
    m_columnOfLanguage.clear();
    for (const Language *language : languages) {
        // The column is the list's size before the append, which keeps the map and the identifier
        // list in step.
        m_columnOfLanguage.insert(language, int(m_columnIdentifiers.size()));
        m_columnIdentifiers.append(language->name());
    }
    // The cache is rebuilt before endResetModel because headers and cells look languages up by
    // name through cachedLanguageWithName once the view reloads.
    rebuildLanguageCacheWithLanguages(languages);
    endResetModel();
}

bool XRTokenLocalizationTableViewDataSource::isFixedColumnIdentifier(const QString &identifier)
{
    return identifier == XRTableViewColumnTokenName || identifier == XRTableViewColumnTokenComments
        || identifier == XRTableViewColumnTokenWarning;
}

Token *XRTokenLocalizationTableViewDataSource::tokenAtRow(int row) const
{
    // QList::value gives nullptr for a row outside the arranged list, which every caller here
    // treats as no token.
    return m_tokenArrayController->arrangedObjects().value(row);
}

QString XRTokenLocalizationTableViewDataSource::objectValue(int row, int column) const
{
    const QString identifier = columnIdentifier(column);
    const Token *token = tokenAtRow(row);
    // Rows past the end, columns past the end (QStringList::value gives an empty identifier) and
    // the fixed columns all yield a null string.
    if (!token || identifier.isEmpty() || isFixedColumnIdentifier(identifier))
        return {};
    // A token with no text for the column's language also yields a null string.
    const LocalizedString *string = token->localizedStringForLanguage(cachedLanguageWithName(identifier));
    return string ? string->localizedString() : QString();
}

Language *XRTokenLocalizationTableViewDataSource::languageOfColumn(int column) const
{
    const QString identifier = columnIdentifier(column);
    // An out-of-range column has an empty identifier and ends here as nullptr, like a fixed
    // column.
    if (identifier.isEmpty() || isFixedColumnIdentifier(identifier))
        return nullptr;
    return cachedLanguageWithName(identifier);
}

int XRTokenLocalizationTableViewDataSource::rowCount(const QModelIndex &parent) const
{
    // The table is flat: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : int(m_tokenArrayController->arrangedObjects().size());
}

int XRTokenLocalizationTableViewDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columnIdentifiers.size());
}

QVariant XRTokenLocalizationTableViewDataSource::data(const QModelIndex &index, int role) const
{
    const Token *token = tokenAtRow(index.row());
    if (!token)
        return {};
    // The tooltip is answered before the column switch, so every cell of the row, the warning cell
    // included, shows the token's message; an empty message gives no tooltip.
    if (role == Qt::ToolTipRole)
        return token->message().isEmpty() ? QVariant() : QVariant(token->message());
    switch (index.column()) {
    case WarningColumn:
        // Only the presence of a warning image is tested; the style's warning icon is drawn
        // whatever image it names.
        if (role == Qt::DecorationRole && !token->warningImage().isEmpty())
            return m_warningIcon;
        return {};
    case NameColumn:
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(token->name()) : QVariant();
    case CommentsColumn:
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(token->comments()) : QVariant();
    default:
        // Every column from FirstLanguageColumn on is a language column.
        return languageCellData(token, index.column(), role);
    }
}

QVariant XRTokenLocalizationTableViewDataSource::languageCellData(const Token *token, int column, int role) const
{
    // Other roles return before the language lookup, so the view's many role queries cost nothing
    // for language cells.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != PlaceholderRole && role != Qt::TextAlignmentRole)
        return {};
    const LocalizedString *string = token->localizedStringForLanguage(cachedLanguageWithName(columnIdentifier(column)));
    if (role == Qt::TextAlignmentRole) {
        // Arabic or Hebrew text starts at the right edge, as it reads.
        const bool rightToLeft = string && string->localizedString().isRightToLeft();
        return int(Qt::AlignTop | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    }
    // The placeholder appears only when no LocalizedString exists; an existing but empty text
    // shows no placeholder.
    if (role == PlaceholderRole)
        return string ? QVariant() : QVariant(tr("no translation"));
    return string ? QVariant(string->localizedString()) : QVariant();
}

QVariant XRTokenLocalizationTableViewDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the identifier list fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columnIdentifiers.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString identifier = m_columnIdentifiers[section];
    // This role is answered for every column before the display text, the warning column too.
    if (role == ColumnIdentifierRole)
        return identifier;
    if (role != Qt::DisplayRole)
        return {};
    if (identifier == XRTableViewColumnTokenWarning)
        return QString();
    if (identifier == XRTableViewColumnTokenName)
        return tr("Key");
    if (identifier == XRTableViewColumnTokenComments)
        return tr("Comments");
    // A language column shows the language's long name, or its raw identifier when the cache has
    // no language of that name.
    const Language *language = cachedLanguageWithName(identifier);
    return language ? language->longName() : identifier;
}

Qt::ItemFlags XRTokenLocalizationTableViewDataSource::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Every cell but the warning column is editable, the name and comments columns included.
    return index.column() == WarningColumn ? flags : flags | Qt::ItemIsEditable;
}

void XRTokenLocalizationTableViewDataSource::contextObjectsDidChange(const ObjectsChange &change)
{
    // Row -> changed column, or -1 for the whole row.
    QMap<int, int> changedCells;
    for (const QList<ManagedObject *> *objects : { &change.inserted, &change.updated, &change.deleted }) {
        for (ManagedObject *object : *objects) {
            int row = -1;
            int column = -1;
            if (!cellOfChangedObject(object, row, column))
                continue;
            const auto found = changedCells.constFind(row);
            // A second change in the same column keeps that column; a change in another column, or
            // to the token itself (-1), widens the row to -1. For example, French then German
            // texts of row 5 (columns 3 and 4) give 5 → 3, then 5 → -1, and the whole row is
            // refreshed.
            changedCells.insert(row, found == changedCells.cend() || *found == column ? column : -1);
        }
    }
    // Nothing that the table shows changed, so no signal is sent.
    if (changedCells.isEmpty())
        return;
    const int lastColumn = columnCount() - 1;
    // Past 64 rows a single range from the lowest to the highest changed row covers every column;
    // QMap keeps its keys sorted, so firstKey and lastKey are those bounds.
    if (changedCells.size() > ManyChangedRows) {
        emit dataChanged(index(changedCells.firstKey(), 0), index(changedCells.lastKey(), lastColumn));
        return;
    }
    for (auto it = changedCells.cbegin(); it != changedCells.cend(); ++it) {
        // -1 spans the row from column 0 to the last column; any other value is that single cell.
        const int first = it.value() < 0 ? 0 : it.value();
        const int last = it.value() < 0 ? lastColumn : it.value();
        emit dataChanged(index(it.key(), first), index(it.key(), last));
    }
}

// The caller passes row as -1, so an object that is neither a text nor a token leaves it there and
// is skipped.
bool XRTokenLocalizationTableViewDataSource::cellOfChangedObject(ManagedObject *object, int &row, int &column) const
{
    if (const auto *string = dynamic_cast<const LocalizedString *>(object)) {
        // A text of a language the table doesn't show gets -1 here, and its token's row is never
        // looked up.
        column = m_columnOfLanguage.value(string->language(), -1);
        row = column < 0 ? -1 : int(m_tokenArrayController->indexOfArrangedObject(string->token()));
    } else if (const auto *token = dynamic_cast<const Token *>(object)) {
        column = -1;
        row = int(m_tokenArrayController->indexOfArrangedObject(token));
    }
    return row >= 0;
}
