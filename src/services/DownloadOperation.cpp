/*
 * Downloads one URL to one file path. execute starts a GET on the operation's own network manager
 * and puts a ReplyGuard with the set limits on the reply; progress goes to the progress callback.
 * When the reply finishes, storeDownload checks the guard, the network error and the HTTP status,
 * runs the optional validator and writes the body. Then finish() ends the operation, whatever
 * happened. A failure is only printed through ServiceReply; the operation does not report it.
 */
#include "services/DownloadOperation.h"

#include "platform/TextFile.h"
#include "services/ReplyGuard.h"
#include "services/ServiceReply.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

DownloadOperation::DownloadOperation(const QUrl &sourceURL, const QString &targetPath, QObject *parent)
    : Operation(parent), m_sourceURL(sourceURL), m_targetPath(targetPath)
{ }

QNetworkAccessManager *DownloadOperation::session()
{
    // A manager of its own keeps cookies and credentials in memory for this download only.
    if (!m_session)
        m_session = new QNetworkAccessManager(this);
    return m_session;
}

void DownloadOperation::execute()
{
    QNetworkRequest request(m_sourceURL);
    ReplyGuard::prepare(request);
    m_downloadTask = session()->get(request);
    // storeDownload later asks this guard whether it stopped the transfer, and why.
    m_guard = new ReplyGuard(m_downloadTask, m_limits);
    connect(m_downloadTask, &QNetworkReply::downloadProgress, this, &DownloadOperation::reportProgress);
    connect(m_downloadTask, &QNetworkReply::finished, this, &DownloadOperation::downloadFinished);
}

void DownloadOperation::reportProgress(qint64 bytesWritten, qint64 bytesExpected)
{
    // The callback gets a fraction: 512 of 2048 bytes gives 0.25.
    if (m_progressBlock)
        m_progressBlock(float(bytesWritten) / float(bytesExpected));
}

void DownloadOperation::downloadFinished()
{
    storeDownload();
    // Finishes after storing whether or not the download was used.
    finish();
}

void DownloadOperation::storeDownload()
{
    const int status = m_downloadTask->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any 2xx status counts as success. A reason given by the guard takes priority; without one, a
    // status such as 404 gives "status 404", and a status of 0 falls back to the reply's error
    // text.
    if (m_guard->hasStopped() || m_downloadTask->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        QString reason = m_guard->failureDescription();
        if (reason.isEmpty())
            reason = status ? QStringLiteral("status %1").arg(status) : m_downloadTask->errorString();
        ServiceReply::printLine(QStringLiteral("Unable to download %1: %2").arg(m_sourceURL.toString(), reason));
        return;
    }
    // The whole body is held in memory before it is checked and written.
    const QByteArray data = m_downloadTask->readAll();
    // A validator that rejects the body keeps the target file untouched.
    if (m_validator && !m_validator(data)) {
        ServiceReply::printLine(QStringLiteral("Unable to use the download of %1").arg(m_sourceURL.toString()));
        return;
    }
    // The program's own file, in its own folder.
    if (!TextFile::writeBytes(m_targetPath, WriteScope::insideFolder(QFileInfo(m_targetPath).path()), data))
        ServiceReply::printLine(
            QStringLiteral("Unable to save file from %1 to %2").arg(m_sourceURL.toString(), m_targetPath));
}
