#include "platform/FileWatchHub.h"

#include <QFileInfo>

FileWatchHub::FileWatchHub(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileWatchHub::pathChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileWatchHub::pathChanged);
}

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
        m_watcher.removePath(path);
}

void FileWatchHub::rewatch(const QString &path)
{
    // Adding a path the watcher still holds does nothing.
    if (m_registrationsByPath.contains(path) && QFileInfo::exists(path))
        m_watcher.addPath(path);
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
