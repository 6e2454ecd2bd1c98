#include "app/DerevireduvuZurevaXliffDocument.h"

#include "app/DocumentWindow.h"
#include "formats/XRStringsFileWriter.h"
#include "formats/XliffDocumentPatcher.h"
#include "formats/XliffFileWriter.h"
#include "platform/TextFile.h"
#include "project/DocumentLog.h"
#include "project/XRLocalizationController.h"

#include <QUrl>

bool DerevireduvuZurevaXliffDocument::saveToURL(const QUrl &url, Error *error)
{
    const std::optional<TextFile> read = TextFile::read(projectDirectoryPath());
    if (!read)
        return DerevireduvuZurevaTranslationDocument::saveToURL(url, error);
    XliffDocumentPatcher patcher(managedObjectContext());
    const std::optional<QString> text = patcher.patched(read->text(), error);
    if (!text)
        return false;
    for (const Error &warning : patcher.warnings())
        window().log().logError(warning);
    if (*text == read->text() && url.toLocalFile() == projectDirectoryPath())
        return true;
    return TextFile::write(url.toLocalFile(), *text, read->encoding(), error);
}

bool DerevireduvuZurevaXliffDocument::readTranslationFile(const QString &path, Error *error)
{
    // The reader numbers the languages as it meets them, the source language first.
    return localizationController().parseXliffFileWithPath(path, error);
}

QString DerevireduvuZurevaXliffDocument::parseErrorDescription() const
{
    return tr("Error parsing XLIFF file.");
}

QString DerevireduvuZurevaXliffDocument::contentForFiles(
    const QList<File *> &files, const QList<Language *> &languages) const
{
    const Language *source = languages.isEmpty() ? nullptr : languages.first();
    const Language *target = languages.size() == 2 ? languages.last() : nullptr;
    XliffFileWriter writer;
    const QString content = writer.contentForFiles(files, source, target, int(XRStringsFileWriter::ExportType::All));
    for (const Error &warning : writer.warnings())
        window().log().logError(warning);
    return content;
}
