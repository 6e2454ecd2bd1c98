#include "platform/AtomicFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
struct Ownership
{
    uid_t owner;
    gid_t group;
    nlink_t links;
};

std::optional<Ownership> ownershipOf(const QString &path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Ownership { status.st_uid, status.st_gid, status.st_nlink };
}

// The renamed file belongs to whoever saved it; give it back to its owner and group,
// or at least its group, as far as the process may.
void restoreOwnership(const QString &path, const Ownership &before)
{
    const std::optional<Ownership> after = ownershipOf(path);
    if (!after || (after->owner == before.owner && after->group == before.group))
        return;
    const QByteArray name = QFile::encodeName(path);
    if (::chown(name.constData(), before.owner, before.group) != 0) [[maybe_unused]]
        const int ignored = ::chown(name.constData(), uid_t(-1), before.group);
}

// The bytes are on the disk, not only in the system's cache.
bool sync(QFile &file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}
#endif

} // namespace

QString AtomicFileWriter::copyPath(const QString &path)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".saving");
}

bool AtomicFileWriter::write(const QString &path, const Fill &fill, QString &reason)
{
#ifdef Q_OS_UNIX
    const std::optional<Ownership> before = ownershipOf(path);
    if (before && before->links > 1)
        return writeInPlace(path, fill, reason);
#endif
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !fill(file) || !file.commit()) {
        reason = file.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    if (before)
        restoreOwnership(path, *before);
#endif
    return true;
}

bool AtomicFileWriter::writeInPlace(const QString &path, const Fill &fill, QString &reason)
{
#ifdef Q_OS_UNIX
    QFile copy(copyPath(path));
    if (!copy.open(QIODevice::ReadWrite | QIODevice::Truncate) || !fill(copy) || !sync(copy)) {
        reason = copy.errorString();
        copy.remove();
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !copy.seek(0)) {
        reason = file.errorString();
        copy.remove();
        return false;
    }
    // From here on the file is incomplete until the copy is all in.
    constexpr qint64 ChunkSize = 1 << 20;
    while (!copy.atEnd()) {
        const QByteArray chunk = copy.read(ChunkSize);
        if (chunk.isEmpty() || file.write(chunk) != chunk.size()) {
            reason = QStringLiteral("%1; the new text is kept in %2").arg(file.errorString(), copy.fileName());
            return false;
        }
    }
    if (!sync(file)) {
        reason = QStringLiteral("%1; the new text is kept in %2").arg(file.errorString(), copy.fileName());
        return false;
    }
    copy.remove();
    return true;
#else
    Q_UNUSED(path);
    Q_UNUSED(fill);
    Q_UNUSED(reason);
    return false;
#endif
}
