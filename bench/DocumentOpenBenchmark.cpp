/*
 * Benchmarks opening a project through its real document class, headless, and adds optional
 * exports, a one-text edit and a save. run() checks the kind, then calls runOnce() once per
 * repeat, each time on a fresh document. Every run writes its counts, log and save results into
 * the same report, so the last run's values remain, while the per-run timings are merged into
 * their best. Within runOnce() the phases are timed on one clock: the scan callback and the
 * loading-finished notification mark when scanning and reading end, and the rest of prepareWithURL
 * counts as validation.
 */
#include "DocumentOpenBenchmark.h"

#include "BenchJson.h"
#include "DocumentKind.h"
#include "DocumentSaveReport.h"
#include "project/DocumentLog.h"

#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"
#include "platform/NotificationCenter.h"
#include "project/ProjectExporter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// For example, 2500000 ns gives 2.5 ms.
double milliseconds(qint64 nanoseconds)
{
    return nanoseconds / 1e6;
}

// A text outside the primary language if there is one, so that the edit leaves the
// validator's findings alone.
LocalizedString *textToEdit(ManagedObjectContext *context)
{
    // The first text found in a non-primary language is returned at once. Otherwise the first text
    // of the first token that has any is returned, and nullptr if no token has texts.
    const Language *primary = Language::primaryTranslationLanguageInContext(context);
    LocalizedString *fallback = nullptr;
    for (const File *file : File::findAllFilesInContext(context)) {
        for (const Token *token : file->tokens()) {
            const QList<LocalizedString *> &texts = token->localizedStrings();
            const auto translated
                = std::find_if(texts.begin(), texts.end(), [&](auto *text) { return text->language() != primary; });
            if (translated != texts.end())
                return *translated;
            // Once set, the fallback is kept, so later tokens cannot replace it.
            fallback = fallback ? fallback : texts.value(0);
        }
    }
    return fallback;
}

// Adds a marker to the end of one text, or takes it away again.
QJsonObject editOneText(DerevireduvuZurevaDocument &document)
{
    LocalizedString *text = textToEdit(document.managedObjectContext());
    if (!text)
        return {};
    const QString marker = QStringLiteral(" (edited)");
    const QString value = text->localizedString();
    // The marker is toggled: "Hello" becomes "Hello (edited)" and "Hello (edited)" becomes
    // "Hello".
    document.edits().setText(
        text->token(), text->language(), value.endsWith(marker) ? value.chopped(marker.size()) : value + marker);
    // The value is read back after the edit, so the report shows the text as it now stands.
    return { { QStringLiteral("file"), text->token()->file()->path() },
        { QStringLiteral("key"), text->token()->name() }, { QStringLiteral("language"), text->language()->name() },
        { QStringLiteral("value"), text->localizedString() } };
}

// Runs one export, reports what it wrote under `name` and logs its warnings as the
// Export command does; returns the time in ms.
double timeExport(const QString &name, const std::function<ProjectExporter::Result()> &exportProject,
    QJsonObject &result, DocumentLog &log)
{
    QElapsedTimer clock;
    clock.start();
    const ProjectExporter::Result exported = exportProject();
    // The clock is read before warnings are logged, so logging is not part of the export time.
    const double elapsed = milliseconds(clock.nsecsElapsed());
    for (const Error &warning : exported.warnings)
        log.logError(warning);
    result.insert(name,
        QJsonObject { { QStringLiteral("files"), exported.files }, { QStringLiteral("bytes"), exported.bytes },
            { QStringLiteral("error"), exported.error } });
    return elapsed;
}

} // namespace

DocumentOpenBenchmark::DocumentOpenBenchmark(Options options) : m_options(std::move(options))
{
    // The path is made absolute once, so the kind check, the opened URL and the save report all
    // see the same path.
    m_options.path = QDir(m_options.path).absolutePath();
    // A repeat count of zero or less runs once.
    m_options.repeat = std::max(1, m_options.repeat);
}

