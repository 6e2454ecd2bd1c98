#pragma once

#include "app/FileObserver.h"
#include "app/FileObservingInfo.h"
#include "app/ReloadAlertQueue.h"
#include "platform/FileWatchHub.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <map>

class FileObservingDocument;

// Watches the resource files of one document, one stream per file and language, and
// turns changes by other programs into reload alerts; the document's own writes are
// announced beforehand and swallowed.
class DocumentFileObserver : public QObject, public FileObserver
{
    Q_OBJECT

public:
    explicit DocumentFileObserver(FileObservingDocument &document, QObject *parent = nullptr);

    // For the streams started from here on (tests shorten it).
    void setLatency(std::chrono::milliseconds latency) { m_latency = latency; }

    void startObservingOfFileAtPath(const QString &path, File *file) override;
    void stopObservingOfFileAtPath(const QString &path) override;
    void ignoreNextChangeOfPath(const QString &path) override;
    void stopObservingAll() override;
    bool isAskingAboutChanges() const override { return !m_reloadAlerts.isEmpty(); }

private:
    FileObservingInfo *observingInfoForPath(const QString &path);
    void streamReportedEvents(const QStringList &paths);
    void pathChanged(const QString &path);
    void lapseAnnouncement(const QString &path, quint64 announcement);

    FileObservingDocument &m_document;
    std::chrono::milliseconds m_latency = FileEventStream::DefaultLatency;
    // Declared before the streams, which it outlives.
    FileWatchHub m_hub;
    std::map<QString, FileObservingInfo> m_fileObservingInfos;
    quint64 m_lastAnnouncement = 0;
    ReloadAlertQueue m_reloadAlerts;
};
