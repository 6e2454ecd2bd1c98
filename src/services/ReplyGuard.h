#pragma once

#include <QObject>
#include <QString>

class QNetworkReply;
class QNetworkRequest;

// Holds one reply of a service to its bounds and says in words why it failed: a
// redirect is followed only within the request's origin, so that credentials and signed
// bodies never reach another host.
class ReplyGuard : public QObject
{
    Q_OBJECT
public:
    // What a request must carry before it is sent.
    static void prepare(QNetworkRequest &request);

    // Lives as long as the reply.
    explicit ReplyGuard(QNetworkReply *reply);

    // Why the reply failed, for the user; empty when no bound stopped it.
    QString failureDescription() const;

private:
    QNetworkReply *m_reply;
};
