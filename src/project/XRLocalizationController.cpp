#include "project/XRLocalizationController.h"

#include "formats/FileKindTable.h"
#include "formats/XRStringsFileReader.h"
#include "formats/XRTranslationStringsFileImportReader.h"
#include "formats/XliffFileReader.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "project/AlertPresenter.h"
#include "project/DocumentLog.h"
#include "project/LocalizationDocument.h"
#include "project/XRLocalizationValidator.h"
#include "project/XRProjectDirectoryScanner.h"
#include "project/XRXcodeProjectScanner.h"
#include "project/XRXcodeProjectStringsScanner.h"

#include <QDir>
#include <QFileInfo>

const QString XRLocalizationController::ErrorDomain = QStringLiteral("XRLocalizationControllerErrorDomain");
const QString XRLocalizationController::ParsingErrorsKey = QStringLiteral("XRLocalizationControllerParsingErrorsKey");
const QString XRLocalizationController::XcodeProjectErrorDomain = QStringLiteral("XRLocalizationController");
const QString XRLocalizationController::CheckMessageImage = QStringLiteral("check_message_icon.png");
const QString XRLocalizationController::ErrorMessageImage = QStringLiteral("error_message_icon.png");

namespace {
const QSet<QString> SourceFileTypes { QStringLiteral("m"), QStringLiteral("mm"), QStringLiteral("c"),
    QStringLiteral("cpp"), QStringLiteral("h"), QStringLiteral("swift") };
} // namespace

XRLocalizationController::XRLocalizationController(LocalizationDocument *document)
    : m_document(document),
      m_validator(XRLocalizationValidator::localizationValidatorWithContext(document->managedObjectContext()))
{ }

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
    Language::reorderLanguagesInContext(
        m_document->managedObjectContext(), scanner.developmentRegion(), scanner.knownRegions());
    return allInside;
}

bool XRLocalizationController::parseFile(File *file, Error *error)
{
    ManagedObjectContext *fileContext = file->managedObjectContext();
    const QList<Token *> tokens = file->tokens();
    for (Token *token : tokens)
        fileContext->deleteObject(token);
    fileContext->processPendingChanges();

    // A file of a type nobody reads (an .xliff inside a language folder) has no keys.
    std::unique_ptr<XRStringsFileReader> reader = FileKindTable::readerForFileType(file->fileType());
    if (!reader)
        return true;
    ManagedObjectContext *context = m_document->managedObjectContext();
    reader->setMainContext(context);

    QVariantList reported;
    bool allRead = true;
    for (Language *language : Language::sortedPrimaryFirst(file->languages(), context)) {
        Error readError;
        const bool read = reader->readFile(file, language, &readError);
        setUnread(file, language, !read);
        allRead = allRead && read;
        if (!readError.isNull())
            reported.append(QVariant::fromValue(readError));
    }
    file->rememberSavedTokens();
    if (!reported.isEmpty())
        Error::set(error, Error(ErrorDomain, 0, { { ParsingErrorsKey, reported } }));
    return allRead;
}

void XRLocalizationController::setUnread(File *file, Language *language, bool unread)
{
    // A file that is not there holds nothing that a write could destroy.
    const FileLanguage pair { file->objectID(), language->objectID() };
    if (unread && QFileInfo::exists(file->absolutePathForLanguage(language)))
        m_unreadFiles.insert(pair);
    else
        m_unreadFiles.remove(pair);
}

bool XRLocalizationController::isUnread(File *file, Language *language) const
{
    return m_unreadFiles.contains({ file->objectID(), language->objectID() });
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
    if (file->languages().isEmpty())
        return false;
    std::optional<Error> notice;
    std::optional<Error> unread;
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
    return notice ? Error::set(error, *notice) : true;
}

bool XRLocalizationController::writeFile(File *file, Language *language, Error *error)
{
    // What is on disk never reached the store: writing would replace it with the few
    // texts typed since.
    if (isUnread(file, language))
        return Error::set(error, unreadFileError(file, language));
    std::unique_ptr<XRStringsFileWriter> writer = FileKindTable::writerForFileType(file->fileType());
    if (!writer)
        return true;
    m_document->ignoreNextChangeOfFile(file, language);
    return writer->writeFile(file, language, error);
}

