#pragma once

#include "model/TokenSortDescriptor.h"
#include "platform/Error.h"

#include <QList>
#include <QString>

class File;
class Language;
class LocalizedString;
class Token;

// Writes one project file in one language back to its .strings file in place: keeps a
// UTF-8 or UTF-16 file's encoding and byte order mark and writes only when the text
// changed. Its text builder also serves the translation and interface-file writers.
class XRStringsFileWriter
{
public:
    // Which tokens a text holds; any other value counts as All.
    enum class ExportType {
        Missing = 1, // without a non-empty text in the language, written with an empty value
        Translated = 2, // with a non-empty text in the language
        AllWithEmptyValues = 3, // all, a token without text written with an empty value
        All = 4, // all, a token without text not written
    };

    static const QString ErrorDomain;
    // The file and language of a failure go under the reader's keys, which the log reads.
    static const QString ErrorDescriptionKey;
    enum ErrorCode { EncodingChangedError = 1, WriteError = 2 };

    XRStringsFileWriter() = default;
    virtual ~XRStringsFileWriter() = default;

    // False with code 1 when a legacy-encoded file was rewritten in UTF-8 (the text is
    // written all the same), with code 2 when building or writing the text failed.
    virtual bool writeFile(File *file, Language *language, Error *error = nullptr);

    // The statements of the tokens that pass the type's filter.
    virtual QString fileContentWithTokens(const QList<Token *> &tokens, Language *language,
        const QList<TokenSortDescriptor> &sortDescriptors, ExportType exportType);
    QString fileContentWithTokens(const QList<Token *> &tokens, Language *language,
        const QList<TokenSortDescriptor> &sortDescriptors, ExportType exportType, bool filter);

    static QList<Token *> filteredToken(const QList<Token *> &tokens, const Language *language, ExportType exportType);
    // One statement line; a missing text is written as the empty value.
    static QString plaintextToken(
        const Token *token, const LocalizedString *localizedString, bool unicodeSequencesDecoded);

    // The order of the user default "tokenSortOrder".
    static QList<TokenSortDescriptor> sortDescriptors();

private:
    bool writeContent(const QString &statements, File *file, Language *language, Error *error);
    static Error error(int code, File *file, Language *language, const QString &description);
};
