#pragma once

#include "platform/Error.h"
#include "services/HttpRequest.h"

#include <QVariant>

// What a request came back with: the raw reply and, for responseJSON(), the parsed
// value. A null error means success.
struct HttpResponse
{
    HttpRequest request;
    int statusCode = 0;
    QByteArray contentType;
    QByteArray data;
    QVariant json;
    Error error;

    bool isSuccess() const { return error.isNull(); }
};
