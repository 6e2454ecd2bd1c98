#pragma once

#include <QHash>
#include <QString>

// Reads the key -> text statements of a .strings file; comments are skipped.
class StringsTableReader
{
public:
    // False, with a message naming the file and the line and column, when the file cannot
    // be read or is no .strings text.
    static bool read(const QString &path, QHash<QString, QString> *texts, QString *error);
    // Throws Exception with the position of the failing token in the text.
    static QHash<QString, QString> parse(const QString &text);
};
