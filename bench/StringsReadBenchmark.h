#pragma once

#include <QJsonObject>
#include <QString>

class BenchProject;

// Reads every .lproj/*.strings file below a folder into one store through the bare
// reader and, when asked, writes every file back through the bare writer, without a
// document: the floor that opening and saving through the document compare with.
class StringsReadBenchmark
{
public:
    StringsReadBenchmark(QString folder, bool save, int repeat);

    QJsonObject run() const;

private:
    // One read (and save) and close; fills the counts into `result` and returns the timings.
    QJsonObject runOnce(QJsonObject &result) const;
    // Writes every file back; returns the time in ms.
    double save(BenchProject &project, QJsonObject &result) const;

    QString m_folder;
    bool m_save;
    int m_repeat;
};
