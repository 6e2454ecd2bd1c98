/*
 * Holds the log's entries as a flat table model. Appends arrive in one insertion, removal by file
 * goes run by run from the end, and deletions in the store are passed on to each entry. Each entry
 * carries an index that appendEntries and removeEntriesOfFile keep equal to its row. For the type
 * column, data serves the type's image as decoration; for every column it serves the same text for
 * display and tooltip.
 */
#include "ui/log/LoggingObjectsModel.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "ui/log/LoggingImage.h"

LoggingObjectsModel::LoggingObjectsModel(QObject *parent) : QAbstractTableModel(parent)
{ }

void LoggingObjectsModel::appendEntries(const QList<LoggingObject> &entries)
{
    if (entries.isEmpty())
        return;
    const qsizetype first = m_entries.size();
    // Example: with 5 entries and 3 new ones, rows 5 to 7 are announced before the appends.
    beginInsertRows({}, int(first), int(first + entries.size() - 1));
    // Taken by value, so setIndex numbers the copy that is stored, not the caller's list.
    for (LoggingObject entry : entries) {
        entry.setIndex(m_entries.size());
        m_entries.append(entry);
    }
    endInsertRows();
}

void LoggingObjectsModel::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

QList<LoggingObject> LoggingObjectsModel::removeEntriesOfFile(const File *file)
{
    QList<LoggingObject> removed;
    if (!file)
        return removed;
    // From the end, one removal per run of neighbouring rows.
    for (qsizetype last = m_entries.size() - 1; last >= 0; --last) {
        if (m_entries[last].file() != file)
            continue;
        qsizetype first = last;
        while (first > 0 && m_entries[first - 1].file() == file)
            --first;
        beginRemoveRows({}, int(first), int(last));
        removed = m_entries.mid(first, last - first + 1) + removed;
        m_entries.remove(first, last - first + 1);
        endRemoveRows();
        // Setting last to first lets the loop's decrement go on just above the run removed.
        last = first;
    }
    // The entries left are renumbered so that each index matches its new row.
    for (qsizetype row = 0; row < m_entries.size(); ++row)
        m_entries[row].setIndex(row);
    return removed;
}

void LoggingObjectsModel::forgetObjects(const QSet<const ManagedObject *> &objects)
{
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        // Only entries that report a change get dataChanged, across all their columns.
        if (m_entries[row].forgetObjects(objects))
            emit dataChanged(index(int(row), 0), index(int(row), ColumnCount - 1));
    }
}

int LoggingObjectsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int LoggingObjectsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LoggingObjectsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const LoggingObject &entry = m_entries[index.row()];
    if (role == Qt::DecorationRole && index.column() == TypeColumn)
        return LoggingImage::named(entry.typeImage());
    // The tooltip repeats the display text, so a message cut off in its column can still be read.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case TypeColumn:
        return entry.loggingTypeString();
    case MessageColumn:
        return entry.message();
    case FileColumn:
        return fileText(entry);
    case LanguageColumn:
        return entry.language() ? entry.language()->longName() : QString();
    default:
        return {};
    }
}

// Without a file, the stored path. With one, the directory's relative path is put in front: "res"
// and "x.strings" give "res/x.strings".
QString LoggingObjectsModel::fileText(const LoggingObject &entry) const
{
    const File *file = entry.file();
    if (!file)
        return entry.filePath();
    const LocalizedDirectory *directory = file->localizedDirectory();
    if (!directory || directory->relativePath().isEmpty())
        return file->path();
    return directory->relativePath() + QLatin1Char('/') + file->path();
}

QVariant LoggingObjectsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TypeColumn:
        return tr("Type");
    case MessageColumn:
        return tr("Message");
    case FileColumn:
        return tr("File");
    case LanguageColumn:
        return tr("Language");
    default:
        return {};
    }
}
