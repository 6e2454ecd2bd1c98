/*
 * Merges outside .strings files into a project file through the base reader's import context. Each
 * parse only records its comments and keys as events; once the whole file has parsed they are
 * replayed through the base handlers, so a file that fails adds nothing. Call
 * prepareWithDocumentContext() first, then importStringsFileWithPath() for each file, then
 * finishWithError() to save and drop the context.
 */
#include "formats/XRMergeStringsFileReader.h"

#include "model/File.h"
#include "model/Token.h"
#include "platform/Exception.h"
#include "platform/ManagedObjectContext.h"
#include "platform/TextFile.h"

void XRMergeStringsFileReader::prepareWithDocumentContext(ManagedObjectContext *context)
{
    setMainContext(context);
    createImportContext();
}

bool XRMergeStringsFileReader::importStringsFileWithPath(
    const QString &path, File *file, Language *language, Error *error)
{
    const std::optional<TextFile> textFile = TextFile::read(path, error);
    if (!textFile)
        return false;

    m_events.clear();
    // Taken before the parse, which may set the header of a file that had none.
    const QString header = file->fileHeader();
    try {
        parseContent(textFile->text(), file, language);
        applyEvents();
    } catch (const Exception &exception) {
        m_events.clear();
        // The parse may have taken the file's header from the failing file.
        if (currentFile() && currentFile()->fileHeader() != header)
            currentFile()->setFileHeader(header);
        return Error::set(error, errorFromException(exception));
    }
    return true;
}

QList<Token *> XRMergeStringsFileReader::insertedTokens() const
{
    QList<Token *> tokens;
    if (!importContext())
        return tokens;
    const QList<ManagedObject *> inserted = importContext()->insertedObjects();
    for (ManagedObject *object : inserted) {
        if (object->entityName() == Token::EntityName)
            tokens.append(static_cast<Token *>(object));
    }
    return tokens;
}

bool XRMergeStringsFileReader::finishWithError(Error *error)
{
    const bool saved = saveImportContext(error);
    // The context is dropped even when saving fails; insertedTokens() is empty afterwards.
    dropImportContext();
    return saved;
}

void XRMergeStringsFileReader::handleComment(const QString &comment)
{
    m_events.append({ true, comment, {}, 0 });
}

void XRMergeStringsFileReader::handleTokenWithName(const QString &name, const QString &tokenValue, int index)
{
    m_events.append({ false, name, tokenValue, index });
}

void XRMergeStringsFileReader::applyEvents()
{
    for (const Event &event : std::as_const(m_events)) {
        if (event.isComment) {
            // The base handler gathers the comment and sets the pending group for the next key.
            XRStringsFileReader::handleComment(event.text);
            continue;
        }
        // A name the file already holds is skipped, so its texts stay; the comment gathered for it
        // is cleared either way, so it does not pass to the next key.
        if (cachedTokensWithName(event.text).isEmpty())
            XRStringsFileReader::handleTokenWithName(event.text, event.value, event.index, false);
        comment().clear();
    }
    m_events.clear();
}
