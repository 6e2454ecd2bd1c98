#include "services/DownloadOperation.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTextStream>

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
    m_downloadTask = session()->get(QNetworkRequest(m_sourceURL));
    connect(m_downloadTask, &QNetworkReply::downloadProgress, this, &DownloadOperation::reportProgress);
    connect(m_downloadTask, &QNetworkReply::finished, this, &DownloadOperation::downloadFinished);
}

void DownloadOperation::reportProgress(qint64 bytesWritten, qint64 bytesExpected)
{
    if (m_progressBlock)
        m_progressBlock(float(bytesWritten) / float(bytesExpected));
}

void DownloadOperation::downloadFinished()
{
    storeDownload();
    finish();
}

void DownloadOperation::storeDownload()
{
    QTextStream out(stdout);
    const int status = m_downloadTask->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_downloadTask->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        out << "Unable to download " << m_sourceURL.toString() << ": "
            << (status ? QStringLiteral("status %1").arg(status) : m_downloadTask->errorString()) << Qt::endl;
        return;
    }
    QSaveFile file(m_targetPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_downloadTask->readAll()) < 0 || !file.commit())
        out << "Unable to save file from " << m_sourceURL.toString() << " to " << m_targetPath << Qt::endl;
}
