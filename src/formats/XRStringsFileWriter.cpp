#include "formats/XRStringsFileWriter.h"

#include "formats/StringsFileLayout.h"
#include "formats/StringsFilePatch.h"
#include "formats/StringsLayoutCache.h"
#include "formats/StringsStatementParser.h"
#include "formats/StringsTokenText.h"
#include "formats/TextPatch.h"
#include "formats/XRStringsFileReader.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/ProjectDocumentInterface.h"
#include "model/Token.h"
#include "platform/Exception.h"
#include "platform/SlashEscapes.h"
#include "platform/StringsCommentText.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

const QString XRStringsFileWriter::ErrorDomain = QStringLiteral("XRStringsFileWriter");
const QString XRStringsFileWriter::ErrorDescriptionKey = QStringLiteral("XRStringsFileReaderErrorDescriptionKey");
const QString XRStringsFileWriter::PreviousEncodingKey = QStringLiteral("XRStringsFileWriterPreviousEncodingKey");

namespace {

// Without a header, the first statement's comment is written as a first comment in a
// file, so that it does not read as the header.
QString withoutHeaderLikeComment(const QString &statements)
{
    StringsStatementParser parser(statements, StringsStatementParser::FileHeader::Ignore);
    if (!parser.next() || parser.statement().comments.isEmpty())
        return statements;
    const StringsStatement &first = parser.statement();
    QString comment;
    for (const StringsComment &part : first.comments)
        StringsTokenText::appendCommentLine(comment, part.content(statements));
    const StringsCommentText::FirstKeyComment placed = StringsCommentText::firstKeyComment(comment, u"\n");
    TextPatch patch;
    patch.replace(first.comments.first().span.start, first.key.start,
        placed.beforeKey.isEmpty() ? QString() : placed.beforeKey + u'\n');
    patch.insert(first.key.end, placed.behindKey);
    return patch.appliedTo(statements);
}

ProjectOptions optionsOf(const ManagedObject *object)
{
    return ProjectDocumentInterface::projectOptionsOf(object ? object->persistentStoreCoordinator() : nullptr);
}

bool hasNonEmptyText(const Token *token, const Language *language)
{
    for (const LocalizedString *text : token->localizedStrings()) {
        if (text->language() == language && !text->localizedString().isEmpty())
            return true;
    }
    return false;
}

// Most texts need no escape at all: those are copied as they stand, saving a copy per
// statement when a whole project is written.
void appendEscaped(QString &out, const QString &text, bool unicodeSequencesDecoded)
{
    const bool plain = std::none_of(text.begin(), text.end(),
        [](QChar c) { return c.unicode() < 0x20 || c == QLatin1Char('"') || c == QLatin1Char('\\'); });
    out += plain ? text : SlashEscapes::stringByAddingSlashEscapesForStringsFile(text, unicodeSequencesDecoded);
}

} // namespace

bool XRStringsFileWriter::writeFile(File *file, Language *language, Error *error)
{
    Q_ASSERT_X(
        file->languages().contains(language), "XRStringsFileWriter", "file must be available in defined language");
    const QString path = file->absolutePathForLanguage(language);
    // Paths come from files others wrote (an imported XLIFF, a cloned project): whatever
    // they name, and wherever links in the project lead, nothing is written outside it;
    // asked here too so that no folder is made outside either.
    if (!ProjectDocumentInterface::writeScopeOf(file->persistentStoreCoordinator()).allows(path)) {
        return Error::set(error,
            XRStringsFileWriter::error(WriteError, file, language,
                QCoreApplication::translate(
                    "XRStringsFileWriter", "%1 lies outside the project folder and is not written")
                    .arg(path)));
    }
    m_changedOnDisk = false;
    m_textWritten.clear();
    m_textFound.clear();
    m_parsed.reset();
    Error readError;
    std::optional<TextFile> current;
    if (const std::optional<QByteArray> bytes = TextFile::readBytes(path, &readError)) {
        // Bytes as the cache knows them need neither decoding nor parsing again.
        m_parsed = m_layoutCache ? m_layoutCache->find(path, *bytes) : nullptr;
        current = m_parsed ? std::optional(m_parsed->text) : TextFile::fromBytes(*bytes, path, &readError);
    }
    // Something that cannot be read (a folder, no permission, invalid text) is never
    // written over: what it holds is not known.
    if (!current && QFileInfo::exists(path)) {
        Error failure = XRStringsFileWriter::error(WriteError, file, language, readError.localizedDescription());
        failure.setUserInfoValue(Error::UnderlyingErrorKey, QVariant::fromValue(readError));
        return Error::set(error, failure);
    }
    if (current)
        m_textFound = current->text();
    try {
        const std::optional<QString> text = textToWrite(file, language, current ? &current->text() : nullptr);
        if (!text && current) {
            m_textWritten = current->text();
            m_writtenHash = StringsFileEdits::contentHash(m_textWritten);
        }
        return !text || writeText(*text, file, language, current, error);
    } catch (const Exception &exception) {
        return Error::set(
            error, XRStringsFileWriter::error(errorCodeOf(exception), file, language, exception.reason()));
    }
}

