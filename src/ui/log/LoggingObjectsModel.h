#pragma once

#include "project/LoggingObject.h"

#include <QAbstractTableModel>
#include <QList>

class File;

// The rows of the log: its entries in the order they were added (their index), with
// the type's image and text, the message, the file and the language.
class LoggingObjectsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { TypeColumn, MessageColumn, FileColumn, LanguageColumn, ColumnCount };

    explicit LoggingObjectsModel(QObject *parent = nullptr);

    const QList<LoggingObject> &entries() const { return m_entries; }
    // Appends in one insertion; each entry's index is its row.
    void appendEntries(const QList<LoggingObject> &entries);
    void clear();
    // Takes out the file's entries and hands them back; the others keep their order
    // and are numbered anew.
    QList<LoggingObject> removeEntriesOfFile(const File *file);
    // Entries let go of objects deleted from the store.
    void forgetObjects(const QSet<const ManagedObject *> &objects);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString fileText(const LoggingObject &entry) const;

    QList<LoggingObject> m_entries;
};
