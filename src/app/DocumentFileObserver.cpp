#include "app/DocumentFileObserver.h"

#include "app/FileObservingDocument.h"
#include "model/File.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {
// The File's language whose path the path is; nullptr when none matches.
Language *languageOfPath(const QString &path, const File *file)
{
    if (!file)
        return nullptr;
    const QString changedPath = QDir::cleanPath(path);
    for (Language *language : file->languages()) {
        if (file->absolutePathForLanguage(language) == changedPath)
            return language;
    }
    return nullptr;
}
} // namespace

DocumentFileObserver::DocumentFileObserver(FileObservingDocument &document, QObject *parent)
    : QObject(parent), m_document(document), m_reloadAlerts(document)
{ }

void DocumentFileObserver::startObservingOfFileAtPath(const QString &path, File *file)
{
    stopObservingOfFileAtPath(path);
    FileObservingInfo info;
    info.file = file;
    info.stream = std::make_unique<FileEventStream>(path, m_hub);
    info.stream->setLatency(m_latency);
    connect(info.stream.get(), &FileEventStream::eventsOccurred, this, &DocumentFileObserver::streamReportedEvents);
    info.stream->start();
    m_fileObservingInfos.insert_or_assign(path, std::move(info));
}

void DocumentFileObserver::stopObservingOfFileAtPath(const QString &path)
{
    m_fileObservingInfos.erase(path);
}

void DocumentFileObserver::ignoreNextChangeOfPath(const QString &path)
{
    FileObservingInfo *info = observingInfoForPath(path);
    if (!info)
        return;
    info->ignoreEvent = true;
    info->announcement = ++m_lastAnnouncement;
    // A write that leaves the text as it was causes no event; its announcement must not
    // swallow a later change by another program. It lapses when its own event, read
    // once the event loop runs again after the write, would have been reported.
    QTimer::singleShot(0, this, [this, path, announcement = info->announcement] {
        QTimer::singleShot(2 * m_latency, this, [this, path, announcement] { lapseAnnouncement(path, announcement); });
    });
}

void DocumentFileObserver::stopObservingAll()
{
    // The streams' own stops then find nothing left to end.
    m_hub.unwatchAll();
    m_fileObservingInfos.clear();
}

FileObservingInfo *DocumentFileObserver::observingInfoForPath(const QString &path)
{
    const auto found = m_fileObservingInfos.find(path);
    return found == m_fileObservingInfos.end() ? nullptr : &found->second;
}

void DocumentFileObserver::streamReportedEvents(const QStringList &paths)
{
    for (const QString &path : paths)
        pathChanged(path);
}

void DocumentFileObserver::pathChanged(const QString &path)
{
    FileObservingInfo *info = observingInfoForPath(path);
    if (info && info->ignoreEvent) {
        info->ignoreEvent = false;
        return;
    }
    if (!QFileInfo::exists(path)) {
        m_document.refreshNavigation();
        return;
    }
    File *file = info ? info->file : nullptr;
    Language *language = languageOfPath(path, file);
    // The program's own write whose announcement was used up or lapsed (a question held
    // the save up), or a write of the same text, changed nothing.
    if (language && m_document.holdsKnownText(file, language))
        return;
    m_reloadAlerts.queueChange(path, file, language);
}

void DocumentFileObserver::lapseAnnouncement(const QString &path, quint64 announcement)
{
    FileObservingInfo *info = observingInfoForPath(path);
    if (info && info->announcement == announcement)
        info->ignoreEvent = false;
}
