/*
 * Puts a parameter map into a request. JSON encoding always replaces the body. URL encoding builds
 * a sorted query with bracketed nesting and appends it to the URL for GET, HEAD and DELETE, or
 * makes it a form body for other methods. Content-Type is set only when the request has none.
 */
#include "services/ParameterEncoding.h"

#include "platform/URLEncode.h"
#include "services/HttpRequest.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Booleans become "1" or "0"; every other scalar goes through QVariant::toString.
QString scalarText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

// Only "-._~" stay, in names too; a "/" or "?" in a value would still parse, but escaping
// them too keeps the rule simple and every server decodes it.
void appendComponents(QString &query, const QString &key, const QVariant &value)
{
    // Recurses with bracketed keys: key "a" holding {b: 1} gives a[b]=1, and key "b" holding ["x",
    // "y"] gives b[]=x&b[]=y, brackets percent-encoded.
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            appendComponents(query, key + u'[' + it.key() + u']', it.value());
    } else if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        for (const QVariant &element : value.toList())
            appendComponents(query, key + QStringLiteral("[]"), element);
    } else {
        URLEncode::appendValue(query, scalarText(value), URLEncode::urlencode(key));
    }
}

// The methods whose URL-encoded parameters go into the query rather than the body.
bool carriesQuery(const QByteArray &method)
{
    return method == "GET" || method == "HEAD" || method == "DELETE";
}

} // namespace

QByteArray ParameterEncoding::queryString(const QVariantMap &parameters)
{
    QString query;
    for (auto it = parameters.begin(); it != parameters.end(); ++it) // QVariantMap is sorted by key
        appendComponents(query, it.key(), it.value());
    // The query is percent-encoded ASCII, so the Latin-1 conversion loses nothing.
    return query.toLatin1();
}

void ParameterEncoding::encode(Kind kind, HttpRequest &request, const QVariantMap &parameters)
{
    if (kind == Kind::JSON) {
        request.body = QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact);
        if (request.header("Content-Type").isEmpty())
            request.setHeader("Content-Type", "application/json");
        return;
    }
    // An empty map leaves both URL and body untouched, whereas JSON encoding writes "{}".
    if (parameters.isEmpty())
        return;
    const QByteArray query = queryString(parameters);
    if (carriesQuery(request.method)) {
        const QByteArray existing = request.url.query(QUrl::FullyEncoded).toLatin1();
        // A query already on the URL is kept, and the new pairs follow it after "&".
        request.url.setQuery(existing.isEmpty() ? query : existing + '&' + query, QUrl::StrictMode);
        return;
    }
    request.body = query;
    if (request.header("Content-Type").isEmpty())
        request.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
}
