/*
 * Works in two steps on one scanner. importMissingTokenWithFilePaths scans the source files for
 * the localization macro and writes the aggregated tables into a fresh temporary folder.
 * mergeStringsFilesWithError then imports each table in that folder into the project File of the
 * same name through an XRMergeStringsFileReader. The folder is the state the two steps share; the
 * next import or the destructor removes it. Exceptions from the aggregator or the reader become
 * one generic scanner error.
 */
#include "project/XRXcodeProjectStringsScanner.h"

#include "formats/XRMergeStringsFileReader.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/Token.h"
#include "platform/LocalizableStringAggregator.h"
#include "platform/UserDefaults.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <exception>

const QString XRXcodeProjectStringsScanner::ErrorDomain = QStringLiteral("XRXcodeProjectStringsScanner");

namespace {

const QString LocalizationMacroKey = QStringLiteral("localizationMacro");

} // namespace

std::unique_ptr<XRXcodeProjectStringsScanner> XRXcodeProjectStringsScanner::projectScanner()
{
    return std::make_unique<XRXcodeProjectStringsScanner>();
}

// Deleting the QTemporaryDir removes the folder together with the generated tables.
XRXcodeProjectStringsScanner::~XRXcodeProjectStringsScanner()
{
    removeTempDirectory();
}

bool XRXcodeProjectStringsScanner::importMissingTokenWithFilePaths(const QStringList &filePaths, Error *error)
{
    // One folder per scanner: a second scan replaces the first one's tables.
    removeTempDirectory();
    // Cleared before the folder is made, so a failed attempt reports no read errors from an
    // earlier scan.
    m_readErrors.clear();
    if (!makeTempDirectory(error))
        return false;
    // A throw leaves the new folder with whatever tables were already written; readErrors stays
    // empty when the throw came before they were taken.
    try {
        writeStringTables(filePaths);
    } catch (const std::exception &) {
        return Error::set(error, scannerError(tr("Error scanning project for localized strings")));
    }
    return true;
}

bool XRXcodeProjectStringsScanner::mergeStringsFilesWithError(Error *error)
{
    // Both lists are emptied up front. Inserted ids are stored only after success, while warnings
    // gathered before a failure stay.
    m_warnings.clear();
    m_insertedTokens.clear();
    try {
        // A reader dropped before finishWithError rolls back whatever it imported.
        XRMergeStringsFileReader reader;
        reader.prepareWithDocumentContext(m_context);
        if (!mergeStringsFiles(reader, error))
            return false;
        // The ids are collected before finishWithError and kept only when it succeeds.
        QList<ObjectID> inserted;
        for (const Token *token : reader.insertedTokens())
            inserted.append(token->objectID());
        if (!reader.finishWithError(error))
            return false;
        m_insertedTokens = inserted;
        return true;
    } catch (const std::exception &) {
        return Error::set(error, scannerError(tr("Error scanning project for localized strings")));
    }
}

Error XRXcodeProjectStringsScanner::scannerError(const QString &description)
{
    // Every scanner error uses code 0; only the description tells them apart.
    return Error(ErrorDomain, 0, { { Error::LocalizedDescriptionKey, description } });
}

bool XRXcodeProjectStringsScanner::makeTempDirectory(Error *error)
{
    // Empty when TMPDIR names nothing; the folder must then not land in the working folder.
    const QString tempPath = QDir::tempPath();
    const QString pattern = QDir(tempPath).filePath(QStringLiteral("import-XXXXXX"));
    const auto failure = [&] {
        return Error::set(error,
            scannerError(
                tr("Error creating temporary directory '%1' for importing localized strings from Xcode project")
                    .arg(pattern)));
    };
    // mkpath also creates a temp folder that is named but does not exist yet.
    if (tempPath.isEmpty() || !QDir().mkpath(tempPath))
        return failure();
    // A name nobody can guess and a folder only its owner can enter: the tables written
    // there are merged into the project.
    auto folder = std::make_unique<QTemporaryDir>(pattern);
    if (!folder->isValid())
        return failure();
    // Only a valid folder is stored. After a failure the scanner has no folder, so a merge does
    // nothing.
    m_tempDirectory = std::move(folder);
    return true;
}

void XRXcodeProjectStringsScanner::removeTempDirectory()
{
    m_tempDirectory.reset();
}

void XRXcodeProjectStringsScanner::writeStringTables(const QStringList &filePaths)
{
    LocalizableStringAggregator aggregator;
    const QString macro = UserDefaults::standardUserDefaults().stringForKey(LocalizationMacroKey);
    // An empty setting, or one naming the default macro, keeps the aggregator's default.
    if (!macro.isEmpty() && macro != LocalizableStringScanner::DefaultMacroName)
        aggregator.setCustomMacroPrefix(macro);
    aggregator.setWantsPositionalParameters(true);
    for (const QString &path : filePaths)
        aggregator.beginProcessingFile(QUrl::fromLocalFile(path));
    // Taken after every file was processed and before any table is written, so write failures
    // never appear here.
    m_readErrors = aggregator.readErrors();

    const QUrl folder = QUrl::fromLocalFile(tempDirectoryPath());
    const TextEncoding utf16(TextEncoding::Scheme::Utf16LE, true);
    const QList<LocalizableStringTable> tables = aggregator.aggregatedStringTables();
    // Each table is taken by value, so the decode flag is set on a copy. A table that fails to
    // write only goes to the debug output; the others are still written and the import still
    // returns true.
    for (LocalizableStringTable table : tables) {
        table.setShouldDecodeUnicodeSequences(true);
        Error writeError;
        if (!table.writeToFolder(folder, utf16, &writeError))
            qWarning().noquote()
                << QStringLiteral("Error writing string table, %1").arg(writeError.localizedDescription());
    }
}

bool XRXcodeProjectStringsScanner::mergeStringsFiles(XRMergeStringsFileReader &reader, Error *error)
{
    // Without a scan there is no folder, and an empty path would name the working folder.
    if (tempDirectoryPath().isEmpty())
        return true;
    Language *language = Language::primaryTranslationLanguageInContext(m_context);
    // Files only, hidden ones included, in name order, so tables are merged in a fixed order.
    const QFileInfoList items = QDir(tempDirectoryPath()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &item : items) {
        const QString name = item.fileName();
        // The match is on the table's file name alone, for example "Localizable.strings".
        const QList<File *> files = File::findAllFilesWithPath(name, m_context);
        // More than one match ends the merge; the reader is then dropped unfinished, so its
        // earlier imports are undone.
        if (files.size() > 1) {
            return Error::set(
                error, scannerError(tr("Error importing new tokens, multiple files '%1' found in project").arg(name)));
        }
        if (files.isEmpty()) {
            LoggingObject warning;
            warning.setMessage(tr("Cannot import tokens for table '%1' , strings file is not found in project. Please "
                                  "create the missing files in Xcode and try again.")
                                   .arg(name));
            warning.setLoggingType(LoggingObject::LoggingType::Warning);
            m_warnings.append(warning);
            continue;
        }
        // Each table goes into its single matching File, under the primary translation language.
        if (!reader.importStringsFileWithPath(item.filePath(), files.first(), language, error))
            return false;
    }
    return true;
}
