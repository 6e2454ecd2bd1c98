#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

// What the service clients share when they read a JSON reply, name a page of a
// service's site and print a diagnostic line.
class ServiceReply
{
public:
    static bool isString(const QVariant &value) { return value.typeId() == QMetaType::QString; }
    static bool isNumber(const QVariant &value);
    // One line on standard output: the clients' diagnostics never reach the log pane.
    static void printLine(const QString &line);
    // site + "/" + path + "?" + key + "=" + the percent-encoded id; empty when not valid.
    static QUrl pageURL(const QUrl &site, const QString &path, const QString &key, const QString &id);
};
