#include "app/DerevireduvuZurevaXliffDocument.h"

#include "app/DocumentWindow.h"
#include "formats/XRStringsFileWriter.h"
#include "formats/XliffDocumentPatcher.h"
#include "formats/XliffFileReader.h"
#include "formats/XliffFileWriter.h"
#include "formats/XmlDocumentText.h"
#include "model/File.h"
#include "platform/InputFile.h"
#include "platform/TextFile.h"
#include "project/DocumentLog.h"
#include "project/XRLocalizationController.h"

#include <QFileInfo>
#include <QUrl>

bool DerevireduvuZurevaXliffDocument::saveToURL(const QUrl &url, Error *error)
{
    const QString readPath = projectDirectoryPath();
    if (!QFileInfo::exists(readPath)) {
        if (!DerevireduvuZurevaTranslationDocument::saveToURL(url, error))
            return false;
        rememberSaved(url);
        return true;
    }
    QString reason;
    const std::optional<QByteArray> bytes = InputFile::readAll(readPath, reason);
    if (!bytes)
        return Error::set(error, XliffFileReader::undecodableError(readPath, reason));
    QString undecodable;
    const std::optional<XmlDocumentText> document = XmlDocumentText::decode(*bytes, &undecodable);
    if (!document)
        return Error::set(error, XliffFileReader::undecodableError(readPath, undecodable));

    XliffDocumentPatcher patcher(managedObjectContext());
    const std::optional<QString> text = patcher.patched(document->text(), error);
    if (!text)
        return false;
    for (const Error &warning : patcher.warnings())
        window().log().logError(warning);
    const XmlDocumentText::Encoded encoded = document->encode(*text);
    const QString path = url.toLocalFile();
    if ((encoded.bytes != *bytes || path != readPath)
        && !TextFile::writeBytes(path, WriteScope::namedByUser(), encoded.bytes, error))
        return false;
    if (!encoded.uncarriedCharacter.isNull())
        window().log().logError(document->reencodedWarning(path, encoded));
    rememberSaved(url);
    return true;
}

void DerevireduvuZurevaXliffDocument::rememberSaved(const QUrl &url)
{
    // Units are found by the keys the file holds: those of the file just written.
    if (url.toLocalFile() == projectDirectoryPath()) {
        for (File *file : File::findAllFilesInContext(managedObjectContext()))
            file->rememberSavedTokens();
    }
}

bool DerevireduvuZurevaXliffDocument::readTranslationFile(const QString &path, Error *error)
{
    // The reader numbers the languages as it meets them, the source language first.
    if (!localizationController().parseXliffFileWithPath(path, error))
        return false;
    for (File *file : File::findAllFilesInContext(managedObjectContext()))
        file->rememberSavedTokens();
    return true;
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
