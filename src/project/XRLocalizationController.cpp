/*
 * Connects the document's store with its localization files on disk. Reading goes through
 * parseFile, which clears the store's objects for a file or one language and re-reads them with a
 * reader from readerFor. It does so under a FileEditTracker pause, records each content hash, and
 * notes in m_unreadFiles the pairs that exist but could not be read. beginReadingFiles and
 * endReadingFiles bracket a batch so that interface files share one ibtool extraction. writeFile
 * refuses unread pairs. A .strings file is written from the tracker's edits, with a conflict
 * question and a prompt when the file was deleted, after which disk changes are adopted and the
 * tracker records the new hash. Project and directory scans, imports, and validation findings
 * reported as an Error round it out.
 */
#include "project/XRLocalizationController.h"

#include "formats/FileEditTracker.h"
#include "formats/FileKindTable.h"
#include "formats/StringsLayoutCache.h"
#include "formats/XRFileReaderFactory.h"
#include "formats/XRFileWriterFactory.h"
#include "formats/XRIBToolExtraction.h"
#include "formats/XRIBToolTask.h"
#include "formats/XRStringsFileReader.h"
#include "formats/XRStringsFileWriter.h"
#include "formats/XRTranslationStringsFileImportReader.h"
#include "formats/XRXIBFileReader.h"
#include "formats/XliffFileReader.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/Exception.h"
#include "platform/ManagedObjectContext.h"
#include "platform/TextFile.h"
#include "project/AlertPresenter.h"
#include "project/DiskEntryAdoption.h"
#include "project/LocalizationDocument.h"
#include "project/ReadProgress.h"
#include "project/SaveConflictQuestion.h"
#include "project/XRLocalizationValidator.h"
#include "project/XRProjectDirectoryScanner.h"
#include "project/XRXcodeProjectScanner.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

// ErrorDomain marks read and write errors of this class, while XcodeProjectErrorDomain marks
// project-listing errors; the two strings differ so callers can tell them apart.
const QString XRLocalizationController::ErrorDomain = QStringLiteral("XRLocalizationControllerErrorDomain");
const QString XRLocalizationController::ParsingErrorsKey = QStringLiteral("XRLocalizationControllerParsingErrorsKey");
const QString XRLocalizationController::XcodeProjectErrorDomain = QStringLiteral("XRLocalizationController");
const QString XRLocalizationController::CheckMessageImage = QStringLiteral("check_message_icon.png");
const QString XRLocalizationController::ErrorMessageImage = QStringLiteral("error_message_icon.png");

// m_adoption takes *m_editTracker and *m_validator, so both must be declared before it: members
// are initialized in declaration order.
XRLocalizationController::XRLocalizationController(LocalizationDocument *document)
    : m_document(document),
      m_editTracker(std::make_unique<FileEditTracker>(document->managedObjectContext()->persistentStoreCoordinator())),
      m_layoutCache(std::make_unique<StringsLayoutCache>()),
      m_validator(XRLocalizationValidator::localizationValidatorWithContext(document->managedObjectContext())),
      m_adoption(document->managedObjectContext(), *m_editTracker, *m_validator),
      m_sourceScan(document->managedObjectContext())
{
    // A file the user starts to edit is likely saved soon: its layout is made meanwhile.
    m_editTracker->setFirstEditHandler([this](const File *file, const Language *language) {
        // Only .strings files that exist on disk are prefetched; virtual files and other types are
        // never written through the layout cache.
        if (file->fileType() == XRFileTypeStrings && !file->virtualFile())
            m_layoutCache->prefetch(file->absolutePathForLanguage(language));
    });
}

XRLocalizationController::~XRLocalizationController() = default;

bool XRLocalizationController::scanDirectory(const QString &directoryPath, Error *error)
{
    XRProjectDirectoryScanner scanner(directoryPath);
    scanner.setValidFileTypes(m_document->allowedFileTypes());
    scanner.setContext(m_document->managedObjectContext());
    return scanner.scanProjectDirectory(error);
}

