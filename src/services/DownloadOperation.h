#pragma once

#include "services/Operation.h"
#include "services/ReplyGuard.h"

#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches one address into a file. The file is replaced only by a complete reply with
// a 2xx status, atomically, so a failed or partial download leaves the old file as it was.
class DownloadOperation : public Operation
{
    Q_OBJECT
public:
    using ProgressBlock = std::function<void(float fractionDone)>;
    // Whether a complete reply may replace the file.
    using Validator = std::function<bool(const QByteArray &data)>;

    DownloadOperation(const QUrl &sourceURL, const QString &targetPath, QObject *parent = nullptr);

    const QUrl &sourceURL() const { return m_sourceURL; }
    const QString &targetPath() const { return m_targetPath; }
    QNetworkReply *downloadTask() const { return m_downloadTask; }
    // Receives the fraction done, on the main thread; may be set during the transfer.
    void setProgressBlock(ProgressBlock progressBlock) { m_progressBlock = std::move(progressBlock); }
    // Set before the operation starts.
    void setLimits(const ReplyLimits &limits) { m_limits = limits; }
    void setValidator(Validator validator) { m_validator = std::move(validator); }

protected:
    void execute() override;

private:
    QNetworkAccessManager *session();
    void reportProgress(qint64 bytesWritten, qint64 bytesExpected);
    void downloadFinished();
    void storeDownload();

    QUrl m_sourceURL;
    QString m_targetPath;
    QNetworkReply *m_downloadTask = nullptr;
    ReplyGuard *m_guard = nullptr;
    ProgressBlock m_progressBlock;
    ReplyLimits m_limits;
    Validator m_validator;
    QNetworkAccessManager *m_session = nullptr;
};
