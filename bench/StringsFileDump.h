#pragma once

#include <QString>
#include <QTextStream>

// Parses one .strings file with the real reader and prints its statements, one JSON
// object per line in file order, or the parse error with its line and position.
class StringsFileDump
{
public:
    // 0 on success, 1 when the file cannot be read or parsed.
    static int run(const QString &path, QTextStream &out);
};