std::optional<QString> XRStringsFileWriter::textToWrite(File *file, Language *language, const QString *current)
{
    if (!current)
        return generatedText(file, language, nullptr);
    if (!m_edits)
        return std::nullopt;
    const bool unicodeSequencesDecoded = optionsOf(file).convertUnicodeCharacters;
    EditedText edited = m_parsed && m_parsed->layout
        ? editedText(*m_parsed->layout, *m_edits, unicodeSequencesDecoded)
        : editedText(StringsFileLayout(*current), *m_edits, unicodeSequencesDecoded);
    m_changedOnDisk = edited.changedOnDisk;
    return std::move(edited.text);
}

int XRStringsFileWriter::errorCodeOf(const Exception &exception)
{
    return exception.userInfo().contains(QStringLiteral("cancelled")) ? CancelledError : WriteError;
}

Exception XRStringsFileWriter::cancelledException()
{
    return Exception(ErrorDomain, QCoreApplication::translate("XRStringsFileWriter", "Saving was cancelled"),
        { { QStringLiteral("cancelled"), true } });
}

XRStringsFileWriter::EditedText XRStringsFileWriter::editedText(
    const StringsFileLayout &layout, const StringsFileEdits &fileEdits, bool unicodeSequencesDecoded)
{
    EditedText edited;
    edited.changedOnDisk = fileEdits.savedHash && *fileEdits.savedHash != StringsFileEdits::contentHash(layout.text());
    if (fileEdits.textAsRead && !edited.changedOnDisk) {
        edited.text = *fileEdits.textAsRead;
        return edited;
    }
    StringsFilePatch patch(layout, unicodeSequencesDecoded, fileEdits.forms);
    StringsEntryEdits edits = fileEdits.edits;
    QList<qsizetype> entries = patch.entriesOf(edits);
    for (qsizetype i = 0; i < edits.size(); ++i) {
        StringsEntryEdit &edit = edits[i];
        if (!edited.changedOnDisk) {
            // Unchanged on disk, a new key is new even where the file holds one of its name.
            if (!edit.before)
                entries[i] = -1;
            continue;
        }
        const std::optional<StringsEntry> theirs
            = entries[i] >= 0 ? std::optional(patch.entry(entries[i])) : std::nullopt;
        const StringsEntryMerge merge(edit, theirs);
        StringsEntryMerge::Side side = StringsEntryMerge::Side::Mine;
        if (merge.clashes() && fileEdits.resolveConflict) {
            const StringsFileEdits::Choice choice = fileEdits.resolveConflict(edit, merge.clashes());
            if (choice == StringsFileEdits::Choice::Cancel)
                throw cancelledException();
            if (choice == StringsFileEdits::Choice::UseTheirs)
                side = StringsEntryMerge::Side::Theirs;
        }
        // What the file holds now is what the edit changes: only the parts taken from the
        // user are written.
        std::optional<StringsEntry> result = merge.merged(side);
        edit.before = theirs;
        edit.after = std::move(result);
    }
    edited.text = patch.patchedText(edits, entries);
    return edited;
}

std::optional<QString> XRStringsFileWriter::generatedText(File *file, Language *language, const QString *current)
{
    const QString statements = fileContentWithTokens(file->tokens(), language, sortDescriptors(file), ExportType::All);
    // A language without any statement keeps its file as it is.
    if (statements.isEmpty())
        return std::nullopt;
    // The File holds the header of the language read first; each file on disk keeps its
    // own, so that a header that differs per language (a translator's credit) survives.
    const QString ownHeader = current ? XRStringsFileReader::fileHeaderInContent(*current) : QString();
    const QString header
        = StringsCommentText::headerComment(ownHeader.isEmpty() ? file->fileHeader() : ownHeader, u"\n");
    return header.isEmpty() ? withoutHeaderLikeComment(statements) : header + QStringLiteral("\n\n") + statements;
}

