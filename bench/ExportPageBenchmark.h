#pragma once

#include <QJsonObject>
#include <QString>

// Opens a project folder, shows the export wizard offscreen and measures what the user
// waits for on its page: the counts after a click on the top node's check box (and after
// Select All), and the export of every file in one target language to an XLIFF and a
// translation .strings file, from the final button to the written file.
class ExportPageBenchmark
{
public:
    ExportPageBenchmark(QString projectPath, QString outputFolder, int repeat);

    // Timings in ms are the best of the runs.
    QJsonObject run() const;

private:
    QString m_projectPath;
    QString m_outputFolder;
    int m_repeat;
};
