/*
 * Records the size, nanosecond modification time and inode of every file below a folder when
 * constructed. differenceFrom compares two such records by path to count the files added, changed
 * or removed between them.
 */
#include "DiskSnapshot.h"

#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

#include <algorithm>

DiskSnapshot::DiskSnapshot(const QString &folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status
        {
        };
        if (stat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        // The time is folded into one number: 2 seconds and 5 nanoseconds give 2000000005.
        m_entries.insert(path,
            { status.st_size, qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec, status.st_ino });
    }
}

DiskSnapshot::Difference DiskSnapshot::differenceFrom(const DiskSnapshot &before) const
{
    Difference difference;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // A path missing from `before` gets an entry of size -1, which no stat size equals, so new
        // files always count as changed.
        if (before.m_entries.value(it.key(), Entry { -1, -1, 0 }) == it.value())
            continue;
        ++difference.files;
        difference.bytes += it.value().size;
        difference.paths.append(it.key());
    }
    // Removed files count toward `files` but add no bytes, since they no longer have a size.
    for (auto it = before.m_entries.cbegin(); it != before.m_entries.cend(); ++it) {
        if (!m_entries.contains(it.key())) {
            ++difference.files;
            difference.paths.append(it.key());
        }
    }
    std::sort(difference.paths.begin(), difference.paths.end());
    return difference;
}
