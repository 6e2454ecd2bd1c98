#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

// The bytes of every file below a folder as they were when it was made, for comparing
// after a save. Copies, not hard links: a save writes a hard-linked file in place.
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
