#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Replaces a file's bytes so that a crash leaves the old or the new bytes whole: through
// a temporary file renamed over it, keeping the file's owner and group where the process
// may. A file with more than one hard link is rewritten in place instead (a rename
// would break the link), once a complete copy of the new bytes is on disk beside it;
// the copy goes when the file is written, and stays when writing it failed.
class AtomicFileWriter
{
public:
    // Writes the new bytes into a device; false when that failed.
    using Fill = std::function<bool(QIODevice &device)>;

    // False with the system's reason when the file could not be replaced.
    static bool write(const QString &path, const Fill &fill, QString &reason);
    // Where the copy of a hard-linked file's new bytes is kept while it is written.
    static QString copyPath(const QString &path);

private:
    static bool writeInPlace(const QString &path, const Fill &fill, QString &reason);
};
