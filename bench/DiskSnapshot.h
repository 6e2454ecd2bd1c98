#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The size, modification time and inode of every file below a folder, taken before and
// after a save to tell which files it wrote (an atomic write changes the inode).
class DiskSnapshot
{
public:
    struct Difference
    {
        qint64 files = 0;
        // The current sizes of the written files.
        qint64 bytes = 0;
        QStringList paths;
    };

    explicit DiskSnapshot(const QString &folder);

    // Files that appeared, vanished or changed since `before`, in path order.
    Difference differenceFrom(const DiskSnapshot &before) const;

private:
    struct Entry
    {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        bool operator==(const Entry &) const = default;
    };

    QHash<QString, Entry> m_entries;
};
