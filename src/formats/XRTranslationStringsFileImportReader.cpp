/*
 * Imports a translation .strings file into an open project rather than building one: block headers
 * only select directories, files and languages the project already has, and a name it lacks
 * throws, which the base read turns into an import error. Empty values are counted and dropped,
 * and each key its file did not have is added with an info notice. Notices gather in m_notices,
 * which is cleared when a read starts and again when it fails.
 */
#include "formats/XRTranslationStringsFileImportReader.h"

#include "formats/StringsTokenText.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/Token.h"
#include "platform/Exception.h"

#include <QCoreApplication>

const QString XRTranslationStringsFileImportReader::NoticeDomain
    = QStringLiteral("XRTranslationStringsFileImportReader");

namespace {

// The reason is both the exception's reason and its localized description; the base read catches
// it, adds the file path and reports ImportErrorCode, so one missing name fails the whole file.
[[noreturn]] void raiseMissing(const QString &reason)
{
    throw Exception(XRStringsFileReader::ExceptionName, reason, { { Error::LocalizedDescriptionKey, reason } });
}

} // namespace

bool XRTranslationStringsFileImportReader::readTranslationFileWithPath(const QString &path, Error *error)
{
    m_path = path;
    m_skippedEmptyValues = 0;
    m_notices.clear();
    if (!XRTranslationStringsFileReader::readTranslationFileWithPath(path, error)) {
        // The keys it added went back with the import.
        m_notices.clear();
        return false;
    }
    // With three empty values the notice reads "3 empty value(s) in <path> left out", %n taking
    // the count.
    if (m_skippedEmptyValues > 0) {
        const QString message = QCoreApplication::translate("XRTranslationStringsFileImportReader",
            "%n empty value(s) in %1 left out: they are not translated yet", nullptr, int(m_skippedEmptyValues))
                                    .arg(path);
        m_notices.append(Error(NoticeDomain, EmptyValuesSkipped,
            { { Error::LocalizedDescriptionKey, message }, { Error::FilePathKey, path } })
                             .setSeverity(Error::Severity::Info));
    }
    return true;
}

void XRTranslationStringsFileImportReader::handleComment(const QString &comment)
{
    if (!isBlockHeader(comment)) {
        StringsTokenText::appendCommentLine(this->comment(), comment);
        return;
    }
    // A block's keys belong to its file: nothing from the block before carries over.
    this->comment().clear();
    // The directory goes first because the file is looked up in the current directory; a keyword
    // the header lacks keeps what the block before selected.
    processCommentForLocalizedDirectory(comment);
    processCommentForFile(comment);
    processCommentForLanguage(comment);
}

void XRTranslationStringsFileImportReader::handleTokenWithName(
    const QString &name, const QString &tokenValue, int index)
{
    // Counted and not passed on, so no token or text is made for the key.
    if (tokenValue.isEmpty()) {
        ++m_skippedEmptyValues;
        return;
    }
    // Looked up before the base handles the key, so a name without a candidate yet marks a key
    // this import adds.
    const bool added = !firstCandidateWithName(name);
    XRStringsFileReader::handleTokenWithName(name, tokenValue, index, true);
    if (!added)
        return;
    const QString message
        = QCoreApplication::translate("XRTranslationStringsFileImportReader", "%1: key '%2' added from %3")
              .arg(currentFile()->path(), name, m_path);
    // The second lookup finds the token the base has just made, so the notice's subject is that
    // token.
    m_notices.append(Error(NoticeDomain, KeyAdded, { { Error::LocalizedDescriptionKey, message } })
                         .setSeverity(Error::Severity::Info)
                         .setSubject({ currentFile(), currentLanguage(), firstCandidateWithName(name) }));
}

void XRTranslationStringsFileImportReader::recordComment(Token *token)
{
    const QString &imported = comment();
    Language *language = currentLanguage();
    if (imported.isEmpty() || token->commentForLanguage(language) == imported)
        return;
    // Once the key has comments, only this language's is set.
    if (!token->comments().isEmpty()) {
        token->setCommentForLanguage(language, imported);
        return;
    }
    // The key's comment is the first language's that has one: it becomes this one, and
    // every other language keeps its own.
    QList<std::pair<const Language *, QString>> others;
    // Read before setComments, so each value is what that language held before the key's comment
    // changes.
    for (const Language *other : token->file()->languages()) {
        if (other != language)
            others.append({ other, token->commentForLanguage(other) });
    }
    token->setComments(imported);
    for (const auto &[other, own] : std::as_const(others))
        token->setCommentForLanguage(other, own);
}

bool XRTranslationStringsFileImportReader::processCommentForLocalizedDirectory(const QString &comment)
{
    const QString path = valueForKeyword(DirectoryKeyword, comment);
    if (path.isNull())
        return false;
    LocalizedDirectory *directory = LocalizedDirectory::findLocalizedDirectoryWithRelativePath(path, importContext());
    if (!directory) {
        raiseMissing(QCoreApplication::translate(
            "XRTranslationStringsFileImportReader", "Referenced directory '%1' in comment could not be found")
                         .arg(path));
    }
    setCurrentDirectory(directory);
    return true;
}

bool XRTranslationStringsFileImportReader::processCommentForFile(const QString &comment)
{
    const QString path = valueForKeyword(FileKeyword, comment);
    if (path.isEmpty())
        return false;
    // Without a current directory no lookup is made, and the message names an empty directory.
    File *file = currentDirectory() ? File::findFileWithPath(path, currentDirectory(), importContext()) : nullptr;
    if (!file) {
        raiseMissing(QCoreApplication::translate(
            "XRTranslationStringsFileImportReader", "Referenced file '%1' in directory '%2' could not be found")
                         .arg(path, currentDirectory() ? currentDirectory()->relativePath() : QString()));
    }
    setCurrentFile(file);
    return true;
}

bool XRTranslationStringsFileImportReader::processCommentForLanguage(const QString &comment)
{
    const QString name = valueForKeyword(LanguageKeyword, comment);
    if (name.isEmpty())
        return false;
    Language *language = Language::findLanguageWithName(name, importContext());
    if (!language) {
        raiseMissing(QCoreApplication::translate(
            "XRTranslationStringsFileImportReader", "Referenced language '%1' in comment could not be found")
                         .arg(name));
    }
    setCurrentLanguage(language);
    return true;
}
