#pragma once

#include <QHash>
#include <QMultiHash>
#include <QObject>

#include <functional>
#include <memory>

// Linux is watched through inotify directly: Qt's watcher takes a watch per path and
// its cost grows with the square of their number.
#ifdef Q_OS_LINUX
#include "platform/InotifyWatcher.h"
using PathWatcher = InotifyWatcher;
#else
#include <QFileSystemWatcher>
using PathWatcher = QFileSystemWatcher;
#endif

// Shares one watcher among many event streams (inotify grants only a few instances per
// user) and calls the handlers registered for a path when it changes.
class FileWatchHub : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    explicit FileWatchHub(QObject *parent = nullptr);
    ~FileWatchHub() override;

    // Calls handler on every change of the file or folder at the path until unwatch().
    // A path that does not exist yet is only watched from a rewatch() on.
    int watch(const QString &path, Handler handler);
    void unwatch(int registration);
    // Ends every registration at once, as closing a document does: far cheaper than
    // ending them one by one. Not from within a handler.
    void unwatchAll();
    // The watcher may forget a file that was replaced or deleted (Qt's does), and
    // forgets what was in a folder that went; this watches what now stands at the path,
    // if anything.
    void rewatch(const QString &path);

private:
    struct Registration
    {
        QString path;
        Handler handler;
    };

    void startWatcher();
    void pathChanged(const QString &path);

    std::unique_ptr<PathWatcher> m_watcher;
    QHash<int, Registration> m_registrations;
    QMultiHash<QString, int> m_registrationsByPath;
    int m_nextRegistration = 1;
};
