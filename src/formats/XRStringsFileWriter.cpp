#include "formats/XRStringsFileWriter.h"

#include "formats/StringsTokenText.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/Exception.h"
#include "platform/SlashEscapes.h"
#include "platform/TextFile.h"
#include "platform/UserDefaults.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

const QString XRStringsFileWriter::ErrorDomain = QStringLiteral("XRStringsFileWriter");
const QString XRStringsFileWriter::ErrorFileKey = QStringLiteral("XRStringsFileReaderErrorFile");
const QString XRStringsFileWriter::ErrorLanguageKey = QStringLiteral("XRStringsFileReaderErrorLanguage");
const QString XRStringsFileWriter::ErrorDescriptionKey = QStringLiteral("XRStringsFileReaderErrorDescriptionKey");

namespace {

bool hasNonEmptyText(const Token *token, const Language *language)
{
    for (const LocalizedString *text : token->localizedStrings()) {
        if (text->language() == language && !text->localizedString().isEmpty())
            return true;
    }
    return false;
}

} // namespace

bool XRStringsFileWriter::writeFile(File *file, Language *language, Error *error)
{
    Q_ASSERT_X(
        file->languages().contains(language), "XRStringsFileWriter", "file must be available in defined language");
    try {
        const QString statements = fileContentWithTokens(file->tokens(), language, sortDescriptors(), ExportType::All);
        return writeContent(statements, file, language, error);
    } catch (const Exception &exception) {
        return Error::set(error, XRStringsFileWriter::error(WriteError, file, language, exception.reason()));
    }
}

bool XRStringsFileWriter::writeContent(const QString &statements, File *file, Language *language, Error *error)
{
    // A language without any statement keeps its file as it is.
    if (statements.isEmpty())
        return true;

    const QString path = file->absolutePathForLanguage(language);
    Error readError;
    const std::optional<TextFile> current = TextFile::read(path, &readError);
    if (!current && QFileInfo::exists(path))
        qWarning().noquote()
            << QStringLiteral("error trying to read encoding: %1").arg(readError.localizedDescription());
    // A new file is written in UTF-8; only a file that had another encoding changes it.
    TextEncoding encoding = current ? current->encoding() : TextEncoding(TextEncoding::Scheme::Utf8);
    const bool encodingChanged = current && encoding.scheme() != TextEncoding::Scheme::Utf8 && !encoding.isUtf16();
    if (encodingChanged)
        encoding = TextEncoding(TextEncoding::Scheme::Utf8);

    const QString header = StringsTokenText::cleanString(file->fileHeader());
    const QString text = header.isEmpty()
        ? statements
        : StringsTokenText::blockCommentedString(header) + QStringLiteral("\n\n") + statements;
    if (!encodingChanged && current && current->text() == text)
        return true;

    Error writeError;
    // A language new to the project has no folder yet.
    QDir().mkpath(QFileInfo(path).path());
    if (!TextFile::write(path, text, encoding, &writeError)) {
        Error failure = XRStringsFileWriter::error(WriteError, file, language, writeError.localizedDescription());
        failure.setUserInfoValue(Error::UnderlyingErrorKey, QVariant::fromValue(writeError));
        return Error::set(error, failure);
    }
    if (encodingChanged) {
        return Error::set(error,
            XRStringsFileWriter::error(EncodingChangedError, file, language,
                QStringLiteral("Changed encoding of %1 from %2 to UTF-8").arg(path, current->encoding().name())));
    }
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
    const bool unicodeSequencesDecoded = StringsTokenText::convertUnicodeCharacters();
    const bool writeEmptyValues = exportType == ExportType::Missing || exportType == ExportType::AllWithEmptyValues;

    QString content;
    for (const Token *token : std::as_const(sorted)) {
        const QString comment = StringsTokenText::cleanString(token->comments());
        const QString commentLine
            = comment.isEmpty() ? QString() : StringsTokenText::blockCommentedString(comment) + QLatin1Char('\n');
        bool written = false;
        for (const LocalizedString *text : token->localizedStrings()) {
            if (text->language() != language)
                continue;
            content += commentLine + plaintextToken(token, text, unicodeSequencesDecoded) + QLatin1Char('\n');
            written = true;
        }
        if (!written && writeEmptyValues)
            content += commentLine + plaintextToken(token, nullptr, unicodeSequencesDecoded) + QLatin1Char('\n');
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

QString XRStringsFileWriter::plaintextToken(
    const Token *token, const LocalizedString *localizedString, bool unicodeSequencesDecoded)
{
    const QString value = localizedString ? localizedString->localizedString() : QString();
    return QLatin1Char('"')
        + SlashEscapes::stringByAddingSlashEscapesForStringsFile(token->name(), unicodeSequencesDecoded)
        + QStringLiteral("\" = \"")
        + SlashEscapes::stringByAddingSlashEscapesForStringsFile(value, unicodeSequencesDecoded)
        + QStringLiteral("\";\n");
}

QList<TokenSortDescriptor> XRStringsFileWriter::sortDescriptors()
{
    return Token::sortIndexWithType(
        UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("tokenSortOrder")));
}

Error XRStringsFileWriter::error(int code, File *file, Language *language, const QString &description)
{
    return Error(ErrorDomain, code,
        { { ErrorFileKey, QVariant::fromValue(file) }, { ErrorLanguageKey, QVariant::fromValue(language) },
            { ErrorDescriptionKey, description } });
}
