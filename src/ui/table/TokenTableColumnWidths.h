#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class XRLocalizationTableView;
class XRTokenLocalizationTableViewDataSource;

// The widths of the token table's columns: the warning column as wide as its image, the
// key column fitted to the longest keys (within bounds), a language column 250 wide;
// a width the user gave a column stays with the column's identifier, through hiding,
// showing and rebuilding the columns, and is remembered for the document in the
// settings, so that reopening it restores the widths.
class TokenTableColumnWidths : public QObject
{
    Q_OBJECT

public:
    static constexpr int LanguageColumnWidth = 250;
    static constexpr int KeyColumnMinimumWidth = 80;
    static constexpr int KeyColumnMaximumWidth = 320;
    // How many documents the settings remember widths for, the latest used first.
    static constexpr int RememberedDocuments = 20;

    TokenTableColumnWidths(
        XRLocalizationTableView *table, XRTokenLocalizationTableViewDataSource *dataSource, QObject *parent = nullptr);
    ~TokenTableColumnWidths() override;

    // Reads the widths remembered for the document at the path; an empty path remembers
    // nothing.
    void setDocumentPath(const QString &path);
    // Gives every column its width, after the columns or the rows changed.
    void applyWidths();
    // The widths the user gave, by column identifier.
    const QHash<QString, int> &userWidths() const { return m_userWidths; }

private:
    void columnResized(int column, int oldWidth, int newWidth);
    int fittedWidth(int column) const;
    int fittedKeyColumnWidth() const;
    int warningColumnWidth() const;
    // Writes the user's widths into the settings.
    void save();

    XRLocalizationTableView *m_table;
    XRTokenLocalizationTableViewDataSource *m_dataSource;
    QString m_documentPath;
    QHash<QString, int> m_userWidths;
    bool m_applying = false;
};
