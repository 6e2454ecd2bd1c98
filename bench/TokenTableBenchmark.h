#pragma once

#include <QJsonObject>
#include <QString>

// Opens a project through the real document, shows its token table offscreen and
// measures what a translator waits for: selecting a file until the table is painted,
// painting one screen after a scroll, one keystroke in the search field until the rows
// are filtered, and one committed cell edit until the table's model has updated.
class TokenTableBenchmark
{
public:
    TokenTableBenchmark(QString path, int repeat);

    QJsonObject run() const;

private:
    QString m_path;
    int m_repeat;
};