bool XRLocalizationController::processXcodeProjectFileWithPath(const QString &xcodeProjectPath, Error *error)
{
    XRXcodeProjectScanner scanner(xcodeProjectPath);
    scanner.setValidFileTypes(m_document->allowedFileTypes());
    scanner.setContext(m_document->managedObjectContext());
    // With the separator, so that the folder /p/App does not take in /p/AppOther.
    const QString projectFolder = QDir::cleanPath(QFileInfo(xcodeProjectPath).path()) + QLatin1Char('/');
    Error listError;
    const QStringList sourcePaths = scanner.sourceFiles(&listError);
    // A project file that does not parse opens as an empty project: say why.
    if (!listError.isNull()) {
        return Error::set(error,
            Error(XcodeProjectErrorDomain, 0,
                { { Error::LocalizedDescriptionKey,
                      tr("Error reading Xcode project %1: %2")
                          .arg(xcodeProjectPath, listError.localizedDescription()) },
                    { Error::UnderlyingErrorKey, QVariant::fromValue(listError) } }));
    }
    // A source outside the project folder is skipped but the loop goes on. With projectFolder
    // "/p/App/", "/p/App/en.lproj/a.strings" is processed and "/p/AppOther/b.strings" is not. Each
    // outside path overwrites error, so it names the last one.
    bool allInside = true;
    for (const QString &path : sourcePaths) {
        if (path.startsWith(projectFolder)) {
            scanner.processFilePath(path);
            continue;
        }
        allInside = false;
        Error::set(error,
            Error(XcodeProjectErrorDomain, 0,
                { { Error::LocalizedDescriptionKey,
                    tr("Error reading Xcode project, '%1' is not located in project directory.").arg(path) } }));
    }
    // Languages are reordered even when some sources were outside, from the regions the project
    // file declares.
    Language::reorderLanguagesInContext(
        m_document->managedObjectContext(), scanner.developmentRegion(), scanner.knownRegions());
    // The files inside are processed even when the result is false.
    return allInside;
}

bool XRLocalizationController::parseFile(File *file, Error *error, ReadProgress *progress)
{
    // What reading puts into the store is what the files hold: no edit of the user's.
    const FileEditTracker::Pause reading(*m_editTracker);
    // The file's previous edits and hashes are dropped; readLanguage records fresh ones per
    // language. Running under the pause, the token deletions are not taken for user edits.
    m_editTracker->forgetFile(file);
    ManagedObjectContext *fileContext = file->managedObjectContext();
    const QList<Token *> tokens = file->tokens();
    for (Token *token : tokens)
        fileContext->deleteObject(token);
    // The deletions take effect before the reader inserts the same keys again.
    fileContext->processPendingChanges();

    // A file of a type nobody reads (an .xliff inside a language folder) has no keys.
    std::unique_ptr<XRStringsFileReader> reader = readerFor(file);
    // With no reader the tokens stay deleted, no hash is recorded, and the result is true.
    if (!reader)
        return true;
    QVariantList reported;
    bool allRead = true;
    for (Language *language : Language::sortedPrimaryFirst(file->languages(), m_document->managedObjectContext())) {
        // Cancelling stops before the next language and returns false without an error. The
        // languages read so far keep their texts, while later ones have none.
        if (progress && progress->isCancelled())
            return false;
        if (progress)
            progress->willReadFile(file, language);
        // readLanguage comes first in the expression, so every language is read even after one
        // fails; with the operands swapped, evaluation would stop at the first failure.
        allRead = readLanguage(*reader, file, language, reported) && allRead;
    }
    // All languages' read errors travel as one Error under ParsingErrorsKey. A reader can report
    // an error and still return true, so error may be set while the result is true.
    if (!reported.isEmpty())
        Error::set(error, Error(ErrorDomain, 0, { { ParsingErrorsKey, reported } }));
    return allRead;
}

bool XRLocalizationController::parseFile(File *file, Language *language, Error *error)
{
    const FileEditTracker::Pause reading(*m_editTracker);
    ManagedObjectContext *fileContext = file->managedObjectContext();
    // hadText collects only tokens that had text in this language, the only ones this re-read can
    // leave empty.
    QList<Token *> hadText;
    for (Token *token : file->tokens()) {
        const QList<LocalizedString *> texts = token->localizedStringsForLanguage(language);
        if (!texts.isEmpty())
            hadText.append(token);
        for (LocalizedString *text : texts)
            fileContext->deleteObject(text);
    }
    fileContext->processPendingChanges();
    std::unique_ptr<XRStringsFileReader> reader = readerFor(file);
    QVariantList reported;
    // A file type without a reader counts as read.
    const bool read = !reader || readLanguage(*reader, file, language, reported);
    // A key that stood in this file alone and is no longer there leaves the project.
    for (Token *token : std::as_const(hadText)) {
        // A token with no text in any language after the re-read leaves the store; tokens that got
        // their text back stay.
        if (token->localizedStrings().isEmpty())
            fileContext->deleteObject(token);
    }
    fileContext->processPendingChanges();
    if (!reported.isEmpty())
        Error::set(error, Error(ErrorDomain, 0, { { ParsingErrorsKey, reported } }));
    return read;
}

