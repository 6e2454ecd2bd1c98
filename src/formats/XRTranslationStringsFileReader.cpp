#include "formats/XRTranslationStringsFileReader.h"

#include "formats/StringsTokenText.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/ProjectDocumentInterface.h"
#include "platform/Exception.h"
#include "platform/ManagedObjectContext.h"
#include "platform/TextFile.h"
#include "platform/TextFilePieces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>

const QString XRTranslationStringsFileReader::LanguageKeyword = QStringLiteral("@LANGUAGE");
const QString XRTranslationStringsFileReader::DirectoryKeyword = QStringLiteral("@DIRECTORY");
const QString XRTranslationStringsFileReader::FileKeyword = QStringLiteral("@FILE");
const QString XRTranslationStringsFileReader::ErrorTranslationFileKey
    = QStringLiteral("XRStringsFileReaderErrorTranslationFile");

bool XRTranslationStringsFileReader::readTranslationFileWithPath(const QString &path, Error *error)
{
    // Read in pieces, the text may differ from the bytes checked before when another
    // program writes the file meanwhile: it is read again, a few times.
    constexpr int Attempts = 3;
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        const ReadOutcome outcome = readTranslationFileOnce(path, error);
        if (outcome != ReadOutcome::Changed)
            return outcome == ReadOutcome::Read;
    }
    const QString reason = QCoreApplication::translate(
        "XRTranslationStringsFileReader", "The file “%1” kept changing while it was read.")
                               .arg(path);
    return Error::set(error,
        Error(ErrorDomain, ImportErrorCode,
            { { ErrorTranslationFileKey, path }, { Error::LocalizedDescriptionKey, reason } }));
}

XRTranslationStringsFileReader::ReadOutcome XRTranslationStringsFileReader::readTranslationFileOnce(
    const QString &path, Error *error)
{
    m_fileReaderMode = FileReaderMode::Plain;
    m_startProcessed = false;
    m_bytes.reset();
    std::optional<QByteArray> bytes = TextFile::readBytes(path, error);
    std::optional<TextFile> textFile = bytes ? TextFile::fromBytes(*bytes, path, error) : std::nullopt;
    if (!textFile)
        return ReadOutcome::Failed;
    const size_t bytesHash = TextFilePieces::hashOf(*bytes);
    const qint64 size = bytes->size();
    bytes.reset();
    m_encoding = textFile->encoding();
    if (mainContext()->hasChanges() && !mainContext()->save(error))
        return ReadOutcome::Failed;
    // What the handler finds wrong counts once the text parses: a fault of the parse is
    // told first.
    std::optional<Exception> handlerFault;
    try {
        if (m_textHandler)
            m_textHandler(textFile->text());
    } catch (const Exception &exception) {
        handlerFault = exception;
    }
    // The store fills from the file read again a piece at a time: the whole text would
    // take twice the room of the file's UTF-8 bytes beside it.
    textFile.reset();
    TextFilePieces pieces(path, m_encoding, size);
    QString reason;
    if (!pieces.open(reason))
        return ReadOutcome::Changed;

    resetState();
    m_currentDirectory = nullptr;
    createImportContext();
    const auto cleanup = qScopeGuard([this] { dropImportContext(); });
    try {
        parseContent([&pieces] { return pieces.next(); });
        if (pieces.hash() != bytesHash)
            return ReadOutcome::Changed;
        if (handlerFault)
            throw *handlerFault;
    } catch (const Exception &exception) {
        while (!pieces.next().isEmpty()) { }
        if (pieces.hash() != bytesHash)
            return ReadOutcome::Changed;
        QVariantMap userInfo = exception.userInfo();
        userInfo.insert(ErrorTranslationFileKey, path);
        if (!userInfo.contains(Error::LocalizedDescriptionKey))
            userInfo.insert(Error::LocalizedDescriptionKey, exception.reason());
        Error::set(error, Error(exception.name(), ImportErrorCode, userInfo));
        return ReadOutcome::Failed;
    }
    if (!saveImportContext(error))
        return ReadOutcome::Failed;
    // Before the bytes are read again: the import's record of each key it added goes first.
    dropImportContext();
    keepBytesAsParsed(path, size, bytesHash);
    return ReadOutcome::Read;
}

void XRTranslationStringsFileReader::keepBytesAsParsed(const QString &path, qint64 size, size_t hash)
{
    // Read again once the store is filled, rather than kept beside it while it fills, and
    // compressed as they come in. Bytes another program wrote meanwhile are not the ones
    // parsed, and are not kept.
    TextFilePieces pieces(path, m_encoding, size);
    QString reason;
    if (!pieces.open(reason))
        return;
    CompressedBytes kept;
    for (QByteArray piece = pieces.nextBytes(); !piece.isEmpty(); piece = pieces.nextBytes())
        kept.append(piece);
    if (pieces.hash() == hash)
        m_bytes = std::move(kept);
}