bool XRLocalizationController::isUnreadFileError(const Error &error)
{
    return error.domain() == ErrorDomain && error.code() == UnreadFileNotWrittenError;
}

bool XRLocalizationController::isWrittenDespite(const Error &error)
{
    return error.domain() == XRStringsFileWriter::ErrorDomain
        && error.code() == XRStringsFileWriter::EncodingChangedError;
}

bool XRLocalizationController::parseStringsFileWithPath(const QString &path, Error *error)
{
    XRTranslationStringsFileReader reader;
    reader.setMainContext(m_document->managedObjectContext());
    reader.setDocument(m_document);
    const bool read = reader.readTranslationFileWithPath(path, error);
    m_document->setHasStructure(reader.fileReaderMode() == XRTranslationStringsFileReader::FileReaderMode::Structured);
    return read;
}

bool XRLocalizationController::parseXliffFileWithPath(const QString &path, Error *error)
{
    XliffFileReader reader;
    reader.setMainContext(m_document->managedObjectContext());
    const bool read = reader.readFileWithPath(path, error);
    m_document->setHasStructure(true);
    return read;
}

bool XRLocalizationController::importTranslationFileWithPath(const QString &path, Error *error)
{
    const FileKind *kind = FileKindTable::forPath(path);
    const FileKind::Document document = kind && kind->importable ? kind->document : FileKind::Document::None;
    if (document == FileKind::Document::TranslationStrings) {
        XRTranslationStringsFileImportReader reader;
        reader.setMainContext(m_document->managedObjectContext());
        return reader.readTranslationFileWithPath(path, error);
    }
    if (document == FileKind::Document::Xliff) {
        XliffFileReader reader;
        ManagedObjectContext *context = m_document->managedObjectContext();
        reader.setMainContext(context);
        // The reader fills the main context itself: its changes are closed here into one
        // undo step, as a .strings import's commit is one.
        const bool read = reader.readFileWithPath(path, error);
        context->processPendingChanges();
        return read;
    }
    if (AlertPresenter *presenter = m_document->alertPresenter()) {
        presenter->runModal({ tr("Cannot import - unsupported file format"),
            tr("Import supports .strings and .xliff files."), { tr("Ok") }, {} });
    }
    return false;
}

bool XRLocalizationController::validateProject(Error *error)
{
    if (m_validator->validateTranslations())
        return true;
    QVariantMap userInfo;
    if (!m_validator->tokenWithMultipleTranslations().isEmpty())
        userInfo.insert(XRLocalizationValidator::MultipleTranslationsKey, m_validator->tokenWithMultipleTranslations());
    if (!m_validator->tokenWithMissingTranslations().isEmpty())
        userInfo.insert(XRLocalizationValidator::MissingTranslationsKey, m_validator->tokenWithMissingTranslations());
    return Error::set(error, Error(XRLocalizationValidator::ClassName, 0, userInfo));
}