QJsonObject DocumentOpenBenchmark::run() const
{
    const DocumentKind kind(m_options.path);
    QJsonObject result { { QStringLiteral("kind"), kind.name() } };
    // An unknown kind returns early with only "kind" and "error", with no timings.
    if (kind.kind() == DocumentKind::Kind::Unknown) {
        result.insert(QStringLiteral("error"), QStringLiteral("no document kind opens %1").arg(m_options.path));
        return result;
    }
    QJsonObject best;
    QJsonArray runs;
    for (int i = 0; i < m_options.repeat; ++i) {
        // The shared report is passed to every run, so each run overwrites the previous run's
        // counts and log entries.
        const QJsonObject timings = runOnce(kind, result);
        BenchJson::keepBest(best, timings);
        runs.append(timings);
    }
    result.insert(QStringLiteral("timingsMs"), best);
    if (m_options.repeat > 1)
        result.insert(QStringLiteral("runs"), runs);
    // Peak memory is taken after all runs, so it covers the largest of them.
    result.insert(QStringLiteral("peakRssKB"), BenchJson::peakResidentKilobytes());
    return result;
}

QJsonObject DocumentOpenBenchmark::runOnce(const DocumentKind &kind, QJsonObject &result) const
{
    QElapsedTimer clock;
    qint64 scanEndNs = -1, readEndNs = -1;
    // Declared first so that it outlives the document that points to it.
    std::optional<HeadlessDocumentWindow> window;
    // Nothing is asked of a user here: any alert takes its default button.
    ScriptedAlertPresenter alerts;
    std::unique_ptr<DerevireduvuZurevaDocument> document
        = kind.makeTimedDocument([&] { scanEndNs = clock.nsecsElapsed(); });
    window.emplace(document->managedObjectContext());
    document->setWindow(&*window);
    document->setAlertPresenter(&alerts);
    DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(document.get());
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The notification is filtered to this document, so only this run's load sets readEndNs.
    center.addObserver(this, XRDerevireduvuZurevaDocumentLoadingFinishedNotification, document.get(),
        [&](const Notification &) { readEndNs = clock.nsecsElapsed(); });

    // The clock starts just before opening, so scan and read marks are times since the open began.
    clock.start();
    Error openError;
    const bool opened = document->prepareWithURL(QUrl::fromLocalFile(m_options.path), &openError);
    const qint64 openNs = clock.nsecsElapsed();
    // A failed open is the report's error, which makes the command exit non-zero.
    if (!opened)
        result.insert(QStringLiteral("error"),
            openError.isNull() ? QStringLiteral("open failed") : openError.localizedDescription());
    // The observer is removed right after the open, before the locals it writes go out of scope.
    center.removeObserver(this);
    // Translation files are read without a scan.
    QJsonObject timings { { QStringLiteral("open"), milliseconds(openNs) },
        { QStringLiteral("read"), milliseconds(readEndNs - std::max<qint64>(scanEndNs, 0)) },
        { QStringLiteral("validate"), milliseconds(openNs - readEndNs) } };
    if (scanEndNs >= 0)
        timings.insert(QStringLiteral("scan"), milliseconds(scanEndNs));
    result.insert(QStringLiteral("opened"), opened);
    result.insert(QStringLiteral("peakRssAfterOpenKB"), BenchJson::peakResidentKilobytes());
    ManagedObjectContext *context = document->managedObjectContext();
    BenchJson::addProjectCounts(result, context);

    if (!m_options.exportXliffFolder.isEmpty()) {
        timings.insert(QStringLiteral("exportXliff"),
            timeExport(
                QStringLiteral("exportXliff"),
                [&] { return ProjectExporter::exportXliff(context, m_options.exportXliffFolder); }, result,
                window->log()));
    }
    if (!m_options.exportStringsPath.isEmpty()) {
        timings.insert(QStringLiteral("exportStrings"),
            timeExport(
                QStringLiteral("exportStrings"),
                [&] { return ProjectExporter::exportTranslationStrings(context, m_options.exportStringsPath); }, result,
                window->log()));
    }
    if (m_options.editOne)
        result.insert(QStringLiteral("edited"), editOneText(*document));
    // An edit always leads to a save, so the edit's effect on disk is reported.
    if (m_options.save || m_options.editOne)
        timings.insert(QStringLiteral("save"), DocumentSaveReport::save(*document, result));

    result.insert(QStringLiteral("errorCount"), window->log().errorCount());
    result.insert(QStringLiteral("warningCount"), window->log().warningCount());
    result.insert(QStringLiteral("logEntries"), BenchJson::logEntries(window->log().entries()));
    // The close time covers both close() and destroying the document through reset().
    clock.restart();
    document->close();
    document.reset();
    timings.insert(QStringLiteral("close"), milliseconds(clock.nsecsElapsed()));
    return timings;
}
