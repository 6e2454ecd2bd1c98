/*
 * Watches one network reply against ReplyLimits. The deadline timer bounds the whole reply, and
 * the stall timer restarts on each upload or download progress. Content-Length and progress totals
 * are compared with the byte cap. The first bound to trip records its reason and aborts the reply
 * on the next event-loop turn. failureDescription() turns that reason, or a refused cross-origin
 * redirect, into text for the user.
 */
#include "services/ReplyGuard.h"

#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>

void ReplyGuard::prepare(QNetworkRequest &request)
{
    // Redirects are followed only to the same scheme, host and port; others end the reply with
    // InsecureRedirectError.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
}

// The reply is the parent, so the guard is destroyed with it.
ReplyGuard::ReplyGuard(QNetworkReply *reply, const ReplyLimits &limits)
    : QObject(reply), m_reply(reply), m_limits(limits)
{
    // Bytes beyond the cap are not even buffered.
    m_reply->setReadBufferSize(m_limits.maximumBytes + 1);
    m_deadline.setSingleShot(true);
    m_stall.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { stop(timeoutDescription(m_limits.deadline)); });
    connect(&m_stall, &QTimer::timeout, this, [this] { stop(timeoutDescription(m_limits.stallTimeout)); });
    // A missing Content-Length reads as 0 and passes; the progress handler checks the actual
    // bytes.
    connect(m_reply, &QNetworkReply::metaDataChanged, this,
        [this] { checkSize(m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()); });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // The total is -1 when unknown, so the larger of received and total is tested.
        checkSize(qMax(received, total));
        madeProgress();
    });
    connect(m_reply, &QNetworkReply::uploadProgress, this, &ReplyGuard::madeProgress);
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        m_deadline.stop();
        m_stall.stop();
    });
    m_deadline.start(m_limits.deadline);
    m_stall.start(m_limits.stallTimeout);
}

void ReplyGuard::cancel()
{
    m_cancelled = true;
    stop(tr("The request was cancelled."));
}

QString ReplyGuard::failureDescription() const
{
    if (!m_stopReason.isEmpty())
        return m_stopReason;
    // Names the refused redirect's target, resolved against the request URL when Location is
    // relative.
    if (m_reply->error() == QNetworkReply::InsecureRedirectError) {
        const QUrl target = m_reply->url().resolved(m_reply->header(QNetworkRequest::LocationHeader).toUrl());
        // The port is shown only when the target gives one explicitly, as in "host:8443".
        const QString host
            = target.port() < 0 ? target.host() : QStringLiteral("%1:%2").arg(target.host()).arg(target.port());
        return tr("The server redirected the request to another host, %1; it was not followed.").arg(host);
    }
    return {};
}

void ReplyGuard::stop(const QString &reason)
{
    // Only the first reason is kept, and a reply that has already finished is left alone.
    if (!m_stopReason.isEmpty() || m_reply->isFinished())
        return;
    m_stopReason = reason;
    // Not inside the reply's own signal: aborting there reports its error twice.
    QTimer::singleShot(0, m_reply, &QNetworkReply::abort);
}

void ReplyGuard::checkSize(qint64 size)
{
    if (size > m_limits.maximumBytes) {
        stop(tr("The reply of %1 is larger than %2; it was not read.")
                 .arg(m_reply->url().host(), QLocale::c().formattedDataSize(m_limits.maximumBytes)));
    }
}

void ReplyGuard::madeProgress()
{
    // Restarts only while the stall timer is running, so progress after "finished" stopped it does
    // not revive it.
    if (m_stall.isActive())
        m_stall.start(m_limits.stallTimeout);
}

QString ReplyGuard::timeoutDescription(std::chrono::milliseconds limit) const
{
    // For example, 30000 ms reads "30 s" and 1500 ms reads "1.5 s".
    return tr("The server did not answer within %1 s.").arg(QString::number(double(limit.count()) / 1000.0));
}
