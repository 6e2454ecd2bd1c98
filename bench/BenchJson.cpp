/*
 * Builds the JSON pieces that several benchmark reports share: totals of the project store, the
 * document log as an array of objects, the process's peak resident memory and the best of repeated
 * timings. Each function is static and works only on the report or values passed to it, so callers
 * can use them in any order. keepBest is meant to be called once per run on the same `best`
 * object, which then holds each timing's smallest value.
 */
#include "BenchJson.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/Token.h"
#include "project/LoggingObject.h"

#include <sys/resource.h>

void BenchJson::addProjectCounts(QJsonObject &report, ManagedObjectContext *context)
{
    // Tokens are summed per file and texts per token, so a token with no texts adds to "tokens"
    // but not to "strings".
    const QList<File *> files = File::findAllFilesInContext(context);
    qint64 tokens = 0, strings = 0;
    for (const File *file : files) {
        tokens += file->tokens().size();
        for (const Token *token : file->tokens())
            strings += token->localizedStrings().size();
    }
    report.insert(QStringLiteral("files"), files.size());
    report.insert(QStringLiteral("languages"), Language::findLanguagesInContext(context).size());
    report.insert(QStringLiteral("tokens"), tokens);
    report.insert(QStringLiteral("strings"), strings);
}

QJsonArray BenchJson::logEntries(const QList<LoggingObject> &entries)
{
    QJsonArray array;
    for (const LoggingObject &entry : entries) {
        // The code too: the log's type text reads "undefined" for some types (Info).
        QJsonObject object { { QStringLiteral("type"), entry.loggingTypeString() },
            { QStringLiteral("typeCode"), qint32(entry.loggingType()) },
            { QStringLiteral("message"), entry.message() } };
        // Each optional field is added only when the entry carries it, so readers must treat
        // "file", "filePath", "language", "line" and "position" as possibly absent.
        if (entry.file())
            object.insert(QStringLiteral("file"), entry.file()->path());
        if (!entry.filePath().isEmpty())
            object.insert(QStringLiteral("filePath"), entry.filePath());
        if (entry.language())
            object.insert(QStringLiteral("language"), entry.language()->name());
        // A line of zero or less means the entry has no position; the column is written only
        // together with a line.
        if (entry.loggingLine() > 0) {
            object.insert(QStringLiteral("line"), qint64(entry.loggingLine()));
            object.insert(QStringLiteral("position"), qint64(entry.loggingLinePosition()));
        }
        array.append(object);
    }
    return array;
}

qint64 BenchJson::peakResidentKilobytes()
{
    rusage usage {};
    // ru_maxrss is the high-water mark of the whole process since it started, so a later call
    // never reports less than an earlier one.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BenchJson::keepBest(QJsonObject &best, const QJsonObject &timings)
{
    for (auto it = timings.begin(); it != timings.end(); ++it) {
        const double value = it.value().toDouble();
        // A key missing from `best` is taken as it is. For example, best {open: 12} and timings
        // {open: 10, close: 3} give {open: 10, close: 3}.
        if (!best.contains(it.key()) || value < best.value(it.key()).toDouble())
            best.insert(it.key(), value);
    }
}
