#include "platform/FileWatchHub.h"

FileWatchHub::FileWatchHub(QObject *parent) : QObject(parent)
{
    startWatcher();
}

FileWatchHub::~FileWatchHub() = default;

int FileWatchHub::watch(const QString &path, Handler handler)
{
    const int registration = m_nextRegistration++;
    const bool firstForPath = !m_registrationsByPath.contains(path);
    m_registrations.insert(registration, { path, std::move(handler) });
    m_registrationsByPath.insert(path, registration);
    if (firstForPath)
        rewatch(path);
    return registration;
}

void FileWatchHub::unwatch(int registration)
{
    const auto found = m_registrations.constFind(registration);
    if (found == m_registrations.constEnd())
        return;
    const QString path = found->path;
    m_registrations.erase(found);
    m_registrationsByPath.remove(path, registration);
    if (!m_registrationsByPath.contains(path))
        m_watcher->removePath(path);
}

void FileWatchHub::unwatchAll()
{
    m_registrations.clear();
    m_registrationsByPath.clear();
    // A new watcher: dropping the old one ends all its watches in one go, where removing
    // its paths one by one costs more than watching them did.
    startWatcher();
}

void FileWatchHub::rewatch(const QString &path)
{
    // Adding a path the watcher still holds does nothing, nor does adding one that does
    // not exist.
    if (m_registrationsByPath.contains(path))
        m_watcher->addPath(path);
}

void FileWatchHub::startWatcher()
{
    m_watcher = std::make_unique<PathWatcher>();
    connect(m_watcher.get(), &PathWatcher::fileChanged, this, &FileWatchHub::pathChanged);
    connect(m_watcher.get(), &PathWatcher::directoryChanged, this, &FileWatchHub::pathChanged);
}

void FileWatchHub::pathChanged(const QString &path)
{
    // A handler may end its own or another registration.
    const QList<int> registrations = m_registrationsByPath.values(path);
    for (const int registration : registrations) {
        const auto found = m_registrations.constFind(registration);
        if (found == m_registrations.constEnd())
            continue;
        // A copy: the handler may end the registration that holds it.
        const Handler handler = found->handler;
        handler();
    }
}
