#include "formats/XRXIBFileWriter.h"

#include "formats/XRDetachedFileCopy.h"
#include "formats/XRFileReaderFactory.h"
#include "formats/XRIBToolTask.h"
#include "formats/XRTemporaryFile.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/Token.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"

namespace {

[[noreturn]] void raise(const QString &reason)
{
    throw Exception(XRStringsFileWriter::ErrorDomain, reason);
}

} // namespace

QString XRXIBFileWriter::fileContentWithTokens(const QList<Token *> &tokens, Language *language,
    const QList<TokenSortDescriptor> &sortDescriptors, ExportType exportType)
{
    const File *file = tokens.isEmpty() ? nullptr : tokens.first()->file();
    const QString fileType = file ? file->fileType() : QString();
    if (fileType != XRFileTypeXIB && fileType != XRFileTypeStoryboard)
        return fileContentWithTokens(tokens, language, sortDescriptors, exportType, true);

    // Keys removed from the interface file since it was read are not merged back.
    const QSet<QString> currentKeys = currentKeysOfFile(file, language);
    QList<Token *> kept;
    for (Token *token : tokens) {
        if (currentKeys.contains(token->name()))
            kept.append(token);
    }
    return mergedInterfaceText(
        file, language, fileContentWithTokens(kept, language, sortDescriptors, exportType, true));
}

std::optional<QString> XRXIBFileWriter::textToWrite(File *file, Language *language, const QString *current)
{
    return generatedText(file, language, current);
}

QSet<QString> XRXIBFileWriter::currentKeysOfFile(const File *file, const Language *language)
{
    // Only the language being written: the tool merges into that language's file alone,
    // and reading the others would run the tool once more for each of them.
    const XRDetachedFileCopy copy(file);
    std::unique_ptr<XRStringsFileReader> reader = XRFileReaderFactory::fileReaderForType(file->fileType());
    reader->setMainContext(copy.context());
    // A language that does not extract leaves no keys; the merge that follows fails for
    // the same reason and reports it.
    if (Language *copiedLanguage = Language::findLanguageWithName(language->name(), copy.context()))
        reader->readFile(copy.file(), copiedLanguage);
    QSet<QString> keys;
    for (const Token *token : copy.file()->tokens())
        keys.insert(token->name());
    return keys;
}

QString XRXIBFileWriter::mergedInterfaceText(const File *file, Language *language, const QString &statements)
{
    const XRTemporaryFile stringsFile(QStringLiteral(".strings"));
    if (!TextFile::write(stringsFile.path(), statements, TextEncoding(TextEncoding::Scheme::Utf8)))
        raise(tr("Could not write temporary file %1").arg(stringsFile.path()));

    // Storyboards too are merged into a ".xib" path; the tool keeps the document's kind.
    const XRTemporaryFile interfaceFile(QStringLiteral(".xib"));
    std::unique_ptr<XRIBToolTask> task = XRIBToolTask::task();
    if (!task
        || !task->runIBToolWithParameters(
            { QStringLiteral("--strings-file"), stringsFile.path(), QStringLiteral("--write"), interfaceFile.path(),
                QStringLiteral("--"), file->absolutePathForLanguage(language) })) {
        raise(tr("Could not merge strings with XIB"));
    }

    const std::optional<TextFile> merged = TextFile::read(interfaceFile.path());
    if (!merged)
        raise(tr("Could not read temporary file %1").arg(interfaceFile.path()));
    return merged->text();
}
