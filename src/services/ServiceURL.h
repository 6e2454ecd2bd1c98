#pragma once

#include <QString>
#include <QUrl>

// Addresses of the outside services, from their settings.
class ServiceURL
{
public:
    // The setting's address with each of the path components appended after exactly
    // one slash.
    static QUrl fromSetting(const QString &key, const QStringList &pathComponents = {});
    // base + "/" + component unless one side already has the slash. The component is
    // taken as encoded, so that a percent-encoded slash stays inside its segment.
    static QUrl appendingPathComponent(const QUrl &base, const QString &component);
};
