#pragma once

#include "formats/XliffContent.h"
#include "platform/Error.h"

#include <QString>

#include <optional>

class File;
class Language;
class ManagedObjectContext;
class Token;

// Reads an XLIFF 1.2 document into an object context: its files, languages, keys, texts
// and notes, matching keys that the context already has by file path and name.
class XliffFileReader
{
public:
    static const QString ErrorDomain;
    static constexpr int ErrorCode = 301;
    // Notices of an import, in ErrorDomain.
    enum NoticeCode { OlderSourceText = 1, KeyAdded = 2, EmptyTargetsSkipped = 3 };

    // Opening an XLIFF file as a document reads everything into the languages the file
    // declares. Importing into a project writes targets only: the project's source texts,
    // keys and comments are the developer's, and a translator's file may be older.
    enum class Mode { Document, Import };

    // Where the `original` of a `file` element puts the file in the project.
    struct ProjectPaths
    {
        QString directory;
        // The File's path: below the language folder when `original` names one (as
        // Xcode writes it, "App/en.lproj/Main.strings"), else `original` itself.
        QString file;
        // The language of the folder `original` names; null when it names none. An
        // import reads the units' sources as its texts: the base texts of interface
        // files, the development language's of other files.
        QString language;
    };
    static ProjectPaths projectPathsOfOriginal(const QString &original);
    // The File that a `file` element with that `original` reads into, if it exists.
    static File *findFileForOriginal(const QString &original, ManagedObjectContext *context);
    // The name of the language of a `file` element's sources; null when it names none
    // (the element before it then tells). The reader and the save of a document read it
    // alike.
    static QString sourceLanguageName(const XliffContent::FileElement &fileElement, Mode mode);
    // The Language of a `source-language` or `target-language` value, if it exists.
    static Language *findLanguageWithTag(const QString &tag, ManagedObjectContext *context);

    ManagedObjectContext *mainContext() const { return m_mainContext; }
    void setMainContext(ManagedObjectContext *context) { m_mainContext = context; }
    void setMode(Mode mode) { m_mode = mode; }
    // What an import noticed: sources that differ from the project's (warnings), keys it
    // added and empty targets it left out (infos).
    const QList<Error> &notices() const { return m_notices; }

    // Reads the document and saves the main context. A document that is not well-formed
    // changes nothing; a failed save keeps what was read.
    bool readFileWithPath(const QString &path, Error *error = nullptr);
    // The bytes the last read read.
    const QByteArray &readBytes() const { return m_bytes; }

    // The error for a document whose bytes cannot be decoded and written back.
    static Error undecodableError(const QString &path, const QString &reason);

    // The content of an XLIFF text; an error when it is not well-formed, even after
    // bare ampersands were escaped.
    static std::optional<XliffContent> parsedContent(const QByteArray &data, const QString &path, Error *error);

private:
    // Refuses a document whose files or languages would lie outside the project folder.
    static bool checkPlacement(const XliffContent &content, const QString &path, Error *error);
    void readContent(const XliffContent &content);
    // Reads the attributes of a `file` element.
    void selectFileAndLanguages(const XliffContent::FileElement &fileElement);
    // Into the key the unit stands for, or into a new one.
    void readUnit(const XliffContent::Unit &unit, Token *token);
    void importUnit(const XliffContent::Unit &unit, Token *token);
    // The unit's target, unless it is empty (not translated).
    std::optional<QString> importedTarget(const XliffContent::Unit &unit);
    void noteUnit(Error::Severity severity, NoticeCode code, const QString &message, Token *token);
    void setText(Token *token, Language *language, const QString &text);
    Language *findOrAddLanguageWithName(const QString &name, bool isLocalized);
    static Error reportErrorWithMessage(const QString &message);

    ManagedObjectContext *m_mainContext = nullptr;
    Mode m_mode = Mode::Document;
    QList<Error> m_notices;
    qsizetype m_skippedEmptyTargets = 0;
    QString m_path;
    QByteArray m_bytes;
    qint32 m_unitCounter = 0;
    File *m_file = nullptr;
    Language *m_sourceLanguage = nullptr;
    Language *m_targetLanguage = nullptr;
};
