#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

// How another program changes a file: in place, through the file itself, or atomically,
// by renaming a new file over it.
inline bool writeInPlace(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

inline bool writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
