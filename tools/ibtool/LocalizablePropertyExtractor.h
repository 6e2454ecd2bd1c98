#pragma once

#include "LocalizableProperty.h"

#include <QList>
#include <QString>

// Collects the localizable texts of an interface document in document order.
class LocalizablePropertyExtractor
{
public:
    // False, with a message naming the file, when it cannot be read or parsed.
    static bool extract(const QString &path, QList<LocalizableProperty> *properties, QString *error);
};
