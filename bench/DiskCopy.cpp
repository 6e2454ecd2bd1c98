/*
 * Copies every file below a folder, hidden and system files included, into a temporary directory
 * when constructed. Each copy is named by the number of copies made so far, and a hash maps the
 * original path to its copy. bytes() later reads a file's copy, so callers can compare a file's
 * contents before and after something rewrites it.
 */
#include "DiskCopy.h"

#include <QDirIterator>
#include <QFile>

DiskCopy::DiskCopy(const QString &folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString copy = m_dir.filePath(QString::number(m_copies.size()));
        // Only successful copies are recorded, so a file that failed to copy reads as empty, like
        // a new one. Its number is then reused by the next file.
        if (QFile::copy(path, copy))
            m_copies.insert(path, copy);
    }
}

QByteArray DiskCopy::bytes(const QString &path) const
{
    // A file made since the copy was taken had no bytes.
    const auto copy = m_copies.constFind(path);
    if (copy == m_copies.cend())
        return {};
    QFile file(*copy);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
