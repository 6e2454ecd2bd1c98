#pragma once

#include <QJsonObject>
#include <QString>

// Opens an Xcode project as its document, runs its Scan Sources command (the headless
// window answers Continue) and, when asked, saves; reports the inserted tokens, the log
// entries, what the scan asked of the window, the files written and the timings.
class SourceScanBenchmark
{
public:
    SourceScanBenchmark(QString xcodeProjectPath, bool save);

    QJsonObject run() const;

private:
    QString m_xcodeProjectPath;
    bool m_save;
};
