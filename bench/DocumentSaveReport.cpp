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
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

// The lines each listed file lost and gained, read in its own encoding.
QJsonArray changedLines(const QStringList &paths, const DiskCopy &before)
{
    QJsonArray changes;
    for (const QString &path : paths) {
        QFile file(path);
        const QByteArray after = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const LineDifference lines
            = LineDifference::between(TextFile::decode(before.bytes(path)).text(), TextFile::decode(after).text());
        changes.append(QJsonObject { { QStringLiteral("path"), path },
            { QStringLiteral("linesRemoved"), lines.removed }, { QStringLiteral("linesAdded"), lines.added } });
    }
    return changes;
}
} // namespace

double DocumentSaveReport::save(DerevireduvuZurevaDocument &document, QJsonObject &report)
{
    const QString folder = folderOfDocument(document);
    const DiskSnapshot before(folder);
    const DiskCopy bytesBefore(folder);
    QElapsedTimer clock;
    clock.start();
    document.saveDocument();
    const double elapsed = clock.nsecsElapsed() / 1e6;
    const DiskSnapshot::Difference written = DiskSnapshot(folder).differenceFrom(before);
    const QStringList listed = written.paths.mid(0, ListedWrittenPaths);
    report.insert(QStringLiteral("written"),
        QJsonObject { { QStringLiteral("files"), written.files }, { QStringLiteral("bytes"), written.bytes },
            { QStringLiteral("paths"), QJsonArray::fromStringList(listed) },
            { QStringLiteral("changes"), changedLines(listed, bytesBefore) } });
    report.insert(QStringLiteral("editedAfterSave"), document.isDocumentEdited());
    return elapsed;
}
