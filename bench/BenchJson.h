#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

class LoggingObject;
class ManagedObjectContext;

// The parts of a report that several commands print.
class BenchJson
{
public:
    // Files, languages, tokens and texts in the store.
    static void addProjectCounts(QJsonObject &report, ManagedObjectContext *context);
    // One object per entry: type, message, and the file, language and position it names.
    static QJsonArray logEntries(const QList<LoggingObject> &entries);
    static qint64 peakResidentKilobytes();
    // Keeps the least time of each timing in `best` (timings of several runs).
    static void keepBest(QJsonObject &best, const QJsonObject &timings);
};
