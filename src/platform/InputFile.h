#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

// The one way the program reads a file: only a regular file (links resolved) of at most
// maximumSize() bytes. A FIFO, a device or a socket would block the read or never end
// it, and a huge file would take the memory that every open document shares. Each file
// costs one status call on the opened descriptor, nothing per byte.
class InputFile
{
public:
    // The setting that holds the limit, in bytes; 512 MB when it is not set.
    static const QString MaximumSizeKey;
    static constexpr qint64 DefaultMaximumSize = qint64(512) * 1024 * 1024;

    // Opens the file for reading; false with the reason (without the path) when it is no
    // regular file, is larger than the limit or cannot be opened.
    static bool open(QFile &file, const QString &path, QString &reason);
    // The file's bytes, or nothing with the reason. Allocating them may throw std::bad_alloc.
    static std::optional<QByteArray> readAll(const QString &path, QString &reason);
    static qint64 maximumSize();
};
