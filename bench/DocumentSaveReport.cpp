#include "DocumentSaveReport.h"

#include "DiskSnapshot.h"

#include "app/DerevireduvuZurevaDocument.h"

#include <QElapsedTimer>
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
} // namespace

double DocumentSaveReport::save(DerevireduvuZurevaDocument &document, QJsonObject &report)
{
    const QString folder = folderOfDocument(document);
    const DiskSnapshot before(folder);
    QElapsedTimer clock;
    clock.start();
    document.saveDocument();
    const double elapsed = clock.nsecsElapsed() / 1e6;
    const DiskSnapshot::Difference written = DiskSnapshot(folder).differenceFrom(before);
    report.insert(QStringLiteral("written"),
        QJsonObject { { QStringLiteral("files"), written.files }, { QStringLiteral("bytes"), written.bytes },
            { QStringLiteral("paths"), QJsonArray::fromStringList(written.paths.mid(0, ListedWrittenPaths)) } });
    report.insert(QStringLiteral("editedAfterSave"), document.isDocumentEdited());
    return elapsed;
}
