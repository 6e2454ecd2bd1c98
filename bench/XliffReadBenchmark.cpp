/*
 * Times XliffFileReader on one file. Each run gets a fresh BenchProject rooted at the file's
 * folder, so runs share no stored objects. run() keeps the best time, and the counts and error
 * left in the report are those of the last run.
 */
#include "XliffReadBenchmark.h"

#include "BenchJson.h"
#include "BenchProject.h"

#include "formats/XliffFileReader.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>

XliffReadBenchmark::XliffReadBenchmark(QString path, int repeat)
    : m_path(QFileInfo(path).absoluteFilePath()), m_repeat(std::max(1, repeat))
{ }

QJsonObject XliffReadBenchmark::run() const
{
    QJsonObject result;
    double best = -1;
    for (int i = 0; i < m_repeat; ++i) {
        const double elapsed = runOnce(result);
        // -1 marks "no time yet"; runs of 12.4, 11.9 and 12.1 ms report 11.9.
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    result.insert(QStringLiteral("timingsMs"), QJsonObject { { QStringLiteral("read"), best } });
    result.insert(QStringLiteral("peakRssKB"), BenchJson::peakResidentKilobytes());
    return result;
}

double XliffReadBenchmark::runOnce(QJsonObject &result) const
{
    BenchProject project(QFileInfo(m_path).absolutePath());
    XliffFileReader reader;
    reader.setMainContext(project.context());
    QElapsedTimer timer;
    timer.start();
    Error error;
    const bool read = reader.readFileWithPath(m_path, &error);
    // The timer covers only readFileWithPath, not the project setup or the counting afterwards.
    const double elapsed = timer.nsecsElapsed() / 1e6;

    BenchJson::addProjectCounts(result, project.context());
    // Removing the key clears an error left by an earlier run. The caller's exit status depends on
    // whether "error" is present.
    if (read)
        result.remove(QStringLiteral("error"));
    else
        result.insert(QStringLiteral("error"),
            QJsonObject { { QStringLiteral("code"), error.code() },
                { QStringLiteral("message"), error.localizedDescription() } });
    return elapsed;
}
