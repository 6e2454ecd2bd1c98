#pragma once

#include <QHash>
#include <QMultiHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QSocketNotifier;
struct inotify_event;

// Watches files and folders through inotify with one watch per folder. A file is
// watched by its name in its folder, so it stays watched when it is written in place,
// replaced, deleted or made again, for as long as the folder lasts; a folder reports
// entries that come and go in it and its own going, after which its paths are let go
// of. Offers the part of QFileSystemWatcher's interface that FileWatchHub uses. Main
// thread only.
class InotifyWatcher : public QObject
{
    Q_OBJECT

public:
    explicit InotifyWatcher(QObject *parent = nullptr);
    ~InotifyWatcher() override;

    // False when the path is watched already, or cannot be: its folder does not exist,
    // or the system has no watches left.
    bool addPath(const QString &path);
    bool removePath(const QString &path);

signals:
    void fileChanged(const QString &path);
    void directoryChanged(const QString &path);

private:
    // One kernel watch: on a folder, reached by one path or more (links).
    struct Watch
    {
        QStringList folders;
        QMultiHash<QString, QString> filesByName;
        // The folder's paths that are watched themselves.
        QStringList watchedFolders;
    };
    struct Changes
    {
        QSet<QString> files;
        QSet<QString> folders;

        bool isEmpty() const { return files.isEmpty() && folders.isEmpty(); }
    };

    bool holdPath(const QString &path);
    int watchFolder(const QString &folder);
    void forgetWatch(int descriptor);
    void readEvents();
    void noteQueuedEvents();
    void noteEvent(const inotify_event &event);
    void watchAgainAfterOverflow();
    void notePaths(const Watch &watch);
    void tellChanges();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<int, Watch> m_watches;
    QHash<QString, int> m_watchOfFolder;
    QHash<QString, int> m_watchOfPath;
    // Read from the queue, not told yet.
    Changes m_pending;
};