bool XRStringsFileWriter::writeText(
    const QString &text, File *file, Language *language, const std::optional<TextFile> &current, Error *error)
{
    // A new file is written in UTF-8; a file keeps its encoding, a legacy 8-bit one as
    // long as it reads back as written, so that the entries nobody edited keep their bytes.
    TextEncoding encoding = current ? current->encoding() : TextEncoding(TextEncoding::Scheme::Utf8);
    m_textWritten = text;
    m_writtenHash = StringsFileEdits::contentHash(text);
    if (current && current->text() == text)
        return true;
    std::optional<QByteArray> bytes = TextFile::bytesReadingBackAs(text, encoding);
    const bool encodingChanged = !bytes;
    if (encodingChanged) {
        encoding = TextEncoding(TextEncoding::Scheme::Utf8);
        bytes = encoding.encode(text);
    }

    const QString path = file->absolutePathForLanguage(language);
    Error writeError;
    // A language new to the project has no folder yet.
    QDir().mkpath(QFileInfo(path).path());
    if (!writeBytes(path, ProjectDocumentInterface::writeScopeOf(file->persistentStoreCoordinator()), std::move(*bytes),
            TextFile(text, encoding), writeError)) {
        Error failure = XRStringsFileWriter::error(WriteError, file, language, writeError.localizedDescription());
        failure.setUserInfoValue(Error::UnderlyingErrorKey, QVariant::fromValue(writeError));
        return Error::set(error, failure);
    }
    if (encodingChanged) {
        const QString previous = current->encoding().name();
        Error changed = XRStringsFileWriter::error(EncodingChangedError, file, language,
            QStringLiteral("Changed encoding of %1 from %2 to UTF-8").arg(path, previous));
        changed.setUserInfoValue(PreviousEncodingKey, previous);
        return Error::set(error, changed);
    }
    return true;
}

bool XRStringsFileWriter::writeBytes(
    const QString &path, const WriteScope &scope, QByteArray bytes, TextFile written, Error &error) const
{
    if (!TextFile::writeBytes(path, scope, bytes, &error))
        return false;
    // The bytes are kept, so that the next save knows the file as long as nobody else writes it.
    if (m_layoutCache)
        m_layoutCache->remember(path, std::move(bytes), std::move(written));
    return true;
}

QString XRStringsFileWriter::fileContentWithTokens(const QList<Token *> &tokens, Language *language,
    const QList<TokenSortDescriptor> &sortDescriptors, ExportType exportType)
{
    return fileContentWithTokens(tokens, language, sortDescriptors, exportType, true);
}

QString XRStringsFileWriter::fileContentWithTokens(const QList<Token *> &tokens, Language *language,
    const QList<TokenSortDescriptor> &sortDescriptors, ExportType exportType, bool filter)
{
    QList<Token *> sorted = filter ? filteredToken(tokens, language, exportType) : tokens;
    TokenSortDescriptor::sort(sorted, sortDescriptors);
    const bool unicodeSequencesDecoded
        = optionsOf(language ? static_cast<const ManagedObject *>(language) : tokens.value(0)).convertUnicodeCharacters;
    const bool writeEmptyValues = exportType == ExportType::Missing || exportType == ExportType::AllWithEmptyValues;

    QString content;
    content.reserve(sorted.size() * 96);
    for (const Token *token : std::as_const(sorted)) {
        // Each language's file carries its own comment of the key.
        const QString comment = StringsCommentText::keyComment(token->commentForLanguage(language), u"\n");
        auto appendStatement = [&](const LocalizedString *text) {
            if (!comment.isEmpty())
                content += comment + QLatin1Char('\n');
            content += plaintextToken(token, text, unicodeSequencesDecoded);
            content += QLatin1Char('\n');
        };
        const QList<LocalizedString *> texts = token->localizedStringsForLanguage(language);
        for (const LocalizedString *text : texts)
            appendStatement(text);
        if (texts.isEmpty() && writeEmptyValues)
            appendStatement(nullptr);
    }
    return content;
}

QList<Token *> XRStringsFileWriter::filteredToken(
    const QList<Token *> &tokens, const Language *language, ExportType exportType)
{
    if (exportType != ExportType::Missing && exportType != ExportType::Translated)
        return tokens;
    const bool wantTranslated = exportType == ExportType::Translated;
    QList<Token *> filtered;
    for (Token *token : tokens) {
        if (hasNonEmptyText(token, language) == wantTranslated)
            filtered.append(token);
    }
    return filtered;
}

QString XRStringsFileWriter::escapedText(const QString &text, bool unicodeSequencesDecoded)
{
    QString escaped;
    appendEscaped(escaped, text, unicodeSequencesDecoded);
    return escaped;
}

QString XRStringsFileWriter::plaintextToken(
    const Token *token, const LocalizedString *localizedString, bool unicodeSequencesDecoded)
{
    QString line;
    line.reserve(token->name().size() + (localizedString ? localizedString->localizedString().size() : 0) + 10);
    line += QLatin1Char('"');
    appendEscaped(line, token->name(), unicodeSequencesDecoded);
    line += QLatin1String("\" = \"");
    if (localizedString)
        appendEscaped(line, localizedString->localizedString(), unicodeSequencesDecoded);
    line += QLatin1String("\";\n");
    return line;
}

QList<TokenSortDescriptor> XRStringsFileWriter::sortDescriptors(const File *file)
{
    return Token::sortIndexWithType(optionsOf(file).tokenSortOrder);
}

Error XRStringsFileWriter::error(int code, File *file, Language *language, const QString &description)
{
    return Error(ErrorDomain, code,
        { { XRStringsFileReader::ErrorFileKey, QVariant::fromValue(file) },
            { XRStringsFileReader::ErrorLanguageKey, QVariant::fromValue(language) },
            { ErrorDescriptionKey, description } });
}
