/*
 * Runs one source scan on a project document with nobody present and turns its outcome into one
 * JSON object. run() wires a scripted window and a default-answering alert presenter into a fresh
 * document and registers it with the shared controller. It then times the open and the scan.
 * Afterwards it reads what the window's scripted strings-import presenter recorded, optionally
 * saves through DocumentSaveReport, and adds the log entries, timings and peak resident memory.
 */
#include "SourceScanBenchmark.h"

#include "BenchJson.h"
#include "DocumentKind.h"
#include "DocumentSaveReport.h"

#include "ScriptedAlertPresenter.h"
#include "ScriptedDocumentWindow.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/DerevireduvuZurevaXcodeProjectDocument.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>

#include <algorithm>
#include <optional>

namespace {
// nsecsElapsed keeps sub-millisecond precision: 1,500,000 ns become 1.5 ms.
double milliseconds(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// Returns the folder with a trailing slash, or an empty string, so the caller can prefix it
// directly onto the File's path.
QString folderPathOf(const File *file)
{
    const LocalizedDirectory *directory = file->localizedDirectory();
    return directory && !directory->relativePath().isEmpty() ? directory->relativePath() + QLatin1Char('/') : QString();
}

// One object per inserted token and language of its texts, by file path and key.
QJsonArray insertedTokens(const QSet<Token *> &tokens)
{
    // Sorting by file path, then key, makes the array's order independent of the set's hash order,
    // so two runs on the same project produce the same list.
    QList<const Token *> sorted(tokens.cbegin(), tokens.cend());
    std::sort(sorted.begin(), sorted.end(), [](const Token *a, const Token *b) {
        return std::pair(a->file()->path(), a->name()) < std::pair(b->file()->path(), b->name());
    });
    QJsonArray array;
    for (const Token *token : std::as_const(sorted)) {
        // One entry per localized string: a key inserted with texts in three languages appears
        // three times.
        for (const LocalizedString *text : token->localizedStrings()) {
            array.append(QJsonObject { { QStringLiteral("file"), folderPathOf(token->file()) + token->file()->path() },
                { QStringLiteral("key"), token->name() }, { QStringLiteral("language"), text->language()->name() } });
        }
    }
    return array;
}
} // namespace

// The path is made absolute once, so the kind check and the file URL built later both use the same
// full path.
SourceScanBenchmark::SourceScanBenchmark(QString xcodeProjectPath, bool save)
    : m_xcodeProjectPath(QDir(xcodeProjectPath).absolutePath()), m_save(save)
{ }

QJsonObject SourceScanBenchmark::run() const
{
    // A project of any other kind yields only an error object, before any document or window
    // exists.
    if (DocumentKind(m_xcodeProjectPath).kind() != DocumentKind::Kind::XcodeProject)
        return { { QStringLiteral("error"), QStringLiteral("not an Xcode project: %1").arg(m_xcodeProjectPath) } };

    // Declared first so that it outlives the document that points to it.
    std::optional<ScriptedDocumentWindow> window;
    // Nothing is asked of a user here: any alert takes its default button.
    ScriptedAlertPresenter alerts;
    DerevireduvuZurevaXcodeProjectDocument document;
    // The window is only emplaced now because it is built on the document's managed object
    // context.
    window.emplace(document.managedObjectContext());
    document.setWindow(&*window);
    document.setAlertPresenter(&alerts);
    DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);

    QJsonObject timings;
    QElapsedTimer clock;
    clock.start();
    // Only prepareWithURL falls inside the open timing; setting up the window and presenters is
    // excluded.
    document.prepareWithURL(QUrl::fromLocalFile(m_xcodeProjectPath), nullptr);
    timings.insert(QStringLiteral("open"), milliseconds(clock));

    // The scripted window answers the result sheet with Continue.
    clock.restart();
    document.scanProjectForMissingTranslations();
    timings.insert(QStringLiteral("scanSources"), milliseconds(clock));

    // Read after the scan. lastImportedTokens is the set of tokens the scan's import inserted, and
    // calls is the sequence of requests the scan made to the window.
    const ScriptedStringsImportPresenter &presenter = window->stringsImportPresenter();
    QJsonObject result { { QStringLiteral("insertedTokens"), insertedTokens(presenter.lastImportedTokens()) },
        { QStringLiteral("windowCalls"), QJsonArray::fromStringList(presenter.calls()) } };
    // result is also handed to the save report; its elapsed time goes under timings as "save".
    if (m_save)
        timings.insert(QStringLiteral("save"), DocumentSaveReport::save(document, result));

    // The scan clears the log first: these are the scan's entries and the save's.
    result.insert(QStringLiteral("logEntries"), BenchJson::logEntries(window->log().entries()));
    // Timings go in last, so they include the save when one was made.
    result.insert(QStringLiteral("timingsMs"), timings);
    result.insert(QStringLiteral("peakRssKB"), BenchJson::peakResidentKilobytes());
    return result;
}
