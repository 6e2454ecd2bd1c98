#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <utility>

// A finished HTTP request as a router builds it: verb, address, headers and body.
struct HttpRequest
{
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Replaces a header of the same name (names compare without case).
    void setHeader(const QByteArray &name, const QByteArray &value);
    // Empty when the request has no such header.
    QByteArray header(const QByteArray &name) const;
};

// A value that turns itself into a request: every router of the service clients.
class URLRequestConvertible
{
public:
    virtual ~URLRequestConvertible() = default;
    virtual HttpRequest urlRequest() const = 0;
};
