#pragma once

#include "LocalizableProperty.h"

#include <QList>
#include <QString>

// Writes localizable texts as a .strings file the way Apple's ibtool does: UTF-16 with
// a byte order mark, each entry after a comment that names class, property and object.
class StringsTableWriter
{
public:
    static QString text(const QList<LocalizableProperty> &properties);
    static bool write(const QString &path, const QList<LocalizableProperty> &properties, QString *error);
};
