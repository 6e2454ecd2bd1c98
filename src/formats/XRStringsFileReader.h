#pragma once

#include "formats/StringsStatementParser.h"
#include "platform/Error.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Context;
class Exception;
class File;
class Language;
class ManagedObjectContext;
class ProjectDocumentInterface;
class Token;

// Reads one .strings file in one language into the document's store through an import
// context, so that a file that fails to parse leaves nothing behind; the base of the
// translation-file and interface-file readers, which override the hooks.
class XRStringsFileReader
{
public:
    // Exception names; the error of a failed parse takes the tokenizer error's name.
    static const QString ExceptionName;
    static const QString TokenizerErrorName;
    // User-info keys of parse errors and of errors that name a file and language.
    static const QString ErrorCodeKey;
    static const QString ErrorPositionInFileKey;
    static const QString ErrorLineKey;
    static const QString ErrorPositionInLineKey;
    static const QString ErrorFileKey;
    static const QString ErrorLanguageKey;
    // The last key read before a parse error, when there was one.
    static const QString ErrorKeyKey;
    static const QString ErrorDomain;
    // Read failures and an incomplete last character (a warning: the rest is read) name
    // the file's path under Error::FilePathKey and the reason under
    // Error::LocalizedFailureReasonKey.
    enum ErrorCode { ParseErrorCode = 201, ReadErrorCode = 203, IncompleteCharacterCode = 206 };

    XRStringsFileReader();
    virtual ~XRStringsFileReader();
    XRStringsFileReader(const XRStringsFileReader &) = delete;
    XRStringsFileReader &operator=(const XRStringsFileReader &) = delete;

    ManagedObjectContext *mainContext() const { return m_mainContext; }
    void setMainContext(ManagedObjectContext *context) { m_mainContext = context; }
    ProjectDocumentInterface *document() const { return m_document; }
    void setDocument(ProjectDocumentInterface *document) { m_document = document; }

    // Reads the file in one language; on failure the store is as it was before. A read
    // that succeeds with a warning (IncompleteCharacterCode) puts it in *error.
    bool readFile(File *file, Language *language, Error *error = nullptr);
    // The content hash (StringsFileEdits::contentHash) of the text the last readFile()
    // got, also when it did not parse; none when there was no text.
    std::optional<size_t> lastContentHash() const { return m_lastContentHash; }
    // Reads every language of the file, the primary translation language first; a
    // failing language is passed over.
    bool readFile(File *file, Error *error);

    // The text of the file in the language (the detected encoding is not kept: the
    // writer detects it again on disk). A text cut short in its last character comes
    // with the warning in *error.
    virtual std::optional<QString> contentOfFile(File *file, Language *language, Error *error);

    // ReadErrorCode for the file in the language, from the error of the file system.
    static Error readError(File *file, Language *language, const Error &underlying);
    // ReadErrorCode for a file whose text did not fit in the memory left: that file is
    // not read, the others are.
    static Error outOfMemoryError(File *file, Language *language);

    // The header of a .strings text (see StringsStatementParser), markers removed; empty
    // when there is none or the text does not read.
    static QString fileHeaderInContent(const QString &content);

    void parseContent(const QString &content, File *file, Language *language);
    // Throws Exception named TokenizerErrorName with code, line and position.
    void parseContent(const QString &content);
    // The same with the text read from the source a piece at a time, never held whole.
    void parseContent(SimpleStringsFileTokenizer::TextSource source);

protected:
    // Hooks of the parse.
    virtual void handleComment(const QString &comment);
    virtual void handleTokenWithName(const QString &name, const QString &tokenValue, int index);
    void handleTokenWithName(const QString &name, const QString &tokenValue, int index, bool replaceLocalizedString);
    // Gives the key the comment read above it in the current language.
    virtual void recordComment(Token *token);
    // The text as the store keeps it: a copy in its text arena.
    QString storedText(const QString &text) const;

    // The current file's tokens with the name, by index (ties in the file's order), then
    // those this reader added since the file became current, in the order it added them.
    QList<Token *> cachedTokensWithName(const QString &name) const;
    // The first of those without a text in the current language, or nullptr.
    Token *nextUnfilledCandidateWithName(const QString &name);
    Token *firstCandidateWithName(const QString &name);
    Token *addCachedTokenWithName(const QString &name, File *file);
    // The first of the current file's groups with the name.
    Context *cachedContextWithName(const QString &name) const;
    Context *addCachedContextWithName(const QString &name, File *file);

    File *currentFile() const { return m_currentFile; }
    // Also forgets the tokens and contexts added for the previous file.
    void setCurrentFile(File *file);
    Language *currentLanguage() const { return m_currentLanguage; }
    // A new language starts every search for an unfilled token from the first one.
    void setCurrentLanguage(Language *language);
    // The group of the last comment, looked up or added on first use: a comment above
    // keys that have their group already (from an earlier language) costs no object.
    Context *currentContext();
    void setCurrentContext(Context *context);
    // The comment text gathered since the last statement.
    QString &comment() { return m_comment; }

    ManagedObjectContext *importContext() const { return m_importContext.get(); }
    // A fresh import context on the main context's coordinator whose saves merge into
    // the main context.
    void createImportContext();
    // Saves the import context when it has changes.
    bool saveImportContext(Error *error);
    // Drops the import context; unsaved changes roll back.
    void dropImportContext();
    void resetState();

    // The error of an exception raised by the parse or the hooks.
    static Error errorFromException(const Exception &exception);

private:
    static Error incompleteCharacterWarning(File *file, Language *language, const QString &text);
    // The parser's header becomes the current file's, unless it has one.
    void takeFileHeader(const StringsStatementParser &parser);
    StringsStatementParser::FileHeader fileHeaderMode() const;
    void parseStatements(StringsStatementParser &parser);
    void rethrowAsParseError(const Exception &exception, qsizetype noted, const StringsStatementParser &parser,
        const QString &lastKey) const;

    ManagedObjectContext *m_mainContext = nullptr;
    ProjectDocumentInterface *m_document = nullptr;
    std::unique_ptr<ManagedObjectContext> m_importContext;
    // The tokens one name may land on, and where the search for an unfilled one goes on.
    struct Candidates
    {
        QList<Token *> tokens;
        qsizetype next = 0;
    };
    QList<Token *> fileTokensWithName(const QString &name) const;
    Candidates &candidatesWithName(const QString &name);
    // The file's only token with the name, or nullptr.
    Token *soleTokenWithName(const QString &name);

    // Only names met twice or added by this reader: a name the file holds once needs no
    // copy, which keeps reading a further language of the file cheap.
    QHash<QString, Candidates> m_candidates;
    File *m_currentFile = nullptr;
    // Where in the current file's tokens the next key is expected.
    qsizetype m_expectedPosition = 0;
    Language *m_currentLanguage = nullptr;
    Context *m_currentContext = nullptr;
    // The name of the last comment's group, which currentContext() looks up when a key
    // needs it.
    QString m_pendingContextName;
    bool m_hasPendingContext = false;
    QString m_comment;
    bool m_skipFileHeader = false;
    std::optional<size_t> m_lastContentHash;
};
