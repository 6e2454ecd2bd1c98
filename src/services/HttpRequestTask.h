#pragma once

#include "services/HttpResponse.h"
#include "services/ReplyGuard.h"

#include <QObject>

#include <functional>

class QNetworkReply;

// One request in flight (our stand-in for the HTTP framework's request): validation is
// switched on with validate(), and the handler given to responseJSON() or response()
// runs once, on the main thread, when the reply is complete. Deletes itself after that.
class HttpRequestTask : public QObject
{
    Q_OBJECT
public:
    static const QString ErrorDomain;
    enum class ErrorCode {
        StatusCodeValidationFailed = 1,
        ContentTypeValidationFailed = 2,
        JSONSerializationFailed = 3,
        TransportFailed = 4,
        Cancelled = 5
    };

    using Handler = std::function<void(const HttpResponse &response)>;

    HttpRequestTask(
        const HttpRequest &request, QNetworkReply *reply, const ReplyLimits &limits, QObject *parent = nullptr);

    // A status outside 200-299, or a content type the Accept header does not admit,
    // makes the response a failure.
    HttpRequestTask &validate();
    void responseJSON(Handler handler);
    void response(Handler handler);
    // Stops the request; its handler gets the error Cancelled.
    void cancel();
    static bool isCancellation(const Error &error);

private:
    void replyFinished();
    void deliver();
    Error validationError() const;
    static Error parseJSON(HttpResponse &response);

    HttpRequest m_request;
    QNetworkReply *m_reply;
    ReplyGuard *m_guard;
    bool m_validates = false;
    bool m_parsesJSON = false;
    Handler m_handler;
    bool m_finished = false;
    HttpResponse m_response;
};
