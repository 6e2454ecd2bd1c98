#pragma once

#include "platform/Error.h"
#include "services/HttpRequest.h"
#include "services/ReplyGuard.h"

#include <QNetworkRequest>
#include <QObject>

#include <functional>

class HttpRequestTask;
class MultipartFormData;
class QNetworkAccessManager;

// The service clients' HTTP client (our stand-in for their HTTP framework's manager):
// turns router values into requests that start at once; every completion runs on the
// main thread.
class HttpManager : public QObject
{
    Q_OBJECT
public:
    using EncodingCompletion = std::function<void(HttpRequestTask *upload, const Error &error)>;
    // Calls get a minute; uploads (and requests that carry a document) longer.
    enum class Transfer { Call, Upload };

    explicit HttpManager(QObject *parent = nullptr);

    HttpRequestTask *request(const URLRequestConvertible &route, Transfer transfer = Transfer::Call);
    // Builds the form, then hands the started upload (or the reason it could not be
    // built) to encodingCompletion, on a later turn of the event loop.
    void upload(const URLRequestConvertible &route, const std::function<void(MultipartFormData &)> &form,
        EncodingCompletion encodingCompletion);

    void setLimits(Transfer transfer, const ReplyLimits &limits);
    const ReplyLimits &limits(Transfer transfer) const;

private:
    static QNetworkRequest networkRequest(const HttpRequest &request);

    QNetworkAccessManager *m_network;
    ReplyLimits m_callLimits;
    ReplyLimits m_uploadLimits { ReplyLimits().maximumBytes, std::chrono::minutes(10), ReplyLimits().stallTimeout };
};