namespace {

// The keyword with its separator at the start of the line, white space before it left out;
// the rest of the line when it is there.
std::optional<QStringView> restAfterKeyword(QStringView line, QStringView keyword)
{
    const QStringView text = line.trimmed().isEmpty() ? QStringView() : line.sliced(line.indexOf(line.trimmed()));
    if (!text.startsWith(keyword))
        return std::nullopt;
    const QStringView rest = text.sliced(keyword.size());
    if (!rest.isEmpty() && !rest.front().isSpace())
        return std::nullopt;
    return rest;
}

} // namespace

bool XRTranslationStringsFileReader::isBlockHeader(const QString &comment)
{
    for (const QString *keyword : { &LanguageKeyword, &DirectoryKeyword, &FileKeyword }) {
        if (restAfterKeyword(comment, *keyword))
            return true;
    }
    return false;
}

QString XRTranslationStringsFileReader::valueForKeyword(const QString &keyword, const QString &comment)
{
    // Keywords count as the writer writes them: each at the start of a line of a comment
    // that opens with one; a keyword elsewhere is the text of an ordinary comment.
    if (!isBlockHeader(comment))
        return {};
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i <= comment.size(); ++i) {
        if (i < comment.size() && !StringsTokenText::isLineBreak(comment.at(i)))
            continue;
        if (const auto rest = restAfterKeyword(QStringView(comment).sliced(lineStart, i - lineStart), keyword))
            return rest->trimmed().toString();
        lineStart = i + 1;
    }
    return {};
}

void XRTranslationStringsFileReader::handleComment(const QString &comment)
{
    // Every comment may be a block header, also after a plain start: a file that opens
    // with a comment of its own still has its blocks read.
    const QString languageName = valueForKeyword(LanguageKeyword, comment);
    const QString directoryPath = valueForKeyword(DirectoryKeyword, comment);
    const QString filePath = valueForKeyword(FileKeyword, comment);
    if (languageName.isNull() && directoryPath.isNull() && filePath.isNull()) {
        if (!m_startProcessed)
            preparePlainStringsFile();
        m_startProcessed = true;
        XRStringsFileReader::handleComment(comment);
        return;
    }
    selectBlock(languageName, directoryPath, filePath);
    m_fileReaderMode = FileReaderMode::Structured;
    m_startProcessed = true;
}

void XRTranslationStringsFileReader::selectBlock(
    const QString &languageName, const QString &directoryPath, const QString &filePath)
{
    ManagedObjectContext *context = importContext();
    if (!languageName.isEmpty())
        setCurrentLanguage(Language::findOrAddLanguageWithName(languageName, context));
    const QString relativePath = directoryPath.isNull() ? QString(QLatin1String("")) : directoryPath;
    m_currentDirectory = LocalizedDirectory::findOrAddLocalizedDirectoryWithRelativePath(relativePath, context);
    if (!filePath.isEmpty()) {
        File *file = File::findFileWithPath(filePath, m_currentDirectory, context);
        if (!file) {
            file = File::addFileWithPath(filePath, m_currentDirectory, context);
            file->setVirtualFile(true);
        }
        setCurrentFile(file);
    }
    if (currentFile() && currentLanguage() && !currentFile()->languages().contains(currentLanguage()))
        currentFile()->addLanguage(currentLanguage());
    // A block's keys belong to its file: nothing from the block before carries over.
    comment().clear();
    setCurrentContext(nullptr);
}

void XRTranslationStringsFileReader::handleTokenWithName(const QString &name, const QString &tokenValue, int index)
{
    if (m_fileReaderMode == FileReaderMode::Plain && !m_startProcessed) {
        preparePlainStringsFile();
        m_startProcessed = true;
    }
    XRStringsFileReader::handleTokenWithName(name, tokenValue, index, false);
}

void XRTranslationStringsFileReader::preparePlainStringsFile()
{
    ManagedObjectContext *context = importContext();
    Language *language = Language::addLanguageWithName(plainLanguageName(), context);
    m_currentDirectory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QString(QLatin1String("")), context);
    File *file = File::addFileWithPath(
        plainFilePath(document() ? document()->projectDirectoryPath() : QString()), m_currentDirectory, context);
    file->setVirtualFile(true);
    file->addLanguage(language);
    setCurrentFile(file);
    setCurrentLanguage(language);
}

QString XRTranslationStringsFileReader::plainLanguageName()
{
    return QCoreApplication::translate("XRTranslationStringsFileReader", "Translation");
}

QString XRTranslationStringsFileReader::plainFilePath(const QString &documentPath)
{
    return QFileInfo(QDir::cleanPath(documentPath)).fileName();
}
