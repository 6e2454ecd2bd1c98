/*
 * Implements the fake HTTP server. Each new socket's bytes build up in a socket property until a
 * full request, sized by Content-Length, has arrived. The request is then parsed and recorded, and
 * passed to the handler, or answered with 404 when no handler is set. The reply is sent after
 * delayMs, either whole, cut to half, or one byte per timer tick. The connection is closed
 * afterwards and the socket is deleted on disconnect.
 */
#include "FakeHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

QByteArray FakeHttpServer::Request::query() const
{
    // The query is everything after the first '?'. A target without one has an empty query.
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

FakeHttpServer::FakeHttpServer(QObject *parent) : QObject(parent)
{
    // Port 0 lets the system pick a free port, which url() later reads back from serverPort().
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::acceptConnection);
}

QUrl FakeHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void FakeHttpServer::acceptConnection()
{
    // Drains every pending connection, since one newConnection signal may stand for several
    // sockets.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FakeHttpServer::readRequest(QTcpSocket *socket)
{
    // The whole request so far lives in a property until its body is complete.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request request;
    // Lines are split on '\n' only. trimmed() then removes the '\r' left at the end of each line.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines without a colon, or with one at position 0, are skipped.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing Content-Length converts to 0, so a request without a body is complete once its
    // headers end.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    // Example: with headerEnd at 100 and a Content-Length of 10, the request waits until the
    // buffer holds at least 114 bytes.
    if (buffer.size() - headerEnd - 4 < length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    socket->setProperty("buffer", QByteArray());
    m_requests.append(request);
    // Every complete request is recorded before the handler runs, even when the reply ends up as
    // 404.
    const Reply reply = m_handler ? m_handler(request) : Reply { 404, "text/plain", "not found" };
    // Using the socket as the timer's context drops the reply if the socket is destroyed before
    // delayMs passes.
    QTimer::singleShot(reply.delayMs, socket, [this, socket, reply] { sendReply(socket, reply); });
}

void FakeHttpServer::sendReply(QTcpSocket *socket, const Reply &reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Reply\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    // announcedLength lets a test declare a length different from the body's real size.
    const qint64 length = reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size();
    head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (!reply.location.isEmpty())
        head += "Location: " + reply.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (reply.dripIntervalMs > 0) {
        socket->write(head);
        drip(socket, reply.body, reply.dripIntervalMs);
        return;
    }
    // A truncated 10-byte body sends 5 bytes while the header still announces 10.
    socket->write(head + (reply.truncated ? reply.body.left(reply.body.size() / 2) : reply.body));
    socket->disconnectFromHost();
}

void FakeHttpServer::drip(QTcpSocket *socket, const QByteArray &body, int intervalMs)
{
    // Dripping stops, and the connection is closed, once the body is used up or the client has
    // gone.
    if (body.isEmpty() || socket->state() != QAbstractSocket::ConnectedState) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(body.left(1));
    QTimer::singleShot(
        intervalMs, socket, [socket, rest = body.mid(1), intervalMs] { drip(socket, rest, intervalMs); });
}
