/*
 * Saves an XLIFF document by patching the file's current bytes instead of rewriting the file from
 * the store. saveToURL takes the bytes from disk, or the last saved ones when the file was deleted
 * and recreating is allowed. It decodes them and has XliffDocumentPatcher apply the context's
 * edits, with the last saved text as the base for spotting changes made on disk since. The result
 * is re-encoded and written when the file was gone, the bytes changed or the target is another
 * path. A save in place makes it the new m_savedBytes; rememberSaved, which reading also uses,
 * hands their hash to the edit tracker.
 */
#include "app/DerevireduvuZurevaXliffDocument.h"

#include "app/DocumentWindow.h"
#include "formats/FileEditTracker.h"
#include "formats/XliffDocumentDifferences.h"
#include "formats/XliffDocumentPatcher.h"
#include "formats/XliffFileReader.h"
#include "formats/XmlDocumentText.h"
#include "model/File.h"
#include "platform/Exception.h"
#include "platform/InputFile.h"
#include "platform/TextFile.h"
#include "project/DocumentLog.h"
#include "project/SaveConflictQuestion.h"
#include "project/XRLocalizationController.h"

#include <QFileInfo>
#include <QUrl>

bool DerevireduvuZurevaXliffDocument::saveToURL(const QUrl &url, Error *error)
{
    const QString readPath = projectDirectoryPath();
    bool gone = false;
    // An empty result ends the save; bytesToEdit also sets gone, which later forces a write.
    const std::optional<QByteArray> bytes = bytesToEdit(readPath, gone, error);
    if (!bytes)
        return false;
    QString undecodable;
    const std::optional<XmlDocumentText> document = XmlDocumentText::decode(*bytes, &undecodable);
    if (!document)
        return Error::set(error, XliffFileReader::undecodableError(readPath, undecodable));
    // The saved bytes decoded when they were read; most saves find them on disk still.
    const std::optional<XmlDocumentText> saved
        = *bytes == m_savedBytes ? std::nullopt : XmlDocumentText::decode(m_savedBytes, nullptr);

    XRLocalizationController &controller = localizationController();
    // The patcher works on the context and the edit tracker; conflicts it meets are put to the
    // user through SaveConflictQuestion.
    XliffDocumentPatcher patcher(
        managedObjectContext(), controller.editTracker(), SaveConflictQuestion::resolver(*this));
    std::optional<QString> text;
    try {
        // When the bytes on disk equal m_savedBytes there is no separate saved text, so the
        // current text is its own base and no change on disk is seen. This is the case for the
        // first save after a read.
        text = patcher.patched(document->text(), saved ? saved->text() : document->text(), error);
    } catch (const Exception &exception) {
        // An Exception from the patcher becomes a not-saved error for the read path instead of
        // leaving this method.
        return Error::set(error, XRLocalizationController::notSavedError(readPath, exception));
    }
    // No text from the patcher ends the save before anything is written.
    if (!text)
        return false;
    // Patcher warnings are logged but do not stop the save.
    for (const Error &warning : patcher.warnings())
        window().log().logError(warning);
    const XmlDocumentText::Encoded encoded = document->encode(*text);
    const QString path = url.toLocalFile();
    // Example: saving in place with no edits gives the same bytes on the same path, so nothing is
    // written; a save to another path, or after the file was deleted, always writes.
    if ((gone || encoded.bytes != *bytes || path != readPath)
        && !TextFile::writeBytes(path, WriteScope::namedByUser(), encoded.bytes, error))
        return false;
    // A character the declared encoding cannot carry only causes a warning, after the write.
    if (!encoded.uncarriedCharacter.isNull())
        window().log().logError(document->reencodedWarning(path, encoded));
    if (patcher.metChangesOnDisk())
        logEditsAppliedToChangedFile(readPath);
    // Only a save to the read path updates the remembered bytes; a save elsewhere leaves the
    // document tied to the file it read.
    if (path == readPath) {
        // After merging with changes made on disk, the store takes in what the written file now
        // holds.
        if (patcher.metChangesOnDisk())
            adoptSavedFile(encoded.bytes, path);
        rememberSaved(encoded.bytes);
    }
    return true;
}

void DerevireduvuZurevaXliffDocument::adoptSavedFile(const QByteArray &bytes, const QString &path)
{
    // The text was patched from one that parsed; should it not parse, the next save says so.
    const std::optional<XliffContent> content = XliffFileReader::parsedContent(bytes, path, nullptr);
    // Bytes that fail to parse are adopted nowhere.
    if (content)
        localizationController().diskEntryAdoption().adopt(
            XliffDocumentDifferences::between(managedObjectContext(), *content), DiskEntryAdoption::Comments::OfKey);
}

std::optional<QByteArray> DerevireduvuZurevaXliffDocument::bytesToEdit(const QString &path, bool &gone, Error *error)
{
    // gone is set for the caller before either branch runs.
    gone = !QFileInfo::exists(path);
    // A deleted file is rebuilt from the last read or written bytes only if mayCreateDocumentAgain
    // allows it; otherwise the result is empty.
    if (gone)
        return localizationController().mayCreateDocumentAgain(path, error) ? std::optional(m_savedBytes)
                                                                            : std::nullopt;
    QString reason;
    std::optional<QByteArray> bytes = InputFile::readAll(path, reason);
    // A failed read is reported as an undecodable-file error with the reader's reason.
    if (!bytes)
        Error::set(error, XliffFileReader::undecodableError(path, reason));
    return bytes;
}

void DerevireduvuZurevaXliffDocument::rememberSaved(const QByteArray &bytes)
{
    m_savedBytes = bytes;
    // Units are found by the keys the file holds, and edits are those made from now on.
    FileEditTracker &tracker = localizationController().editTracker();
    // One hash of the saved bytes is given to the tracker for every File and language.
    const size_t hash = qHash(bytes);
    for (File *file : File::findAllFilesInContext(managedObjectContext())) {
        file->rememberSavedTokens();
        for (const Language *language : file->languages())
            tracker.fileWasRead(file, language, hash);
    }
}

bool DerevireduvuZurevaXliffDocument::readTranslationFile(const QString &path, Error *error)
{
    // The reader numbers the languages as it meets them, the source language first.
    QByteArray bytes;
    // The parser hands back the bytes it read, so the first save compares against exactly those.
    if (!localizationController().parseXliffFileWithPath(path, error, &bytes))
        return false;
    rememberSaved(bytes);
    return true;
}

QString DerevireduvuZurevaXliffDocument::parseErrorDescription() const
{
    return tr("Error parsing XLIFF file.");
}