std::unique_ptr<XRStringsFileReader> XRLocalizationController::readerFor(File *file) const
{
    std::unique_ptr<XRStringsFileReader> reader = XRFileReaderFactory::fileReaderForType(file->fileType());
    if (!reader)
        return nullptr;
    reader->setMainContext(m_document->managedObjectContext());
    // Only interface readers get the shared extraction. The pointer is null outside a
    // beginReadingFiles and endReadingFiles bracket, or when no tool was found.
    if (auto *interfaceReader = dynamic_cast<XRXIBFileReader *>(reader.get()))
        interfaceReader->setExtraction(m_interfaceFileExtraction.get());
    return reader;
}

bool XRLocalizationController::readLanguage(
    XRStringsFileReader &reader, File *file, Language *language, QVariantList &reported)
{
    Error readError;
    // setUnread and fileWasRead run whether or not the read succeeded, so a failed read still
    // records the reader's last content hash.
    const bool read = reader.readFile(file, language, &readError);
    setUnread(file, language, !read);
    m_editTracker->fileWasRead(file, language, reader.lastContentHash());
    if (!readError.isNull())
        reported.append(QVariant::fromValue(readError));
    return read;
}

void XRLocalizationController::beginReadingFiles(const QList<File *> &files, ReadProgress *progress)
{
    QStringList paths;
    for (const File *file : files) {
        if (file->fileType() != XRFileTypeXIB && file->fileType() != XRFileTypeStoryboard)
            continue;
        for (const Language *language : file->languages())
            paths.append(file->absolutePathForLanguage(language));
    }
    // Without a working tool each file reports it when it is read.
    std::unique_ptr<XRIBToolTask> task = paths.isEmpty() ? nullptr : XRIBToolTask::task(files.constFirst());
    if (!task)
        return;
    m_interfaceFileExtraction = std::make_unique<XRIBToolExtraction>(task->ibtoolPath());
    // The cancel check stays false when progress is null, so extraction then always runs to the
    // end.
    m_interfaceFileExtraction->extract(paths, [progress] { return progress && progress->isCancelled(); });
}

void XRLocalizationController::endReadingFiles()
{
    // Readers made after this get a null extraction.
    m_interfaceFileExtraction.reset();
}

void XRLocalizationController::setUnread(File *file, Language *language, bool unread)
{
    // A file that is not there holds nothing that a write could destroy.
    const FileLanguage pair { file->objectID(), language->objectID() };
    // A pair whose read failed because the file is missing is not marked unread, so a later write
    // may create it. Any successful read clears the mark.
    if (unread && QFileInfo::exists(file->absolutePathForLanguage(language)))
        m_unreadFiles.insert(pair);
    else
        m_unreadFiles.remove(pair);
}

bool XRLocalizationController::isUnread(File *file, Language *language) const
{
    return m_unreadFiles.contains({ file->objectID(), language->objectID() });
}

Error XRLocalizationController::goneFileError(const QString &path)
{
    return Error(ErrorDomain, GoneFileNotWrittenError,
        { { Error::FilePathKey, path },
            { Error::LocalizedDescriptionKey, tr("%1 was not saved because another program deleted it").arg(path) } });
}

Error XRLocalizationController::goneFileError(File *file, Language *language)
{
    Error error = goneFileError(file->absolutePathForLanguage(language));
    // File and language ride in the error, so a caller can tell which pair was not written.
    error.setUserInfoValue(XRStringsFileReader::ErrorFileKey, QVariant::fromValue(file));
    error.setUserInfoValue(XRStringsFileReader::ErrorLanguageKey, QVariant::fromValue(language));
    return error;
}

Error XRLocalizationController::unreadFileError(File *file, Language *language)
{
    return Error(ErrorDomain, UnreadFileNotWrittenError,
        { { XRStringsFileReader::ErrorFileKey, QVariant::fromValue(file) },
            { XRStringsFileReader::ErrorLanguageKey, QVariant::fromValue(language) },
            { Error::FilePathKey, file->absolutePathForLanguage(language) },
            { Error::LocalizedDescriptionKey,
                tr("%1 was not saved because it could not be read").arg(file->absolutePathForLanguage(language)) } });
}

