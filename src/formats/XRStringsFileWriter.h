#pragma once

#include "formats/StringsFileEdits.h"
#include "formats/StringsLayoutCache.h"
#include "model/TokenSortDescriptor.h"
#include "platform/Error.h"
#include "platform/TextFile.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Exception;
class File;
class Language;
class LocalizedString;
class Token;

// Writes one project file in one language back to its .strings file in place: patches
// the file on disk so that only the entries that changed change, keeps a UTF-8 or UTF-16
// file's encoding and byte order mark, and writes only when the text changed. A file
// that does not exist yet is generated whole. Its text builder also serves the
// translation and interface-file writers.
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
    // With code 1: the name of the encoding the file was read in.
    static const QString PreviousEncodingKey;
    enum ErrorCode { EncodingChangedError = 1, WriteError = 2, CancelledError = 3 };

    XRStringsFileWriter() = default;
    virtual ~XRStringsFileWriter() = default;

    // False with code 1 when a legacy-encoded file was rewritten in UTF-8 (the text is
    // written all the same), with code 2 when building or writing the text failed, or
    // when the file on disk cannot be read or no longer parses (it is then left alone).
    virtual bool writeFile(File *file, Language *language, Error *error = nullptr);
    // A .strings file on disk is patched with these edits (not owned), not with the
    // store's picture of it; without them a file that exists is left alone.
    void setEdits(StringsFileEdits *edits) { m_edits = edits; }
    // Layouts made ahead (not owned): a file whose bytes the cache knows is not parsed
    // again, and what is written is handed to it for the next save.
    void setLayoutCache(StringsLayoutCache *cache) { m_layoutCache = cache; }
    // After writeFile: the file on disk was no longer what was last read or written.
    bool changedOnDisk() const { return m_changedOnDisk; }
    // After a successful writeFile: the text now on disk and its content hash.
    const QString &textWritten() const { return m_textWritten; }
    size_t writtenHash() const { return m_writtenHash; }
    // After writeFile: the text the file held before; empty when there was none.
    const QString &textFound() const { return m_textFound; }

    // The statements of the tokens that pass the type's filter.
    virtual QString fileContentWithTokens(const QList<Token *> &tokens, Language *language,
        const QList<TokenSortDescriptor> &sortDescriptors, ExportType exportType);
    QString fileContentWithTokens(const QList<Token *> &tokens, Language *language,
        const QList<TokenSortDescriptor> &sortDescriptors, ExportType exportType, bool filter);

    static QList<Token *> filteredToken(const QList<Token *> &tokens, const Language *language, ExportType exportType);
    // One statement line; a missing text is written as the empty value.
    static QString plaintextToken(
        const Token *token, const LocalizedString *localizedString, bool unicodeSequencesDecoded);

    // The token order of the options of the file's document.
    static QList<TokenSortDescriptor> sortDescriptors(const File *file);

    // A text escaped for the inside of a quoted .strings string.
    static QString escapedText(const QString &text, bool unicodeSequencesDecoded);

    struct EditedText
    {
        QString text;
        // The text on disk differs from the one last read or written.
        bool changedOnDisk = false;
    };
    // The layout's text with the edits applied over what another program changed since
    // the text was last read or written, part by part, asking about each edit where both
    // changed the same part. unicodeSequencesDecoded: the document's
    // convertUnicodeCharacters option. Throws Exception when the user cancels (CancelledError).
    static EditedText editedText(
        const StringsFileLayout &layout, const StringsFileEdits &fileEdits, bool unicodeSequencesDecoded);
    // The error of an Exception that editedText() or a write threw.
    static int errorCodeOf(const Exception &exception);
    // What a save throws when the user cancels it (CancelledError).
    static Exception cancelledException();

protected:
    // The text the file should hold, or nothing to leave it as it is; current is the
    // text on disk (nullptr when there is no file). Throws Exception on failure.
    virtual std::optional<QString> textToWrite(File *file, Language *language, const QString *current);
    // The whole text from the store: the statements behind the file's header; nothing
    // when the language has no statement.
    std::optional<QString> generatedText(File *file, Language *language, const QString *current);
    static Error error(int code, File *file, Language *language, const QString &description);

private:
    bool writeText(
        const QString &text, File *file, Language *language, const std::optional<TextFile> &current, Error *error);
    bool writeBytes(
        const QString &path, const WriteScope &scope, QByteArray bytes, TextFile written, Error &error) const;
    StringsFileEdits *m_edits = nullptr;
    StringsLayoutCache *m_layoutCache = nullptr;
    std::shared_ptr<const StringsLayoutCache::Parsed> m_parsed;
    bool m_changedOnDisk = false;
    size_t m_writtenHash = 0;
    QString m_textWritten;
    QString m_textFound;
};
