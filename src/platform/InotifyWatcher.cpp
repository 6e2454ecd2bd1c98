#include "platform/InotifyWatcher.h"

#include <QFile>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QThreadPool>

#include <cerrno>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// A file's in-place changes and its coming and going by name, and the folder's own going.
constexpr uint32_t FileEvents = IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t EntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t GoneEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
constexpr uint32_t WatchMask = FileEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

qsizetype lastSlash(const QString &path)
{
    return path.lastIndexOf(u'/');
}

QString folderOf(const QString &path)
{
    const qsizetype slash = lastSlash(path);
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString &path)
{
    return path.mid(lastSlash(path) + 1);
}

bool isFolder(const QString &path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}
} // namespace

InotifyWatcher::InotifyWatcher(QObject *parent) : QObject(parent), m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // Without an instance (the user's are used up) nothing is watched, as when the system
    // refuses Qt's watcher a path.
    if (m_fd < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &InotifyWatcher::readEvents);
}

InotifyWatcher::~InotifyWatcher()
{
    m_notifier.reset();
    // Closing ends every watch at once, but waits for the kernel to let go of them, up to
    // ~20 ms on a busy machine: not on the main thread, where a document is closing.
    if (m_fd >= 0)
        QThreadPool::globalInstance()->start([fd = m_fd] { ::close(fd); });
}

bool InotifyWatcher::addPath(const QString &path)
{
    if (m_fd < 0 || path.isEmpty())
        return false;
    // The events queued so far belong to the paths watched so far: a file written just
    // before it is watched reports nothing.
    const bool toldAlready = m_pending.isEmpty();
    noteQueuedEvents();
    if (toldAlready && !m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &InotifyWatcher::tellChanges, Qt::QueuedConnection);
    return holdPath(path);
}

bool InotifyWatcher::holdPath(const QString &path)
{
    const bool folder = isFolder(path);
    const auto held = m_watchOfPath.constFind(path);
    if (held != m_watchOfPath.constEnd()) {
        if (m_watches.value(*held).watchedFolders.contains(path) == folder)
            return false;
        // A file that became a folder, or a folder that became a file.
        removePath(path);
    }
    const int descriptor = watchFolder(folder ? path : folderOf(path));
    if (descriptor < 0)
        return false;
    Watch &watch = m_watches[descriptor];
    if (folder)
        watch.watchedFolders.append(path);
    else
        watch.filesByName.insert(nameOf(path), path);
    m_watchOfPath.insert(path, descriptor);
    return true;
}

bool InotifyWatcher::removePath(const QString &path)
{
    const auto held = m_watchOfPath.constFind(path);
    if (held == m_watchOfPath.constEnd())
        return false;
    const int descriptor = *held;
    m_watchOfPath.erase(held);
    Watch &watch = m_watches[descriptor];
    if (!watch.watchedFolders.removeOne(path))
        watch.filesByName.remove(nameOf(path), path);
    if (watch.watchedFolders.isEmpty() && watch.filesByName.isEmpty()) {
        inotify_rm_watch(m_fd, descriptor);
        forgetWatch(descriptor);
    }
    return true;
}

int InotifyWatcher::watchFolder(const QString &folder)
{
    const auto found = m_watchOfFolder.constFind(folder);
    if (found != m_watchOfFolder.constEnd())
        return *found;
    const int descriptor = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), WatchMask);
    if (descriptor < 0)
        return -1;
    m_watchOfFolder.insert(folder, descriptor);
    // A folder reached through another path (a link) shares that path's watch.
    m_watches[descriptor].folders.append(folder);
    return descriptor;
}

void InotifyWatcher::forgetWatch(int descriptor)
{
    const Watch watch = m_watches.take(descriptor);
    for (const QString &folder : watch.folders)
        m_watchOfFolder.remove(folder);
    for (const QString &path : watch.filesByName)
        m_watchOfPath.remove(path);
    for (const QString &path : watch.watchedFolders)
        m_watchOfPath.remove(path);
}

void InotifyWatcher::readEvents()
{
    noteQueuedEvents();
    tellChanges();
}

void InotifyWatcher::noteQueuedEvents()
{
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            return;
        for (const char *at = buffer; at < buffer + length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            noteEvent(*event);
            at += sizeof(inotify_event) + event->len;
        }
    }
}

void InotifyWatcher::tellChanges()
{
    // A handler may end any watch: the changes are told once the watches are up to date.
    const Changes changes = std::exchange(m_pending, {});
    for (const QString &path : changes.files)
        emit fileChanged(path);
    for (const QString &path : changes.folders)
        emit directoryChanged(path);
}

void InotifyWatcher::noteEvent(const inotify_event &event)
{
    if (event.mask & IN_Q_OVERFLOW) {
        watchAgainAfterOverflow();
        return;
    }
    const auto found = m_watches.constFind(event.wd);
    // A watch let go of already.
    if (found == m_watches.constEnd())
        return;
    if (event.len > 0) {
        const QString name = QFile::decodeName(event.name);
        for (auto file = found->filesByName.constFind(name);
             file != found->filesByName.constEnd() && file.key() == name; ++file)
            m_pending.files.insert(*file);
        if (event.mask & EntryEvents) {
            for (const QString &folder : found->watchedFolders)
                m_pending.folders.insert(folder);
        }
    }
    if (event.mask & GoneEvents) {
        notePaths(*found);
        // A moved folder is still watched where it went.
        if (!(event.mask & IN_IGNORED))
            inotify_rm_watch(m_fd, event.wd);
        forgetWatch(event.wd);
    }
}

void InotifyWatcher::watchAgainAfterOverflow()
{
    // Events were lost, a folder's going among them maybe: every path counts as changed,
    // and each is watched again as it stands now.
    const QStringList paths = m_watchOfPath.keys();
    for (auto watch = m_watches.cbegin(); watch != m_watches.cend(); ++watch) {
        notePaths(*watch);
        inotify_rm_watch(m_fd, watch.key());
    }
    m_watches.clear();
    m_watchOfFolder.clear();
    m_watchOfPath.clear();
    for (const QString &path : paths)
        holdPath(path);
}

void InotifyWatcher::notePaths(const Watch &watch)
{
    for (const QString &path : watch.filesByName)
        m_pending.files.insert(path);
    for (const QString &path : watch.watchedFolders)
        m_pending.folders.insert(path);
}
