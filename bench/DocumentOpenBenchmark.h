#pragma once

#include <QJsonObject>
#include <QString>

class DocumentKind;

// Opens a project through the real document of its kind, headless, and measures the
// opening (scan, read, validation), exports and the Save command; reports the
// counts, the log entries, the files a save wrote and peak memory.
class DocumentOpenBenchmark
{
public:
    struct Options
    {
        QString path;
        bool save = false;
        // Changes one text before saving; running twice restores it.
        bool editOne = false;
        // A folder for one XLIFF file per target language; empty for none.
        QString exportXliffFolder;
        // A translation .strings file of every language; empty for none.
        QString exportStringsPath;
        int repeat = 1;
    };

    explicit DocumentOpenBenchmark(Options options);

    // Timings are the best of the runs; counts and entries are those of the last run.
    QJsonObject run() const;

private:
    // One run on a fresh document; fills the report and returns the timings in ms.
    QJsonObject runOnce(const DocumentKind &kind, QJsonObject &result) const;

    Options m_options;
};
