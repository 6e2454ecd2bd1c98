/*
 * Watches one path through three hub registrations: the file, its folder and that folder's folder.
 * Every reported change goes through one single-shot timer, so a burst yields one eventsOccurred()
 * once the latency has passed since its first event. m_fileExists holds whether the path existed
 * at the last check, so folder events count only when the path appears or disappears.
 */
#include "platform/FileEventStream.h"

#include "platform/FileWatchHub.h"

#include <QFileInfo>

FileEventStream::FileEventStream(const QString &path, FileWatchHub &hub, QObject *parent)
    : QObject(parent), m_hub(hub), m_path(path)
{
    m_latencyTimer.setSingleShot(true);
    m_latencyTimer.setInterval(DefaultLatency);
    connect(&m_latencyTimer, &QTimer::timeout, this, [this] { emit eventsOccurred({ m_path }); });
}

FileEventStream::~FileEventStream()
{
    stop();
}

void FileEventStream::start()
{
    if (isStarted())
        return;
    // Taken before watching, so the first folder event is compared with the state at start.
    m_fileExists = QFileInfo::exists(m_path);
    m_fileWatch = m_hub.watch(m_path, [this] { fileChanged(); });
    const QString folder = QFileInfo(m_path).absolutePath();
    m_folderWatch = m_hub.watch(folder, [this] { folderChanged(); });
    m_parentFolderWatch = m_hub.watch(QFileInfo(folder).absolutePath(), [this] { parentFolderChanged(); });
}

void FileEventStream::stop()
{
    if (!isStarted())
        return;
    m_hub.unwatch(m_fileWatch);
    m_hub.unwatch(m_folderWatch);
    m_hub.unwatch(m_parentFolderWatch);
    // A zero file registration is what isStarted() reads as stopped.
    m_fileWatch = m_folderWatch = m_parentFolderWatch = 0;
    m_latencyTimer.stop();
}

void FileEventStream::fileChanged()
{
    // Qt's watcher lets go of a replaced file (inotify's, watching by name, does not):
    // take up the new one.
    m_fileExists = QFileInfo::exists(m_path);
    if (m_fileExists)
        m_hub.rewatch(m_path);
    noteEvent();
}

void FileEventStream::folderChanged()
{
    // Other files of the folder come and go; only our path's coming and going counts.
    const bool exists = QFileInfo::exists(m_path);
    if (exists == m_fileExists)
        return;
    m_fileExists = exists;
    if (exists)
        m_hub.rewatch(m_path);
    noteEvent();
}

void FileEventStream::parentFolderChanged()
{
    m_hub.rewatch(QFileInfo(m_path).absolutePath());
    folderChanged();
}

void FileEventStream::noteEvent()
{
    // A running timer is not restarted, so the latency counts from a burst's first event, not its
    // last.
    if (!m_latencyTimer.isActive())
        m_latencyTimer.start();
}
