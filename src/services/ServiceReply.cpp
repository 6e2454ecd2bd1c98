#include "services/ServiceReply.h"

#include "services/ServiceURL.h"

#include <QTextStream>

bool ServiceReply::isNumber(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
}

void ServiceReply::printLine(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}

QUrl ServiceReply::pageURL(const QUrl &site, const QString &path, const QString &key, const QString &id)
{
    QUrl url = ServiceURL::appendingPathComponent(site, path);
    url.setQuery(key + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(id)));
    return url.isValid() ? url : QUrl();
}
