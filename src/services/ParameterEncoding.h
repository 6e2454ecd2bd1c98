#pragma once

#include <QByteArray>
#include <QVariantMap>

struct HttpRequest;

// Puts a router's parameters into its request: URL encoding (the query string of a
// GET, else a form body) or a JSON body.
class ParameterEncoding
{
public:
    enum class Kind { URL, JSON };

    static void encode(Kind kind, HttpRequest &request, const QVariantMap &parameters);

    // "a=1&b%5B%5D=x&b%5B%5D=y": keys sorted, nested arrays and maps in brackets, every
    // character outside the unreserved set percent-encoded (so "&" and " " arrive intact).
    static QByteArray queryString(const QVariantMap &parameters);
};
