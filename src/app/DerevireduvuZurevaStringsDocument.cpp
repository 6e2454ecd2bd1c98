/*
 * Saves and reads a single translation .strings document. readTranslationFile reads the file with
 * edit tracking paused, then remembers its block hashes and its bytes and encoding as the last
 * saved state. saveToURL takes the text now on disk, or the remembered bytes if the file was
 * deleted and the user agrees. It applies the edits to that text, chooses an encoding, and writes
 * only when something would change. A save in place adopts what changed on disk and remembers the
 * new blocks and bytes, so the next save starts from them.
 */
#include "app/DerevireduvuZurevaStringsDocument.h"

#include "formats/FileEditTracker.h"
#include "formats/XRTranslationStringsFileReader.h"
#include "model/Language.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"
#include "project/SaveConflictQuestion.h"
#include "project/TranslationStringsFileEdits.h"
#include "project/XRLocalizationController.h"

#include <QFileInfo>
#include <QUrl>

bool DerevireduvuZurevaStringsDocument::saveToURL(const QUrl &url, Error *error)
{
    const QString readPath = projectDirectoryPath();
    bool gone = false;
    // Fails with the error set when the file cannot be read or the user declines to make it again.
    const std::optional<TextFile> current = textToEdit(readPath, gone, error);
    if (!current)
        return false;
    TranslationStringsFileEdits edits = fileEdits();
    QString text;
    try {
        text = edits.editedText(current->text());
    } catch (const Exception &exception) {
        // A failure while applying the edits ends the save before anything is written.
        return Error::set(error, XRLocalizationController::notSavedError(readPath, exception));
    }
    // The encoding stays; a legacy 8-bit one only while it reads back as written. Encoded
    // once: the bytes written are those kept as the file's last saved state.
    std::optional<QByteArray> kept = TextFile::bytesReadingBackAs(text, current->encoding());
    // When the text no longer reads back in the legacy encoding, for example after adding a
    // character it cannot hold, the file becomes UTF-8.
    const TextEncoding encoding = kept ? current->encoding() : TextEncoding(TextEncoding::Scheme::Utf8);
    QByteArray bytes = kept ? std::move(*kept) : encoding.encode(text);
    const QString writePath = url.toLocalFile();
    const bool sameFile = QFileInfo(writePath) == QFileInfo(readPath);
    // A save in place to a present file whose text and encoding are unchanged leaves the disk
    // untouched; saving to another path always writes.
    if ((gone || !sameFile || text != current->text() || encoding != current->encoding())
        && !TextFile::writeBytes(writePath, WriteScope::namedByUser(), bytes, error))
        return false;
    // Only a save in place moves the baseline; writing elsewhere leaves the document tied to the
    // file it reads.
    if (sameFile) {
        const QList<TranslationStringsFileEdits::HashedBlock> blocks = edits.hashedBlocks(text);
        localizationController().diskEntryAdoption().adopt(edits.changedOnDisk(text, blocks));
        edits.rememberBlocks(blocks);
        rememberSaved(CompressedBytes::of(bytes), encoding);
    }
    // Logged even when the result went to another path.
    if (edits.metChangesOnDisk())
        logEditsAppliedToChangedFile(readPath);
    return true;
}

std::optional<TextFile> DerevireduvuZurevaStringsDocument::textToEdit(const QString &path, bool &gone, Error *error)
{
    // Made again as it was, with the edits, rather than from the store, which knows
    // neither its order nor its layout.
    gone = m_savedBytes && !QFileInfo::exists(path);
    if (!gone)
        return TextFile::read(path, error);
    if (!localizationController().mayCreateDocumentAgain(path, error))
        return std::nullopt;
    // The decoder gets the bytes after the byte-order mark, for example the 3 bytes of a UTF-8
    // mark.
    const qsizetype mark = m_savedEncoding.hasBom() ? m_savedEncoding.bom().size() : 0;
    const QByteArray bytes = m_savedBytes->bytes();
    return TextFile(m_savedEncoding.decode(QByteArrayView(bytes).sliced(mark)), m_savedEncoding);
}

TranslationStringsFileEdits DerevireduvuZurevaStringsDocument::fileEdits()
{
    // Built anew on each call from the store, the shared edit tracker, the document path and a
    // conflict resolver that asks through this document.
    return TranslationStringsFileEdits(managedObjectContext(), localizationController().editTracker(),
        projectDirectoryPath(), SaveConflictQuestion::resolver(*this));
}

void DerevireduvuZurevaStringsDocument::rememberSaved(std::optional<CompressedBytes> bytes, TextEncoding encoding)
{
    m_savedBytes = std::move(bytes);
    m_savedEncoding = encoding;
}

bool DerevireduvuZurevaStringsDocument::readTranslationFile(const QString &path, Error *error)
{
    XRTranslationStringsFileReader reader;
    reader.setMainContext(managedObjectContext());
    reader.setDocument(this);
    QList<TranslationStringsFileEdits::HashedBlock> blocks;
    reader.setTextHandler(
        [&](const QString &text) { blocks = TranslationStringsFileEdits::hashedBlocks(text, projectDirectoryPath()); });
    bool read = false;
    {
        // The document's own file: what it reads is no edit.
        const FileEditTracker::Pause reading(localizationController().editTracker());
        // The pause ends with the block, before the structure flag is set and the languages are
        // reordered.
        read = reader.readTranslationFileWithPath(path, error);
    }
    // Set even when reading failed, from whatever mode the reader reached.
    setHasStructure(reader.fileReaderMode() == XRTranslationStringsFileReader::FileReaderMode::Structured);
    if (read) {
        // Only a successful read replaces the baseline; a failed one keeps any earlier remembered
        // bytes.
        fileEdits().rememberBlocks(blocks);
        rememberSaved(reader.bytes(), reader.encoding());
    }
    // The primary language's blocks come first when saving, the others by name.
    Language::reorderLanguagesInContext(managedObjectContext());
    return read;
}

QString DerevireduvuZurevaStringsDocument::parseErrorDescription() const
{
    return tr("Error parsing translation file.");
}
