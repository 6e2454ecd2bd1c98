#pragma once

#include <QJsonObject>
#include <QString>

// Reads one XLIFF file into a fresh store through the real reader; reports counts,
// timing, the reader's error and peak memory.
class XliffReadBenchmark
{
public:
    XliffReadBenchmark(QString path, int repeat);

    // The best time of the runs; counts are those of the last run.
    QJsonObject run() const;

private:
    // One read; fills the report and returns the time in ms.
    double runOnce(QJsonObject &result) const;

    QString m_path;
    int m_repeat;
};
