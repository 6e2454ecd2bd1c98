#include "ProjectExporter.h"

#include "formats/XRTranslationStringsFileWriter.h"
#include "formats/XliffFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

ProjectExporter::Result ProjectExporter::exportXliff(ManagedObjectContext *context, const QString &folder)
{
    Result result;
    const QList<File *> files = File::findAllFilesInContext(context);
    const Language *source = Language::primaryTranslationLanguageInContext(context);
    XliffFileWriter writer;
    for (const Language *target : Language::findLanguagesInContext(context)) {
        if (target == source || !XliffFileWriter::canBeTargetLanguage(target))
            continue;
        const QString content = writer.contentForFiles(files, source, target, 0);
        result.warnings.append(writer.warnings());
        if (!write(QDir(folder).filePath(target->name() + QStringLiteral(".xliff")), content, result))
            break;
    }
    return result;
}

ProjectExporter::Result ProjectExporter::exportTranslationStrings(ManagedObjectContext *context, const QString &path)
{
    const QList<File *> files = File::findAllFilesInContext(context);
    XRTranslationStringsFileWriter writer;
    QString text;
    for (Language *language : Language::findLanguagesInContext(context))
        text += writer.contentForFiles(files, nullptr, language, XRStringsFileWriter::ExportType::All);
    Result result;
    write(path, text, result);
    return result;
}

bool ProjectExporter::write(const QString &path, const QString &text, Result &result)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    Error error;
    if (!TextFile::write(path, text, TextEncoding(), &error)) {
        result.error = error.localizedDescription();
        return false;
    }
    ++result.files;
    result.bytes += QFileInfo(path).size();
    return true;
}
