/*
 * Builds export text for translators with either the XLIFF writer or the translation .strings
 * writer, and writes it to disk in UTF-8. The two whole-project exports fill a Choices from the
 * context and call content for each language. They pass each text to the private write, which adds
 * files and bytes to a Result or stores the error's description there.
 */
#include "project/ProjectExporter.h"

#include "formats/XRTranslationStringsFileWriter.h"
#include "formats/XliffFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

QString ProjectExporter::content(const Choices &choices, QList<Error> *warnings)
{
    // The translation .strings writer reports no warnings, so warnings is left untouched on this
    // path.
    if (choices.format == Format::TranslationStrings) {
        return XRTranslationStringsFileWriter().contentForFiles(choices.files, choices.sourceLanguage,
            choices.targetLanguage, XRStringsFileWriter::ExportType(choices.exportType));
    }
    XliffFileWriter writer;
    const QString content
        = writer.contentForFiles(choices.files, choices.sourceLanguage, choices.targetLanguage, choices.exportType);
    if (warnings)
        warnings->append(writer.warnings());
    return content;
}

bool ProjectExporter::write(const QString &path, const QString &content, Error *error)
{
    // The folder is made first so that a path inside a new subfolder can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return TextFile::write(path, WriteScope::namedByUser(), content, TextEncoding(TextEncoding::Scheme::Utf8), error);
}

ProjectExporter::Result ProjectExporter::exportXliff(ManagedObjectContext *context, const QString &folder)
{
    Result result;
    Choices choices;
    choices.files = File::findAllFilesInContext(context);
    choices.sourceLanguage = Language::primaryTranslationLanguageInContext(context);
    for (Language *target : Language::findLanguagesInContext(context)) {
        // The source language is never its own target, and languages the XLIFF writer rejects are
        // skipped.
        if (target == choices.sourceLanguage || !XliffFileWriter::canBeTargetLanguage(target))
            continue;
        choices.targetLanguage = target;
        const QString text = content(choices, &result.warnings);
        // Each target is written as soon as its text is built, so files written before a failure
        // stay on disk.
        if (!write(QDir(folder).filePath(target->name() + QStringLiteral(".xliff")), text, result))
            break;
    }
    return result;
}

ProjectExporter::Result ProjectExporter::exportTranslationStrings(ManagedObjectContext *context, const QString &path)
{
    Choices choices;
    choices.format = Format::TranslationStrings;
    choices.files = File::findAllFilesInContext(context);
    QString text;
    // No source language is set, so each language adds only its own blocks, appended in the
    // context's order.
    for (Language *language : Language::findLanguagesInContext(context)) {
        choices.targetLanguage = language;
        text += content(choices);
    }
    Result result;
    write(path, text, result);
    return result;
}

bool ProjectExporter::write(const QString &path, const QString &content, Result &result)
{
    Error error;
    if (!write(path, content, &error)) {
        result.error = error.localizedDescription();
        return false;
    }
    ++result.files;
    // Bytes are the file's size on disk after the write, not the length of the text.
    result.bytes += QFileInfo(path).size();
    return true;
}
