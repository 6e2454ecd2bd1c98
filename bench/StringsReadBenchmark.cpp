/*
 * Measures reading, and optionally writing back, every strings file under a folder without the
 * document layer. run() repeats runOnce. Each run builds a fresh BenchProject, registers the files
 * and reads each file in each of its languages with undo switched off. It then optionally rewrites
 * them with empty edits and finally destroys the project to time closing. Counts and errors go
 * into the shared result, so the last run's values remain. Each run's timings are folded into best
 * through BenchJson::keepBest.
 */
#include "StringsReadBenchmark.h"

#include "BenchJson.h"
#include "BenchProject.h"

#include "formats/XRStringsFileReader.h"
#include "formats/XRStringsFileWriter.h"
#include "model/File.h"
#include "model/Language.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>

#include <algorithm>
#include <memory>

namespace {

// Registers the files as the folder scanner does: the first ".lproj" component names
// the language, what lies before it the folder, what follows the file's path.
void registerFiles(BenchProject &project, const QString &root)
{
    // QDirIterator yields files in file-system order; sorting the paths makes the registration
    // order the same on every run.
    QDirIterator it(root, { QStringLiteral("*.strings") }, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths.append(it.next());
    paths.sort();
    for (const QString &path : std::as_const(paths)) {
        // Example: "/p/App/de.lproj/Sub/Main.strings" registers folder "/p/App", language "de"
        // (chopped(6) drops ".lproj") and file path "Sub/Main.strings". A path with no .lproj
        // component is skipped.
        const QStringList components = path.split(QLatin1Char('/'));
        for (qsizetype i = 0; i < components.size(); ++i) {
            if (!components[i].endsWith(QLatin1String(".lproj")))
                continue;
            project.addLocalizedFile(components.mid(0, i).join(QLatin1Char('/')), components[i].chopped(6),
                components.mid(i + 1).join(QLatin1Char('/')));
            // Only the first .lproj component counts; any later one stays inside the file path.
            break;
        }
    }
    // The store is saved once, after all files are registered and before the timed read starts.
    project.context()->save();
}

QJsonObject parseError(File *file, Language *language, const Error &error)
{
    return { { QStringLiteral("file"), file->absolutePathForLanguage(language) },
        { QStringLiteral("language"), language->name() }, { QStringLiteral("error"), error.localizedDescription() },
        { QStringLiteral("line"), error.userInfoValue(XRStringsFileReader::ErrorLineKey).toInt() },
        { QStringLiteral("position"), error.userInfoValue(XRStringsFileReader::ErrorPositionInLineKey).toInt() } };
}

} // namespace

// repeat is clamped to at least 1, so run() always performs one run and has a timing object for
// "timingsMs".
StringsReadBenchmark::StringsReadBenchmark(QString folder, bool save, int repeat)
    : m_folder(QDir(folder).absolutePath()), m_save(save), m_repeat(std::max(1, repeat))
{ }

QJsonObject StringsReadBenchmark::run() const
{
    QJsonObject result;
    QJsonArray runs;
    QJsonObject best;
    for (int i = 0; i < m_repeat; ++i) {
        // Every run writes its counts and errors into the same result, so the values of the last
        // run are the ones reported.
        const QJsonObject timings = runOnce(result);
        runs.append(timings);
        BenchJson::keepBest(best, timings);
    }
    result.insert(QStringLiteral("timingsMs"), best);
    // The per-run list is only added when there is more than one run to compare.
    if (m_repeat > 1)
        result.insert(QStringLiteral("runs"), runs);
    result.insert(QStringLiteral("peakRssKB"), BenchJson::peakResidentKilobytes());
    return result;
}

QJsonObject StringsReadBenchmark::runOnce(QJsonObject &result) const
{
    // Held by unique_ptr so that reset() further down can destroy it at a chosen moment and time
    // the teardown alone.
    auto project = std::make_unique<BenchProject>(m_folder);
    registerFiles(*project, m_folder);

    QElapsedTimer timer;
    timer.start();
    XRStringsFileReader reader;
    reader.setMainContext(project->context());
    QJsonArray parseErrors;
    // As a document loads: reading from disk is no step of the undo history.
    project->context()->performWithoutUndo([&] {
        for (File *file : project->files()) {
            for (Language *language : file->languages()) {
                Error error;
                // A failure does not stop the loop; each failing file and language pair adds one
                // entry to parseErrors.
                if (!reader.readFile(file, language, &error))
                    parseErrors.append(parseError(file, language, error));
            }
        }
    });
    const double readMs = timer.nsecsElapsed() / 1e6;

    // Counts are taken after the read, from the same context the reader filled.
    BenchJson::addProjectCounts(result, project->context());
    result.insert(QStringLiteral("parseErrors"), parseErrors);

    QJsonObject timings { { QStringLiteral("read"), readMs } };
    if (m_save)
        timings.insert(QStringLiteral("save"), save(*project, result));
    timer.restart();
    // Destroying the project, with its context and objects, is what "close" measures.
    project.reset();
    timings.insert(QStringLiteral("close"), timer.nsecsElapsed() / 1e6);
    return timings;
}

double StringsReadBenchmark::save(BenchProject &project, QJsonObject &result) const
{
    QElapsedTimer timer;
    timer.start();
    XRStringsFileWriter writer;
    // Nothing edited: every file is parsed and patched, and nothing needs writing.
    StringsFileEdits noEdits;
    writer.setEdits(&noEdits);
    QJsonArray writeErrors;
    // Every registered file in every language is written, including pairs whose read failed.
    for (File *file : project.files()) {
        for (Language *language : file->languages()) {
            Error error;
            // Failures record the file's path for the language, the error code and the message;
            // the loop continues.
            if (!writer.writeFile(file, language, &error)) {
                writeErrors.append(QJsonObject { { QStringLiteral("file"), file->absolutePathForLanguage(language) },
                    { QStringLiteral("code"), error.code() },
                    { QStringLiteral("error"), error.localizedDescription() } });
            }
        }
    }
    result.insert(QStringLiteral("writeErrors"), writeErrors);
    return timer.nsecsElapsed() / 1e6;
}
