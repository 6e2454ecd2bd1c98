#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QNetworkReply;
class QNetworkRequest;

// The bounds of one reply of a service.
struct ReplyLimits
{
    // A reply that announces or brings more is stopped.
    qint64 maximumBytes = 4 * 1024 * 1024;
    // From the start to the whole reply, however steadily it comes.
    std::chrono::milliseconds deadline { 60000 };
    // Without a byte sent or received for this long the server counts as gone.
    std::chrono::milliseconds stallTimeout { 30000 };
};

// Holds one reply of a service to its bounds and says in words why it failed: a
// redirect is followed only within the request's origin, so that credentials and signed
// bodies never reach another host; a reply too large, too slow or cancelled is stopped.
class ReplyGuard : public QObject
{
    Q_OBJECT
public:
    // What a request must carry before it is sent.
    static void prepare(QNetworkRequest &request);

    // Lives as long as the reply.
    ReplyGuard(QNetworkReply *reply, const ReplyLimits &limits);

    // Stops the reply; it finishes at once with the reason "cancelled".
    void cancel();
    bool wasCancelled() const { return m_cancelled; }
    // Whether a bound stopped the reply; it counts as failed even if it ended meanwhile.
    bool hasStopped() const { return !m_stopReason.isEmpty(); }

    // Why the reply failed, for the user; empty when no bound stopped it.
    QString failureDescription() const;

private:
    void stop(const QString &reason);
    void checkSize(qint64 size);
    void madeProgress();
    QString timeoutDescription(std::chrono::milliseconds limit) const;

    QNetworkReply *m_reply;
    ReplyLimits m_limits;
    QTimer m_deadline;
    QTimer m_stall;
    QString m_stopReason;
    bool m_cancelled = false;
};
