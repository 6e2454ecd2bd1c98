#pragma once

#include "ui/table/CustomizableHeadersDelegate.h"
#include "ui/table/XRTokenLocalizationDataSource.h"

#include <QIcon>
#include <QStringList>

class FilteredTokenArrayController;
class ManagedObject;
class Token;
struct ObjectsChange;

inline const QString XRTableViewColumnTokenName = QStringLiteral("XRTableViewColumnTokenName");
inline const QString XRTableViewColumnTokenComments = QStringLiteral("XRTableViewColumnTokenComments");
inline const QString XRTableViewColumnTokenWarning = QStringLiteral("XRTableViewColumnTokenWarning");

// The token table's model: one row per arranged token, the warning, name and comments
// columns, then one column per language. It reads the store on demand and keeps no copy
// of the texts; a change of the main context becomes the narrowest dataChanged() it can
// be, and only a new arrangement of the rows resets the model.
class XRTokenLocalizationTableViewDataSource : public XRTokenLocalizationDataSource
{
    Q_OBJECT

public:
    enum Role {
        // Header data: the column's identifier (a fixed identifier or a language name).
        ColumnIdentifierRole = CustomizableHeadersDelegate::ColumnIdentifierRole,
        // Cell data: the grey text an empty language cell shows.
        PlaceholderRole
    };
    enum FixedColumn { WarningColumn = 0, NameColumn = 1, CommentsColumn = 2, FirstLanguageColumn = 3 };

    explicit XRTokenLocalizationTableViewDataSource(
        FilteredTokenArrayController *tokenArrayController, QObject *parent = nullptr);

    ManagedObjectContext *context() const override;
    FilteredTokenArrayController *tokenArrayController() const { return m_tokenArrayController; }

    // The fixed columns followed by one column per language, in the given order.
    void setLanguageColumns(const QList<Language *> &languages);
    QString columnIdentifier(int column) const { return m_columnIdentifiers.value(column); }
    // -1 when no column has the identifier.
    int indexOfColumn(const QString &identifier) const { return int(m_columnIdentifiers.indexOf(identifier)); }
    static bool isFixedColumnIdentifier(const QString &identifier);
    Token *tokenAtRow(int row) const;

    // The text of a language cell; a null string for fixed columns and missing texts.
    QString objectValue(int row, int column) const;
    // The language of a language column; nullptr for fixed columns.
    Language *languageOfColumn(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The column of the language, -1 when the table shows none.
    int columnOfLanguage(const Language *language) const { return m_columnOfLanguage.value(language, -1); }

private:
    void contextObjectsDidChange(const ObjectsChange &change);
    // The row of the changed token or text, and its column (-1: the whole row); false
    // when the object is not shown.
    bool cellOfChangedObject(ManagedObject *object, int &row, int &column) const;
    QVariant languageCellData(const Token *token, int column, int role) const;

    FilteredTokenArrayController *m_tokenArrayController;
    QStringList m_columnIdentifiers;
    QHash<const Language *, int> m_columnOfLanguage;
    QIcon m_warningIcon;
};
