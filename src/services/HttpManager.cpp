/*
 * Turns router values into started network replies, each wrapped in an HttpRequestTask that
 * carries the reply limits of its transfer kind. Plain requests go out at once through the one
 * network manager. Uploads first build a multipart body from a form callback, then report the
 * task, or the error from encoding, on a later turn of the event loop. Every request passes
 * through networkRequest(), which copies the route's headers and lets ReplyGuard prepare the
 * request.
 */
#include "services/HttpManager.h"

#include "services/HttpRequestTask.h"
#include "services/MultipartFormData.h"
#include "services/ReplyGuard.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

HttpManager::HttpManager(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{ }

// The conditional picks a member by reference, so only the limits of the named transfer kind
// change.
void HttpManager::setLimits(Transfer transfer, const ReplyLimits &limits)
{
    (transfer == Transfer::Call ? m_callLimits : m_uploadLimits) = limits;
}

const ReplyLimits &HttpManager::limits(Transfer transfer) const
{
    return transfer == Transfer::Call ? m_callLimits : m_uploadLimits;
}

QNetworkRequest HttpManager::networkRequest(const HttpRequest &request)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    ReplyGuard::prepare(networkRequest);
    return networkRequest;
}

HttpRequestTask *HttpManager::request(const URLRequestConvertible &route, Transfer transfer)
{
    const HttpRequest request = route.urlRequest();
    // sendCustomRequest sends whatever verb request.method holds, with the body as given, so
    // routes are not limited to GET or POST.
    QNetworkReply *reply = m_network->sendCustomRequest(networkRequest(request), request.method, request.body);
    return new HttpRequestTask(request, reply, limits(transfer), this);
}

void HttpManager::upload(const URLRequestConvertible &route, const std::function<void(MultipartFormData &)> &form,
    EncodingCompletion encodingCompletion)
{
    MultipartFormData formData;
    form(formData);
    HttpRequest request = route.urlRequest();
    Error error;
    // Built without a parent: on success the reply takes ownership below, and on failure no object
    // is returned.
    QHttpMultiPart *multiPart = formData.build(nullptr, &error);
    HttpRequestTask *task = nullptr;
    if (multiPart) {
        // The multipart object sets its own boundary in the content type.
        QNetworkRequest networkRequest = HttpManager::networkRequest(request);
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
        QNetworkReply *reply = m_network->sendCustomRequest(networkRequest, request.method, multiPart);
        // The multipart body must outlive the transfer; parenting it to the reply deletes it
        // together with the reply.
        multiPart->setParent(reply);
        task = new HttpRequestTask(request, reply, m_uploadLimits, this);
    }
    // The completion never runs inside upload(). On failure task is nullptr and error holds the
    // read error; on success error stays default-constructed.
    QTimer::singleShot(0, this,
        [task, error, encodingCompletion = std::move(encodingCompletion)] { encodingCompletion(task, error); });
}
