/*
 * Writes one XLIFF file per language other than the primary one through a single XliffFileWriter.
 * Each file holds every file of the context, with the primary translation language as source.
 * Result counts the files and bytes written and carries the first error, which ends the export.
 */
#include "XliffProjectExporter.h"

#include "formats/XliffFileWriter.h"
#include "model/File.h"
#include "model/Language.h"

#include <QDir>
#include <QSaveFile>

XliffProjectExporter::Result XliffProjectExporter::exportProject(ManagedObjectContext *context, const QString &folder)
{
    Result result;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("cannot create %1").arg(folder);
        return result;
    }
    const QList<File *> files = File::findAllFilesInContext(context);
    const Language *source = Language::primaryTranslationLanguageInContext(context);
    const XliffFileWriter writer;
    for (const Language *target : Language::findLanguagesInContext(context)) {
        // Languages are compared by pointer, so only the object returned as primary is skipped.
        if (target == source)
            continue;
        const QByteArray content = writer.contentForFiles(files, source, target, 0).toUtf8();
        QSaveFile out(QDir(folder).filePath(target->name() + QStringLiteral(".xliff")));
        // QSaveFile replaces the target only on commit, so a failed write leaves no partial file.
        // Files written before it stay on disk and stay counted.
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
            result.error = out.errorString();
            return result;
        }
        ++result.files;
        result.bytes += content.size();
    }
    return result;
}
