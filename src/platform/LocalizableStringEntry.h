#pragma once

#include <QString>
#include <QStringList>

// One localizable string found in source code: its key, the value and comments that its
// strings file gives it, and the table it belongs to.
struct LocalizableStringEntry
{
    QString key;
    QString value; // the key itself when the source names no value
    QStringList comments; // distinct and non-empty, in the order found
    QString tableName;
};
