/*
 * Writes interface files in one language by a round trip through ibtool. The tokens' statements
 * are limited to keys the interface file still has and written to a temporary .strings file.
 * ibtool merges them into a temporary .xib copy of the language's interface file. The merged bytes
 * then either replace the file in writeFile or are decoded as text in fileContentWithTokens. Files
 * of any other type go to the base .strings writer. Each failure inside the merge is thrown as
 * Exception, and writeFile turns it into a WriteError.
 */
#include "formats/XRXIBFileWriter.h"

#include "formats/XRDetachedFileCopy.h"
#include "formats/XRIBToolTask.h"
#include "formats/XRTemporaryFile.h"
#include "formats/XRXIBFileReader.h"
#include "formats/XmlCharacters.h"
#include "formats/XmlDocumentText.h"
#include "formats/XmlTextWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/ProjectDocumentInterface.h"
#include "model/Token.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"

namespace {

[[noreturn]] void raise(const QString &reason)
{
    // Every failing step of the merge leaves through here, so writeFile's single catch reports
    // them all the same way.
    throw Exception(XRStringsFileWriter::ErrorDomain, reason);
}

bool isInterfaceFile(const File *file)
{
    // A null file counts as no interface file, so an empty token list takes the base writer's
    // path.
    const QString fileType = file ? file->fileType() : QString();
    return fileType == XRFileTypeXIB || fileType == XRFileTypeStoryboard;
}

QByteArray bytesOf(const QString &path)
{
    // A missing or unreadable file reads as empty bytes, so any non-empty merge compares unequal
    // and is written.
    return TextFile::readBytes(path).value_or(QByteArray());
}

} // namespace

bool XRXIBFileWriter::writeFile(File *file, Language *language, Error *error)
{
    if (!isInterfaceFile(file))
        return XRStringsFileWriter::writeFile(file, language, error);
    const QString path = file->absolutePathForLanguage(language);
    try {
        const QByteArray merged = mergedInterfaceBytes(
            file, language, statementsToMerge(file, file->tokens(), language, sortDescriptors(file), ExportType::All));
        const QByteArray current = bytesOf(path);
        // Bytes equal to those on disk are not written again.
        if (merged == current)
            return true;
        Error writeError;
        if (!TextFile::writeBytes(path, ProjectDocumentInterface::writeScopeOf(file->persistentStoreCoordinator()),
                merged, &writeError)) {
            Error failure = XRStringsFileWriter::error(WriteError, file, language, writeError.localizedDescription());
            // The write failure is kept as the underlying error under the WriteError that names
            // the file.
            failure.setUserInfoValue(Error::UnderlyingErrorKey, QVariant::fromValue(writeError));
            return Error::set(error, failure);
        }
        // The encodings are compared only after a successful write, so EncodingChangedError comes
        // back while the file already holds the merged bytes. If either side does not decode, the
        // check is skipped.
        const std::optional<XmlDocumentText> before = XmlDocumentText::decode(current, nullptr);
        const std::optional<XmlDocumentText> after = XmlDocumentText::decode(merged, nullptr);
        if (before && after && before->encodingName() != after->encodingName()) {
            Error changed = XRStringsFileWriter::error(EncodingChangedError, file, language,
                tr("Changed encoding of %1 from %2 to UTF-8").arg(path, before->encodingName()));
            changed.setUserInfoValue(PreviousEncodingKey, before->encodingName());
            return Error::set(error, changed);
        }
        return true;
    } catch (const Exception &exception) {
        return Error::set(error, XRStringsFileWriter::error(WriteError, file, language, exception.reason()));
    }
}