bool XRLocalizationController::scanProject(const QString &xcodeProjectPath, Error *error)
{
    // The scan's sheets need a window to ask; nobody answers them on the user's behalf.
    Q_ASSERT_X(m_stringsImportPresenter, "XRLocalizationController", "no import presenter: set the window first");
    if (!m_stringsImportPresenter)
        return false;
    XRXcodeProjectScanner sourceScanner(xcodeProjectPath);
    sourceScanner.setValidFileTypes(SourceFileTypes);
    sourceScanner.setContext(m_document->managedObjectContext());
    Error listError;
    const QStringList sourcePaths = sourceScanner.sourceFiles(&listError);
    if (!listError.isNull()) {
        return Error::set(error,
            Error(XcodeProjectErrorDomain, 0,
                { { Error::LocalizedDescriptionKey, tr("Error scanning project for source files") } }));
    }

    m_projectScanner = XRXcodeProjectStringsScanner::projectScanner();
    m_projectScanner->setContext(m_document->managedObjectContext());
    Error scanError;
    const bool scanned = m_projectScanner->importMissingTokenWithFilePaths(sourcePaths, &scanError);
    const QString errorString = m_projectScanner->errorString();
    const QString warningString = m_projectScanner->warningString();
    if (scanned) {
        if (errorString.isEmpty() && warningString.isEmpty()) {
            importSheetDidEnd(StringsImportPresenter::ContinueReturnCode, ImportSheetContext::Warning);
            return true;
        }
        m_stringsImportPresenter->hideLoadingSheet();
        beginImportSheet(StringsImportPresenter::ImportSheet::Warning,
            errorString.isEmpty() ? warningString : errorString, ImportSheetContext::Warning);
        return true;
    }

    Error::set(error, scanError);
    m_stringsImportPresenter->hideLoadingSheet();
    const QString description = scanError.userInfoValue(Error::LocalizedDescriptionKey).toString();
    if (!description.isEmpty()) {
        beginImportSheet(StringsImportPresenter::ImportSheet::Warning,
            QStringLiteral("%1\n%2\n%3").arg(description, errorString, warningString), ImportSheetContext::Error);
        return true;
    }
    beginImportSheet(StringsImportPresenter::ImportSheet::Error,
        errorString.isEmpty() ? tr("Error scanning sources for localized strings!") : errorString,
        ImportSheetContext::Error);
    return false;
}

void XRLocalizationController::importSheetDidEnd(int returnCode, ImportSheetContext context)
{
    // Dropped on return, which removes the scan's temporary folder.
    const std::unique_ptr<XRXcodeProjectStringsScanner> scanner = std::move(m_projectScanner);
    if (scanner && returnCode >= StringsImportPresenter::ContinueReturnCode && context == ImportSheetContext::Warning)
        mergeScannedStrings(*scanner);
}

void XRLocalizationController::beginImportSheet(
    StringsImportPresenter::ImportSheet sheet, const QString &message, ImportSheetContext context)
{
    m_stringsImportPresenter->beginImportSheet(
        sheet, message, [this, context](int returnCode) { importSheetDidEnd(returnCode, context); });
}

void XRLocalizationController::mergeScannedStrings(XRXcodeProjectStringsScanner &scanner)
{
    // The merge's commit is the scan's one undo step.
    m_document->managedObjectContext()->setUndoActionName(tr("Add Scanned Keys"));
    Error mergeError;
    if (!scanner.mergeStringsFilesWithError(&mergeError)) {
        m_stringsImportPresenter->log().logError(mergeError);
        m_stringsImportPresenter->showHUDMessage(tr("Import failed"), ErrorMessageImage);
        return;
    }
    if (!scanner.warnings().isEmpty())
        m_stringsImportPresenter->log().addLoggingObjects(scanner.warnings());
    const QList<ObjectID> &insertedTokens = scanner.insertedTokens();
    if (insertedTokens.isEmpty()) {
        m_stringsImportPresenter->showHUDMessage(tr("No new tokens found"), CheckMessageImage);
        return;
    }
    showInsertedTokens(insertedTokens);
    m_stringsImportPresenter->showHUDMessage(tr("Imported %1 tokens").arg(insertedTokens.size()), CheckMessageImage);
}

void XRLocalizationController::showInsertedTokens(const QList<ObjectID> &insertedTokens)
{
    ManagedObjectContext *context = m_document->managedObjectContext();
    QList<Token *> tokens;
    tokens.reserve(insertedTokens.size());
    QSet<Language *> languages;
    for (const ObjectID &id : insertedTokens) {
        auto *token = static_cast<Token *>(context->objectWithID(id));
        tokens.append(token);
        for (Language *language : token->file()->languages())
            languages.insert(language);
    }
    m_stringsImportPresenter->log().logNewTokenInfos(tokens);
    m_stringsImportPresenter->setLastImportedStrings(QSet<Token *>(tokens.cbegin(), tokens.cend()), languages);
    m_stringsImportPresenter->rebuildLanguageColumns();
}
