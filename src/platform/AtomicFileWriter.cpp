#include "platform/AtomicFileWriter.h"

#include "platform/PathUtilities.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::optional<struct stat> statusOf(const QString &path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// An open file that nobody else made: a new name beside the target, created exclusive
// and not through a link.
class ExclusiveFile
{
public:
    // The system takes the user's file-creation mask from the mode.
    ExclusiveFile(const QString &beside, mode_t mode)
    {
        const QFileInfo target(beside);
        constexpr int Attempts = 100;
        for (int attempt = 0; attempt < Attempts && m_descriptor < 0; ++attempt) {
            m_path = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
                + QString::number(QRandomGenerator::global()->generate64(), 36);
            m_descriptor = ::open(
                QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (m_descriptor < 0 && errno != EEXIST)
                break;
        }
        if (m_descriptor < 0)
            m_reason = systemReason();
        else
            m_file.open(m_descriptor, QIODevice::ReadWrite, QFileDevice::DontCloseHandle);
    }
    ~ExclusiveFile()
    {
        close();
        if (!m_kept && !m_path.isEmpty() && !m_renamed)
            ::unlink(QFile::encodeName(m_path).constData());
    }
    ExclusiveFile(const ExclusiveFile &) = delete;
    ExclusiveFile &operator=(const ExclusiveFile &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    QFile &device() { return m_file; }
    int descriptor() const { return m_descriptor; }
    const QString &path() const { return m_path; }
    const QString &reason() const { return m_reason; }

    // The bytes are on the disk, not only in the system's cache.
    bool sync()
    {
        if (m_file.flush() && ::fsync(m_descriptor) == 0)
            return true;
        m_reason = m_file.error() != QFileDevice::NoError ? m_file.errorString() : systemReason();
        return false;
    }
    bool renameOver(const QString &target)
    {
        close();
        if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0) {
            m_reason = systemReason();
            return false;
        }
        m_renamed = true;
        return true;
    }
    void keep() { m_kept = true; }

private:
    void close()
    {
        m_file.close();
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = -1;
    }

    QString m_path;
    QString m_reason;
    QFile m_file;
    int m_descriptor = -1;
    bool m_renamed = false;
    bool m_kept = false;
};

// The new file takes the old one's mode, owner and group before it replaces it: a
// read-only file stays read-only, and a save by another user (or root) gives the file
// back to its owner, or at least its group, as far as the process may.
void takeOver(int descriptor, const struct stat &before)
{
    // Owner first: a change of owner clears the set-user and set-group bits.
    if (::fchown(descriptor, before.st_uid, before.st_gid) != 0) [[maybe_unused]]
        const int ignored = ::fchown(descriptor, uid_t(-1), before.st_gid);
    ::fchmod(descriptor, before.st_mode & 07777);
}

// Readable by its owner only until it has the old file's mode; a new file gets the
// mode any new file of the user gets.
constexpr mode_t PrivateMode = S_IRUSR | S_IWUSR;
constexpr mode_t NewFileMode = 0666;

bool replace(const QString &target, const std::optional<struct stat> &before, const AtomicFileWriter::Fill &fill,
    QString &reason)
{
    ExclusiveFile file(target, before ? PrivateMode : NewFileMode);
    if (!file.isOpen()) {
        reason = file.reason();
        return false;
    }
    if (!fill(file.device())) {
        reason = file.device().errorString();
        return false;
    }
    if (before)
        takeOver(file.descriptor(), *before);
    if (!file.sync() || !file.renameOver(target)) {
        reason = file.reason();
        return false;
    }
    return true;
}

bool writeInPlace(const QString &target, const AtomicFileWriter::Fill &fill, QString &reason)
{
    ExclusiveFile copy(target, PrivateMode);
    if (!copy.isOpen() || !fill(copy.device()) || !copy.sync() || !copy.device().seek(0)) {
        reason = copy.reason().isEmpty() ? copy.device().errorString() : copy.reason();
        return false;
    }
    // The target is the resolved path: a link in its place now is no longer the file.
    const int descriptor = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        reason = systemReason();
        return false;
    }
    QFile file;
    file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    // From here on the file is incomplete until the copy is all in.
    const auto kept = [&](const QString &why) {
        copy.keep();
        reason
            = QCoreApplication::translate("AtomicFileWriter", "%1; the new text is kept in %2").arg(why, copy.path());
        return false;
    };
    constexpr qint64 ChunkSize = 1 << 20;
    while (!copy.device().atEnd()) {
        const QByteArray chunk = copy.device().read(ChunkSize);
        if (chunk.isEmpty() || file.write(chunk) != chunk.size())
            return kept(file.errorString());
    }
    if (!file.flush() || ::fsync(descriptor) != 0)
        return kept(file.error() != QFileDevice::NoError ? file.errorString() : systemReason());
    return true;
}

} // namespace

bool AtomicFileWriter::write(const QString &path, const WriteScope &scope, const Fill &fill, QString &reason)
{
    // The file the path names: through a link inside the project, its target keeps being
    // the file and the link stays a link.
    const QString target = PathUtilities::canonicalPathAllowingMissing(path);
    if (target.isEmpty()) {
        reason = QCoreApplication::translate("AtomicFileWriter", "a link in its path leads nowhere");
        return false;
    }
    if (!scope.allows(target, &reason))
        return false;
    const std::optional<struct stat> before = statusOf(target);
    if (before && !S_ISREG(before->st_mode)) {
        reason = QCoreApplication::translate("AtomicFileWriter", "it is not a regular file");
        return false;
    }
    // A rename needs only the folder's permission: a file its owner made read-only stays
    // as it is, unless the user may write it anyway (root).
    if (before && ::access(QFile::encodeName(target).constData(), W_OK) != 0) {
        reason = systemReason();
        return false;
    }
    if (before && before->st_nlink > 1)
        return writeInPlace(target, fill, reason);
    return replace(target, before, fill, reason);
}
