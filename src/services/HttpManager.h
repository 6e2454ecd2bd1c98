#pragma once

#include "platform/Error.h"
#include "services/HttpRequest.h"

#include <QNetworkRequest>
#include <QObject>

#include <chrono>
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

    explicit HttpManager(QObject *parent = nullptr);

    HttpRequestTask *request(const URLRequestConvertible &route);
    // Builds the form, then hands the started upload (or the reason it could not be
    // built) to encodingCompletion, on a later turn of the event loop.
    void upload(const URLRequestConvertible &route, const std::function<void(MultipartFormData &)> &form,
        EncodingCompletion encodingCompletion);

    // A transfer that makes no progress for this long fails.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }

private:
    QNetworkRequest networkRequest(const HttpRequest &request) const;

    QNetworkAccessManager *m_network;
    std::chrono::milliseconds m_transferTimeout { 60000 };
};
