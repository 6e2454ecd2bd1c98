#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

// The bytes of every file below a folder as they were when it was made, for comparing
// after a save. Hard links cost no copy: an atomic save puts a new file in place and the
// link keeps the old one. Where a link cannot be made the file is copied.
class DiskCopy
{
public:
    explicit DiskCopy(const QString &folder);

    // Empty for a file that was not there.
    QByteArray bytes(const QString &path) const;

private:
    QTemporaryDir m_dir;
    QHash<QString, QString> m_copies;
};
