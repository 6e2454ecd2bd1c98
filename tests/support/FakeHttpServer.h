#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <functional>

// An HTTP/1.1 server on 127.0.0.1 for the service tests: records every request and
// answers it with what the test's handler returns, slowly or cut short if asked.
class FakeHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        QByteArray path() const { return target.split('?').first(); }
        QByteArray query() const;
    };
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        int delayMs = 0;
        // Announces the whole body but closes the connection after half of it.
        bool truncated = false;
        // Sent as the `Location` header when not empty (redirects).
        QByteArray location {};
        // Sends the body one byte at a time, this far apart, after the header.
        int dripIntervalMs = 0;
        // The Content-Length sent when not negative, whatever the body's size.
        qint64 announcedLength = -1;
    };
    using Handler = std::function<Reply(const Request &request)>;

    explicit FakeHttpServer(QObject *parent = nullptr);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // "http://127.0.0.1:<port>" followed by path.
    QUrl url(const QString &path) const;
    const QList<Request> &requests() const { return m_requests; }

private:
    void acceptConnection();
    void readRequest(QTcpSocket *socket);
    void sendReply(QTcpSocket *socket, const Reply &reply);
    static void drip(QTcpSocket *socket, const QByteArray &body, int intervalMs);

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
};
