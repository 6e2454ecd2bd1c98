/*
 * Runs a document's save and reports what it did to disk. Before saving, the document's folder is
 * recorded twice, as metadata in a DiskSnapshot and as contents in a DiskCopy. After saving, a
 * second snapshot gives the written files, and for the first few of them the copies give the lines
 * each lost and gained. The JSON overload wraps the Outcome overload with a fixed list length and
 * adds the result to a report.
 */
#include "DocumentSaveReport.h"

#include "DiskCopy.h"
#include "DiskSnapshot.h"
#include "LineDifference.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "platform/TextFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace {
// Paths of written files listed in the report; the count is always complete.
constexpr qsizetype ListedWrittenPaths = 20;

// The folder whose files a save may write: the project folder, or the folder of an
// opened translation file.
QString folderOfDocument(const DerevireduvuZurevaDocument &document)
{
    const QFileInfo info(document.projectDirectoryPath());
    // For an opened translation file the path is a file, so its parent folder is used.
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

// The lines each listed file lost and gained, read in its own encoding.
QJsonArray changedLines(const QStringList &paths, const DiskCopy &before)
{
    QJsonArray changes;
    for (const QString &path : paths) {
        QFile file(path);
        // A file that the save removed reads as empty afterwards, and one it created reads as
        // empty before, so all its lines count as added or removed.
        const QByteArray after = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const LineDifference lines
            = LineDifference::between(TextFile::decode(before.bytes(path)).text(), TextFile::decode(after).text());
        changes.append(QJsonObject { { QStringLiteral("path"), path },
            { QStringLiteral("linesRemoved"), lines.removed }, { QStringLiteral("linesAdded"), lines.added } });
    }
    return changes;
}
} // namespace

DocumentSaveReport::Outcome DocumentSaveReport::save(DerevireduvuZurevaDocument &document, qsizetype listed)
{
    Outcome outcome;
    outcome.folder = folderOfDocument(document);
    // Both records are taken before the clock starts, so copying the folder is not part of the
    // save time.
    const DiskSnapshot before(outcome.folder);
    const DiskCopy bytesBefore(outcome.folder);
    QElapsedTimer clock;
    clock.start();
    outcome.saved = document.saveDocument();
    outcome.milliseconds = clock.nsecsElapsed() / 1e6;
    outcome.written = DiskSnapshot(outcome.folder).differenceFrom(before);
    // Only the first `listed` paths get line counts: with 25 written files and 20 listed, "files"
    // is 25 but "changes" has 20 entries.
    outcome.changes = changedLines(outcome.written.paths.mid(0, listed), bytesBefore);
    return outcome;
}

double DocumentSaveReport::save(DerevireduvuZurevaDocument &document, QJsonObject &report)
{
    const Outcome outcome = save(document, ListedWrittenPaths);
    report.insert(QStringLiteral("written"),
        QJsonObject { { QStringLiteral("files"), outcome.written.files },
            { QStringLiteral("bytes"), outcome.written.bytes },
            { QStringLiteral("paths"), QJsonArray::fromStringList(outcome.written.paths.mid(0, ListedWrittenPaths)) },
            { QStringLiteral("changes"), outcome.changes } });
    // Tells whether the document still counts as edited after the save.
    report.insert(QStringLiteral("editedAfterSave"), document.isDocumentEdited());
    return outcome.milliseconds;
}
