#pragma once

#include <QString>
#include <QStringList>

// Writes a small project folder for the window tests: one Localizable.strings per
// language, each with the same two keys.
class UiTestProject
{
public:
    static QString write(
        const QString &folder, const QStringList &languages = { QStringLiteral("en"), QStringLiteral("de") });
};
