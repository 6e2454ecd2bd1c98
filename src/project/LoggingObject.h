#pragma once

#include "platform/Error.h"

#include <QCoreApplication>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class File;
class Language;
class ManagedObject;
class ManagedObjectContext;
class Token;

// One entry of a document's log, made from an error or a validation finding.
class LoggingObject
{
    Q_DECLARE_TR_FUNCTIONS(LoggingObject)

public:
    enum class LoggingType : qint32 { None = 0, Message = 1, Success = 2, Warning = 3, Error = 4, Info = 5 };

    // The entry of the error's domain and code where it has its own words, else the
    // error's description, severity and subject.
    static LoggingObject loggingObjectWithError(const ::Error &error);
    static LoggingObject loggingObjectWithSubject(const ::Error &error);
    static LoggingObject loggingObjectWithFileIOError(const ::Error &error);
    static LoggingObject loggingObjectWithXIBFileWritingError(const ::Error &error);
    static LoggingObject loggingObjectWithTokenizerError(const ::Error &error);
    static LoggingObject loggingObjectWithTranslationImportError(const ::Error &error);
    // A file that could not be read (203), with its path and the reason.
    static LoggingObject loggingObjectWithReadError(const ::Error &error);
    // A file read without its incomplete last character (206), a warning.
    static LoggingObject loggingObjectWithIncompleteCharacterWarning(const ::Error &error);
    // A Save that left out a file it could not read (207).
    static LoggingObject loggingObjectWithUnreadFileError(const ::Error &error);
    // Missing translations (as the settings ask), then multiple translations.
    static QList<LoggingObject> loggingObjectsWithValidationError(const ::Error &error, ManagedObjectContext *context);
    static LoggingObject loggingObjectWithNewTokenInfo(Token *token);
    // A save met the file changed by another program and applied the user's edits to it
    // as it was.
    static LoggingObject loggingObjectWithEditsAppliedToChangedFile(
        const QString &path, File *file = nullptr, Language *language = nullptr);
    // What every log adds for an error it is handed: the validator's findings, else the
    // entry of the error's code.
    static QList<LoggingObject> loggingObjectsForLoggedError(const ::Error &error, ManagedObjectContext *context);

    File *file() const { return m_file; }
    void setFile(File *file) { m_file = file; }
    Language *language() const { return m_language; }
    void setLanguage(Language *language) { m_language = language; }
    Token *token() const { return m_token; }
    void setToken(Token *token) { m_token = token; }
    const QSet<Token *> &tokens() const { return m_tokens; }
    const QString &message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    LoggingType loggingType() const { return m_loggingType; }
    void setLoggingType(LoggingType type) { m_loggingType = type; }
    // What the counters count; information (new keys, success, messages) is neither.
    bool countsAsError() const { return m_loggingType == LoggingType::Error; }
    bool countsAsWarning() const { return m_loggingType == LoggingType::Warning || m_loggingType == LoggingType::None; }
    quint64 loggingFilePosition() const { return m_loggingFilePosition; }
    quint64 loggingLinePosition() const { return m_loggingLinePosition; }
    quint64 loggingLine() const { return m_loggingLine; }
    const QString &filePath() const { return m_filePath; }

    // Drops what the entry refers to among objects that left the graph, so that a log
    // kept open never hands out a deleted file or token. Whether anything was dropped.
    bool forgetObjects(const QSet<const ManagedObject *> &objects);

    QString loggingTypeString() const;
    // The name of the entry's image, empty for none.
    QString typeImage() const;
    QString description() const;

private:
    void takeFileAndLanguage(const ::Error &error);
    void takePositions(const ::Error &error);

    File *m_file = nullptr;
    Language *m_language = nullptr;
    Token *m_token = nullptr;
    QSet<Token *> m_tokens;
    QString m_message;
    qint64 m_index = 0;
    LoggingType m_loggingType = LoggingType::None;
    quint64 m_loggingFilePosition = 0;
    quint64 m_loggingLinePosition = 0;
    quint64 m_loggingLine = 0;
    QString m_filePath;
};
