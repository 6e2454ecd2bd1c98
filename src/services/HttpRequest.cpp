/*
 * Header lookups scan the list in order and compare names without case, so the first matching
 * entry wins.
 */
#include "services/HttpRequest.h"

void HttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &header : headers) {
        // A replaced header keeps the spelling of the name that was stored first; only its value
        // changes.
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({ name, value });
}

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    // A header that is present with an empty value looks the same to callers as one that is
    // absent.
    return {};
}
