/*
 * Builds service addresses from a setting, appending path components with exactly one slash
 * between each pair.
 */
#include "services/ServiceURL.h"

#include "platform/UserDefaults.h"

QUrl ServiceURL::fromSetting(const QString &key, const QStringList &pathComponents)
{
    QUrl url(UserDefaults::standardUserDefaults().stringForKey(key));
    for (const QString &component : pathComponents)
        url = appendingPathComponent(url, component);
    return url;
}

QUrl ServiceURL::appendingPathComponent(const QUrl &base, const QString &component)
{
    QUrl url = base;
    QString path = url.path(QUrl::FullyEncoded);
    // "/connect" plus "user" gets a slash added; "/connect/" plus "/user" loses one; both give
    // "/connect/user".
    if (path.endsWith(u'/') && component.startsWith(u'/'))
        path.chop(1);
    else if (!path.endsWith(u'/') && !component.startsWith(u'/'))
        path += u'/';
    // TolerantMode keeps an already encoded "%2F" inside its segment.
    url.setPath(path + component, QUrl::TolerantMode);
    return url;
}
