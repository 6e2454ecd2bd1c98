/*
 * Shared helpers of the service clients: JSON type tests, a diagnostic line on stdout, and a site
 * page URL carrying one query pair.
 */
#include "services/ServiceReply.h"

#include "platform/URLEncode.h"
#include "services/ServiceURL.h"

#include <QTextStream>

bool ServiceReply::isNumber(const QVariant &value)
{
    const int type = value.typeId();
    // Only Double, LongLong and Int count as numbers; a UInt value does not.
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
}

void ServiceReply::printLine(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}

QUrl ServiceReply::pageURL(const QUrl &site, const QString &path, const QString &key, const QString &id)
{
    QUrl url = ServiceURL::appendingPathComponent(site, path);
    QString query;
    // With key "id" and id "a b", the query becomes id=a%20b.
    url.setQuery(URLEncode::appendValue(query, id, key));
    return url.isValid() ? url : QUrl();
}