bool XRLocalizationController::writeFile(File *file, Error *error)
{
    // A file without languages returns false without setting error.
    if (file->languages().isEmpty())
        return false;
    std::optional<Error> notice;
    std::optional<Error> unread;
    // An unread pair does not stop the loop, and a notice such as a changed encoding does not stop
    // it either; any other error returns at once. If en only changed encoding and fr is unread, en
    // is written and the result is fr's unread error, because an unread error outranks a notice.
    for (Language *language : file->languages()) {
        Error languageError;
        if (writeFile(file, language, &languageError))
            continue;
        if (isUnreadFileError(languageError)) {
            if (!unread)
                unread = languageError;
            continue;
        }
        if (!isWrittenDespite(languageError))
            return Error::set(error, languageError);
        if (!notice)
            notice = languageError;
    }
    if (unread)
        return Error::set(error, *unread);
    // Error::set returns false here, so a file written with only a notice still yields false with
    // that notice.
    return notice ? Error::set(error, *notice) : true;
}

bool XRLocalizationController::writeFile(File *file, Language *language, Error *error)
{
    // Reset on each call, so the flag describes only this pair's write.
    m_lastWriteMetChangesOnDisk = false;
    // What is on disk never reached the store: writing would replace it with the few
    // texts typed since.
    if (isUnread(file, language))
        return Error::set(error, unreadFileError(file, language));
    std::unique_ptr<XRStringsFileWriter> writer = XRFileWriterFactory::fileWriterForType(file->fileType());
    // A type without a writer has nothing to write and counts as success.
    if (!writer)
        return true;
    if (file->fileType() == XRFileTypeStrings)
        return writeStringsFile(file, language, *writer, error);
    // Other types are written whole; the document is told to ignore the file-change event that its
    // own write will cause.
    m_document->ignoreNextChangeOfFile(file, language);
    return writer->writeFile(file, language, error);
}

bool XRLocalizationController::writeStringsFile(
    File *file, Language *language, XRStringsFileWriter &writer, Error *error)
{
    StringsFileEdits edits = m_editTracker->fileEdits(file, language);
    // bind_front puts file and language before the edit and clashes the writer passes to the
    // resolver.
    edits.resolveConflict = std::bind_front(SaveConflictQuestion::resolver(*m_document), file, language);
    const bool exists = QFileInfo::exists(file->absolutePathForLanguage(language));
    // Nothing changed in the language since the file was read or written.
    if (exists && edits.edits.isEmpty())
        return true;
    // A missing file with a stored hash was deleted by another program, so the user is asked
    // before it is created again. A file that never had a hash is created without asking.
    if (!exists && edits.savedHash && !mayCreateAgain(file, language))
        return Error::set(error, goneFileError(file, language));
    // edits is a local, so the writer may use the pointer only within this call.
    writer.setEdits(&edits);
    writer.setLayoutCache(m_layoutCache.get());
    m_document->ignoreNextChangeOfFile(file, language);
    const bool written = writer.writeFile(file, language, error);
    // An encoding-changed error still counts as written for adoption and the tracker, though the
    // result stays false. With a null error the code cannot see that case, so a failed write
    // leaves the tracker as it was.
    if (written || isWrittenDespite(error ? *error : Error())) {
        if (writer.changedOnDisk())
            m_adoption.adoptText(file, language, writer.textWritten());
        m_editTracker->fileWasWritten(file, language, writer.writtenHash(), writer.textFound(), writer.changedOnDisk());
        m_lastWriteMetChangesOnDisk = writer.changedOnDisk();
    }
    return written;
}

bool XRLocalizationController::holdsTextLastReadOrWritten(File *file, Language *language) const
{
    // No stored hash, or a file that cannot be read, gives false.
    const std::optional<size_t> known = m_editTracker->savedHash(file, language);
    if (!known)
        return false;
    const std::optional<TextFile> current = TextFile::read(file->absolutePathForLanguage(language));
    return current && StringsFileEdits::contentHash(current->text()) == *known;
}

bool XRLocalizationController::mayCreateAgain(File *file, Language *language)
{
    return mayCreateAgain(file->absolutePathForLanguage(language),
        tr("Create the file again with the %1 texts of %2?").arg(language->name(), file->path()));
}

bool XRLocalizationController::mayCreateAgain(const QString &path, const QString &question)
{
    // Without a presenter nobody can agree, so the file is not created again.
    AlertPresenter *presenter = m_document->alertPresenter();
    if (!presenter)
        return false;
    const Alert alert { tr("%1 was deleted by another program.").arg(path), question,
        { tr("Cancel"), tr("Create Again") }, {} };
    // Index 1 is "Create Again"; any other answer, including a default response, declines.
    return presenter->runModal(alert).buttonIndex == 1;
}

