/*
 * Wraps one QNetworkReply and its ReplyGuard, records the finished reply in m_response, and hands
 * a checked copy of it to a single handler. replyFinished() and response() may come in either
 * order, and whichever comes second leads to deliver(). deliver() applies the status and Accept
 * checks when validate() was called, then JSON parsing for responseJSON(). The task owns the reply
 * and deletes itself once the handler has run.
 */
#include "services/HttpRequestTask.h"

#include "services/ReplyGuard.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkReply>
#include <QTimer>

const QString HttpRequestTask::ErrorDomain = QStringLiteral("HttpRequestTask");

namespace {

Error makeError(HttpRequestTask::ErrorCode code, const QString &description)
{
    return Error(HttpRequestTask::ErrorDomain, int(code), { { Error::LocalizedDescriptionKey, description } });
}

bool admits(const QByteArray &accept, const QByteArray &contentType)
{
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    for (const QByteArray &entry : accept.split(',')) {
        const QByteArray admitted = entry.split(';').first().trimmed().toLower();
        if (admitted == "*/*" || admitted == type)
            return true;
        if (admitted.endsWith("/*") && type.startsWith(admitted.chopped(1)))
            return true;
    }
    return false;
}

// Errors that Qt derives from an HTTP status are the status's business (validate());
// the rest mean the reply did not arrive whole.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    // Qt groups these codes by hundreds: below 200 connection and proxy failures, 200s content
    // errors from statuses, 300s protocol failures, 400s server errors. Example: a 404 gives
    // ContentNotFoundError (203), which is not a transport failure, so its status and body still
    // reach the handler.
    const int code = int(error);
    return (code > 0 && code < 200) || (code >= 300 && code < 400);
}

} // namespace

HttpRequestTask::HttpRequestTask(
    const HttpRequest &request, QNetworkReply *reply, const ReplyLimits &limits, QObject *parent)
    : QObject(parent), m_request(request), m_reply(reply), m_guard(new ReplyGuard(reply, limits))
{
    // Reparenting ties the reply's lifetime to the task, which is deleted after delivery.
    m_reply->setParent(this);
    connect(m_reply, &QNetworkReply::finished, this, &HttpRequestTask::replyFinished);
}

HttpRequestTask &HttpRequestTask::validate()
{
    m_validates = true;
    return *this;
}

void HttpRequestTask::responseJSON(Handler handler)
{
    m_parsesJSON = true;
    response(std::move(handler));
}

void HttpRequestTask::response(Handler handler)
{
    m_handler = std::move(handler);
    // A reply that completed before the handler came is delivered on the next turn of
    // the event loop, never inside the caller.
    if (m_finished)
        QTimer::singleShot(0, this, &HttpRequestTask::deliver);
}

void HttpRequestTask::cancel()
{
    m_guard->cancel();
}

bool HttpRequestTask::isCancellation(const Error &error)
{
    return error.domain() == ErrorDomain && error.code() == int(ErrorCode::Cancelled);
}

void HttpRequestTask::replyFinished()
{
    m_finished = true;
    m_response.request = m_request;
    // Zero when no HTTP status arrived, as when the connection failed; validationError() then
    // rejects it.
    m_response.statusCode = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_response.contentType = m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // An aborted reply is closed and has nothing to read.
    m_response.data = m_reply->isOpen() && !m_guard->hasStopped() ? m_reply->readAll() : QByteArray();
    // A stop by the guard overrides any HTTP outcome, and the guard's own description is preferred
    // over Qt's error string.
    if (m_guard->hasStopped() || isTransportFailure(m_reply->error())) {
        const QString bound = m_guard->failureDescription();
        m_response.error = makeError(m_guard->wasCancelled() ? ErrorCode::Cancelled : ErrorCode::TransportFailed,
            bound.isEmpty() ? m_reply->errorString() : bound);
    }
    // Without a handler yet, the result waits in m_response until response() is called.
    if (m_handler)
        deliver();
}

void HttpRequestTask::deliver()
{
    // Checks work on a copy, so m_response keeps the raw outcome.
    HttpResponse response = m_response;
    // Checks run in order and stop at the first error: transport first, then validation, then
    // JSON.
    if (response.error.isNull() && m_validates)
        response.error = validationError();
    if (response.error.isNull() && m_parsesJSON)
        response.error = parseJSON(response);
    // The handler is moved out and cleared before it runs, so it cannot run twice; deleteLater
    // only deletes on a later turn, so the task still exists while the handler runs.
    const Handler handler = std::move(m_handler);
    m_handler = nullptr;
    deleteLater();
    handler(response);
}

Error HttpRequestTask::validationError() const
{
    // Any status outside 200 to 299 fails, including 0 when there was no status.
    if (m_response.statusCode < 200 || m_response.statusCode > 299) {
        return makeError(ErrorCode::StatusCodeValidationFailed,
            tr("Response status code was unacceptable: %1.").arg(m_response.statusCode));
    }
    const QByteArray accept = m_request.header("Accept");
    // When the request has no Accept header, the content type is not checked.
    if (!accept.isEmpty() && !admits(accept, m_response.contentType)) {
        return makeError(ErrorCode::ContentTypeValidationFailed,
            tr("Response content type \"%1\" was unacceptable.").arg(QString::fromLatin1(m_response.contentType)));
    }
    return {};
}

Error HttpRequestTask::parseJSON(HttpResponse &response)
{
    // A 204 with an empty body counts as success, with json left as a null QVariant.
    if (response.statusCode == 204 && response.data.isEmpty())
        return {};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(response.data, &parseError);
    if (parseError.error != QJsonParseError::NoError || document.isNull()) {
        return makeError(
            ErrorCode::JSONSerializationFailed, tr("JSON could not be serialized: %1.").arg(parseError.errorString()));
    }
    response.json = document.toVariant();
    return {};
}
