#pragma once

#include <QList>
#include <QString>

// One translation service of the provider list.
struct Provider
{
    QString code;
    QString name;
    QString url;

    friend bool operator==(const Provider &, const Provider &) = default;
};