bool XRLocalizationController::mayCreateDocumentAgain(const QString &path, Error *error)
{
    // True when the user agrees; otherwise error gets the gone-file error and the result is false.
    return mayCreateAgain(path, tr("Create the file again as it was last opened or saved, with your changes?"))
        || Error::set(error, goneFileError(path));
}

Error XRLocalizationController::notSavedError(const QString &path, const Exception &exception)
{
    // The error code is derived from the exception by the writer, so isCancelledByUser can
    // recognise a cancelled conflict.
    return Error(XRStringsFileWriter::ErrorDomain, XRStringsFileWriter::errorCodeOf(exception),
        { { Error::LocalizedDescriptionKey, tr("%1 was not saved: %2").arg(path, exception.reason()) },
            { Error::FilePathKey, path } });
}

bool XRLocalizationController::isUnreadFileError(const Error &error)
{
    return error.domain() == ErrorDomain && error.code() == UnreadFileNotWrittenError;
}

bool XRLocalizationController::isCancelledByUser(const Error &error)
{
    return error.domain() == XRStringsFileWriter::ErrorDomain && error.code() == XRStringsFileWriter::CancelledError;
}

bool XRLocalizationController::isWrittenDespite(const Error &error)
{
    return error.domain() == XRStringsFileWriter::ErrorDomain
        && error.code() == XRStringsFileWriter::EncodingChangedError;
}

bool XRLocalizationController::parseXliffFileWithPath(const QString &path, Error *error, QByteArray *readBytes)
{
    const FileEditTracker::Pause reading(*m_editTracker);
    XliffFileReader reader;
    reader.setMainContext(m_document->managedObjectContext());
    const bool read = reader.readFileWithPath(path, error);
    // The document is marked as structured even when the read fails.
    m_document->setHasStructure(true);
    if (readBytes)
        *readBytes = reader.readBytes();
    return read;
}

bool XRLocalizationController::importTranslationFileWithPath(const QString &path, Error *error, QList<Error> *notices)
{
    const FileKind *kind = FileKindTable::forPath(path);
    // A kind that is not importable is treated as an unknown kind and falls through to the
    // unsupported-format alert.
    const FileKind::Document document = kind && kind->importable ? kind->document : FileKind::Document::None;
    auto keepNotices = [notices](const QList<Error> &found) {
        if (notices)
            notices->append(found);
    };
    if (document == FileKind::Document::TranslationStrings) {
        XRTranslationStringsFileImportReader reader;
        reader.setMainContext(m_document->managedObjectContext());
        const bool read = reader.readTranslationFileWithPath(path, error);
        keepNotices(reader.notices());
        return read;
    }
    if (document == FileKind::Document::Xliff) {
        XliffFileReader reader;
        ManagedObjectContext *context = m_document->managedObjectContext();
        reader.setMainContext(context);
        reader.setMode(XliffFileReader::Mode::Import);
        // The reader fills the main context itself: its changes are closed here into one
        // undo step, as a .strings import's commit is one.
        const bool read = reader.readFileWithPath(path, error);
        context->processPendingChanges();
        keepNotices(reader.notices());
        return read;
    }
    // The alert needs a presenter; the result is false either way, and error stays unset.
    if (AlertPresenter *presenter = m_document->alertPresenter()) {
        presenter->runModal({ tr("Cannot import - unsupported file format"),
            tr("Import supports .strings and .xliff files."), { tr("Ok") }, {} });
    }
    return false;
}

bool XRLocalizationController::validateProject(Error *error)
{
    // A failed validation always yields false, with the findings in error.
    return m_validator->validateTranslations() || findingsOfLastValidation(error);
}

bool XRLocalizationController::validateFile(File *file, Error *error)
{
    return m_validator->validateTranslationsOfFile(file) || findingsOfLastValidation(error);
}

bool XRLocalizationController::findingsOfLastValidation(Error *error) const
{
    QVariantMap userInfo;
    // Each key is added only when its list is non-empty, so a failed validation can yield an error
    // with neither key.
    if (!m_validator->tokenWithMultipleTranslations().isEmpty())
        userInfo.insert(XRLocalizationValidator::MultipleTranslationsKey, m_validator->tokenWithMultipleTranslations());
    if (!m_validator->tokenWithMissingTranslations().isEmpty())
        userInfo.insert(XRLocalizationValidator::MissingTranslationsKey, m_validator->tokenWithMissingTranslations());
    return Error::set(error, Error(XRLocalizationValidator::ClassName, 0, userInfo));
}