QString XRXIBFileWriter::fileContentWithTokens(const QList<Token *> &tokens, Language *language,
    const QList<TokenSortDescriptor> &sortDescriptors, ExportType exportType)
{
    // The file is taken from the first token, since this override has no file parameter.
    const File *file = tokens.isEmpty() ? nullptr : tokens.first()->file();
    if (!isInterfaceFile(file))
        return fileContentWithTokens(tokens, language, sortDescriptors, exportType, true);
    const QByteArray merged
        = mergedInterfaceBytes(file, language, statementsToMerge(file, tokens, language, sortDescriptors, exportType));
    QString reason;
    // Merged bytes that do not decode throw with the decoder's reason instead of returning partial
    // text.
    const std::optional<XmlDocumentText> document = XmlDocumentText::decode(merged, &reason);
    if (!document)
        raise(reason);
    return document->text();
}

QString XRXIBFileWriter::statementsToMerge(const File *file, const QList<Token *> &tokens, Language *language,
    const QList<TokenSortDescriptor> &sortDescriptors, ExportType exportType)
{
    // Keys removed from the interface file since it was read are not merged back.
    const QSet<QString> currentKeys = currentKeysOfFile(file, language);
    QList<Token *> kept;
    for (Token *token : tokens) {
        if (!currentKeys.contains(token->name()))
            continue;
        kept.append(token);
        for (const LocalizedString *text : token->localizedStringsForLanguage(language)) {
            QString escaped;
            QString leftOut;
            // The escaped text itself is thrown away; the call is made only to learn which
            // characters it had to leave out.
            XmlTextWriter::appendEscaped(escaped, text->localizedString(), XmlTextWriter::Escape::Text, &leftOut);
            if (!leftOut.isEmpty()) {
                // One text XML cannot carry fails the whole write before ibtool runs.
                raise(
                    tr("The text of \"%1\" in %2 holds %3, which XML cannot carry.")
                        .arg(token->name(), file->relativePathForLanguage(language), XmlCharacters::codesOf(leftOut)));
            }
        }
    }
    // Only the kept tokens give statements, with filtering on.
    return fileContentWithTokens(kept, language, sortDescriptors, exportType, true);
}

QSet<QString> XRXIBFileWriter::currentKeysOfFile(const File *file, const Language *language)
{
    // Only the language being written: the tool merges into that language's file alone,
    // and reading the others would run the tool once more for each of them.
    const XRDetachedFileCopy copy(file);
    auto reader = std::make_unique<XRXIBFileReader>();
    reader->setMainContext(copy.context());
    // A language that does not extract leaves no keys; the merge that follows fails for
    // the same reason and reports it.
    if (Language *copiedLanguage = Language::findLanguageWithName(language->name(), copy.context()))
        reader->readFile(copy.file(), copiedLanguage);
    QSet<QString> keys;
    // The keys come from whatever tokens the copy holds after the read; none when the language was
    // not found.
    for (const Token *token : copy.file()->tokens())
        keys.insert(token->name());
    return keys;
}

QByteArray XRXIBFileWriter::mergedInterfaceBytes(const File *file, Language *language, const QString &statements)
{
    const XRTemporaryFile stringsFile(QStringLiteral(".strings"));
    // The statements go to ibtool as UTF-8, whatever the interface file's own encoding is.
    if (!TextFile::write(stringsFile.path(), WriteScope::insideFolder(stringsFile.folder()), statements,
            TextEncoding(TextEncoding::Scheme::Utf8)))
        raise(tr("Could not write temporary file %1").arg(stringsFile.path()));

    // Storyboards too are merged into a ".xib" path; the tool keeps the document's kind.
    const XRTemporaryFile interfaceFile(QStringLiteral(".xib"));
    std::unique_ptr<XRIBToolTask> task = XRIBToolTask::task(file);
    if (!task
        || !task->runIBToolWithParameters(
            { QStringLiteral("--strings-file"), stringsFile.path(), QStringLiteral("--write"), interfaceFile.path(),
                QStringLiteral("--"), file->absolutePathForLanguage(language) })) {
        raise(tr("Could not merge strings with XIB"));
    }

    // The tool writes the merged document to the temporary .xib, and those bytes are the result.
    std::optional<QByteArray> merged = TextFile::readBytes(interfaceFile.path());
    if (!merged)
        raise(tr("Could not read temporary file %1").arg(interfaceFile.path()));
    return *std::move(merged);
}
