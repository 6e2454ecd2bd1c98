#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>

class FileWatchHub;

// Our stand-in for a file-system event stream on one path: from start() on, reports
// the changes of the file, its replacement, renaming and deletion included, once per
// burst after the latency has passed. Main thread only.
class FileEventStream : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultLatency { 5000 };

    FileEventStream(const QString &path, FileWatchHub &hub, QObject *parent = nullptr);
    ~FileEventStream() override;

    const QString &path() const { return m_path; }
    std::chrono::milliseconds latency() const { return m_latencyTimer.intervalAsDuration(); }
    void setLatency(std::chrono::milliseconds latency) { m_latencyTimer.setInterval(latency); }

    void start();
    // A burst whose latency has not passed yet is dropped.
    void stop();
    bool isStarted() const { return m_fileWatch != 0; }

signals:
    // One batch: the paths that changed (this stream's path).
    void eventsOccurred(const QStringList &paths);

private:
    void fileChanged();
    void folderChanged();
    void parentFolderChanged();
    void noteEvent();

    FileWatchHub &m_hub;
    QString m_path;
    QTimer m_latencyTimer;
    int m_fileWatch = 0;
    // The folder shows when a replaced or deleted file appears again at the path, which
    // Qt's watcher of the file has let go of.
    int m_folderWatch = 0;
    // The folder's own folder shows a language folder deleted and made again, which the
    // watcher of the folder itself has let go of.
    int m_parentFolderWatch = 0;
    bool m_fileExists = false;
};
