/*
 * Reads input files only after a type and size check. openChecked opens the path without blocking
 * and takes the status of the opened descriptor. It hands the descriptor back only for a regular
 * file within maximumSize(), which reads the limit from user defaults on every call. open passes
 * that descriptor to a QFile, which then closes it; readAll reads it into a buffer one byte longer
 * than the status size. Paths that start with a colon skip these checks and go straight through
 * QFile.
 */
#include "platform/InputFile.h"

#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const QString InputFile::MaximumSizeKey = QStringLiteral("maximumFileSize");

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("InputFile", text);
}

QString systemReason()
{
    // Must run right after the failing system call, before anything else can overwrite errno.
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString sizeText(qint64 bytes)
{
    // The C locale and the traditional 1024-based units keep the text the same whatever the user's
    // locale is.
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString tooLargeReason(qint64 size)
{
    // Both the rounded size and the exact byte count are shown, because one decimal can make a
    // file just over the limit look equal to it.
    return tr("it is %1 (%2 bytes), more than the %3 that the setting \"%4\" allows")
        .arg(sizeText(size))
        .arg(size)
        .arg(sizeText(InputFile::maximumSize()), InputFile::MaximumSizeKey);
}

QString notRegularReason(mode_t mode)
{
    // Anything that is not a folder, FIFO or socket, such as a character or block device, gets the
    // last message.
    if (S_ISDIR(mode))
        return tr("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return tr("it is a named pipe (FIFO), not a regular file");
    if (S_ISSOCK(mode))
        return tr("it is a socket, not a regular file");
    return tr("it is a device, not a regular file");
}

// Qt's resources are part of the program, not input.
bool isResource(const QString &path)
{
    return path.startsWith(QLatin1Char(':'));
}

// A descriptor of the file when it is a regular file within the limit, else -1 with
// the reason. Opening does not wait for a FIFO's writer; the status is the opened
// file's, so nothing can be swapped in between.
int openChecked(const QString &path, qint64 &size, QString &reason)
{
    // O_NONBLOCK stops open from waiting for a FIFO writer, and O_CLOEXEC keeps the descriptor out
    // of child processes. Links are followed, since O_NOFOLLOW is not given.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        reason = systemReason();
        return -1;
    }
    struct stat status
    {
    };
    // The checks run in order and the first failure sets the reason. Any non-empty reason,
    // including one passed in, fails the call at the test below, so callers must pass an empty
    // one.
    if (::fstat(descriptor, &status) != 0)
        reason = systemReason();
    else if (!S_ISREG(status.st_mode))
        reason = notRegularReason(status.st_mode);
    else if (status.st_size > InputFile::maximumSize())
        reason = tooLargeReason(status.st_size);
    if (!reason.isEmpty()) {
        ::close(descriptor);
        return -1;
    }
    // This is the size when the status was taken; readAll checks whether the file grew after that.
    size = status.st_size;
    return descriptor;
}

// Reads until the buffer is full or the file ends; the count read, or -1.
qint64 readFully(int descriptor, char *buffer, qint64 size)
{
    qint64 done = 0;
    // A short read does not end the loop; only a zero return does. A read interrupted by a signal
    // is retried, and any other error drops the bytes read so far.
    while (done < size) {
        const ssize_t count = ::read(descriptor, buffer + done, size_t(size - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        done += count;
    }
    return done;
}

} // namespace

qint64 InputFile::maximumSize()
{
    // A setting of zero or below falls back to DefaultMaximumSize.
    const qint64 set = UserDefaults::standardUserDefaults().integerForKey(MaximumSizeKey);
    return set > 0 ? set : DefaultMaximumSize;
}

bool InputFile::open(QFile &file, const QString &path, QString &reason)
{
    // Resources get neither the type check nor the size check.
    if (isResource(path)) {
        file.setFileName(path);
        if (file.open(QIODevice::ReadOnly))
            return true;
        reason = file.errorString();
        return false;
    }
    qint64 size = 0;
    const int descriptor = openChecked(path, size, reason);
    if (descriptor < 0)
        return false;
    // With AutoCloseHandle the QFile owns the descriptor from here on; it is closed by hand only
    // if this open fails.
    if (file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(descriptor);
    reason = file.errorString();
    return false;
}

std::optional<QByteArray> InputFile::readAll(const QString &path, QString &reason)
{
    if (isResource(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
        reason = file.errorString();
        return std::nullopt;
    }
    qint64 size = 0;
    const int descriptor = openChecked(path, size, reason);
    if (descriptor < 0)
        return std::nullopt;
    // The guard closes the descriptor on every return path, including a std::bad_alloc thrown by
    // the allocation below.
    const auto closing = qScopeGuard([descriptor] { ::close(descriptor); });
    // One byte more than the size tells whether the file grew since its status was taken.
    QByteArray bytes(size + 1, Qt::Uninitialized);
    const qint64 count = readFully(descriptor, bytes.data(), bytes.size());
    if (count < 0) {
        reason = systemReason();
        return std::nullopt;
    }
    // A file that shrank simply yields fewer bytes and is accepted.
    if (count > size) {
        reason = tr("it grew while it was read");
        return std::nullopt;
    }
    // Drops the spare byte, or the unused tail if the file shrank.
    bytes.truncate(count);
    return bytes;
}
