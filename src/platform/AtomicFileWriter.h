#pragma once

#include "platform/WriteScope.h"

#include <QString>

#include <functional>

class QIODevice;

// Replaces a file's bytes so that a crash leaves the old or the new bytes whole: through
// a temporary file renamed over it, keeping the file's mode, owner and group (the last
// two where the process may). A file with more than one hard link is rewritten in place
// instead (a rename would break the link), once a complete copy of the new bytes is on
// disk beside it; the copy goes when the file is written, and stays when writing it
// failed. Links are resolved first: the file they lead to is written, and only when it
// lies in the write's scope. Every temporary file is made new and exclusive, never
// through a link that someone planted at its name.
class AtomicFileWriter
{
public:
    // Writes the new bytes into a device; false when that failed.
    using Fill = std::function<bool(QIODevice &device)>;

    // False with the reason when the file could not be replaced.
    static bool write(const QString &path, const WriteScope &scope, const Fill &fill, QString &reason);
};
