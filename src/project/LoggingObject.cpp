/*
 * Turns errors and validator findings into log entries. loggingObjectsForLoggedError sends the
 * validator's errors to loggingObjectsWithValidationError, which yields any number of entries, and
 * every other error to loggingObjectWithError. That method looks the error's domain and code up in
 * a table of makers and otherwise falls back to the error's own description, severity and subject.
 * The makers share takeFileAndLanguage and takePositions, which read the subject first and the
 * error's user info second, and helpers that put a folder prefix before a file's path.
 * forgetObjects lets a kept log drop pointers to objects that leave the graph.
 */
#include "project/LoggingObject.h"

#include "formats/XRStringsFileReader.h"
#include "formats/XRStringsFileWriter.h"
#include "formats/XRTranslationStringsFileReader.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/Token.h"
#include "platform/UserDefaults.h"
#include "project/XRLocalizationController.h"
#include "project/XRLocalizationValidator.h"

#include <QHash>

namespace {
template<class T> T *pointerValue(const QVariant &value)
{
    // Yields nullptr when the variant holds no T pointer, so a missing or mistyped user-info value
    // reads as no object.
    return value.value<T *>();
}

// "Resources/" for a file in the folder Resources, nothing at the project's top.
QString folderPrefix(const File *file)
{
    // Empty for a null file, a file without a localized directory, or a directory with an empty
    // relative path, so the message then starts straight with the file's path.
    if (!file || !file->localizedDirectory() || file->localizedDirectory()->relativePath().isEmpty())
        return {};
    return file->localizedDirectory()->relativePath() + QLatin1Char('/');
}

QString pathOf(const File *file)
{
    return file ? file->path() : QString();
}

QString failureReason(const Error &error)
{
    // The failure reason when the error carries a non-empty one, else its general description.
    const QString reason = error.userInfoValue(Error::LocalizedFailureReasonKey).toString();
    return reason.isEmpty() ? error.localizedDescription() : reason;
}

QList<Token *> tokenList(const QVariant &value)
{
    QList<Token *> tokens;
    // Each element becomes one pointer, in order. An element holding no token becomes nullptr, and
    // a value that is no list yields an empty list.
    for (const QVariant &token : value.toList())
        tokens.append(pointerValue<Token>(token));
    return tokens;
}
} // namespace

LoggingObject LoggingObject::loggingObjectWithError(const ::Error &error)
{
    using Maker = LoggingObject (*)(const ::Error &);
    using Kind = std::pair<QString, int>;
    // The errors whose entries say more than their description; a code means something
    // only within its domain.
    static const QHash<Kind, Maker> makers {
        { { XRStringsFileWriter::ErrorDomain, XRStringsFileWriter::EncodingChangedError },
            &loggingObjectWithFileIOError },
        { { XRStringsFileWriter::ErrorDomain, XRStringsFileWriter::WriteError },
            &loggingObjectWithXIBFileWritingError },
        { { XRStringsFileReader::TokenizerErrorName, XRStringsFileReader::ParseErrorCode },
            &loggingObjectWithTokenizerError },
        { { XRStringsFileReader::TokenizerErrorName, XRStringsFileReader::ParseErrorCode + 1 },
            &loggingObjectWithTokenizerError },
        { { XRStringsFileReader::ErrorDomain, XRStringsFileReader::ReadErrorCode }, &loggingObjectWithReadError },
        { { XRStringsFileReader::ErrorDomain, XRStringsFileReader::IncompleteCharacterCode },
            &loggingObjectWithIncompleteCharacterWarning },
        { { XRLocalizationController::ErrorDomain, XRLocalizationController::UnreadFileNotWrittenError },
            &loggingObjectWithUnreadFileError },
        { { XRStringsFileReader::TokenizerErrorName, XRTranslationStringsFileReader::ImportErrorCode },
            &loggingObjectWithTranslationImportError },
        { { XRStringsFileReader::ExceptionName, XRTranslationStringsFileReader::ImportErrorCode },
            &loggingObjectWithTranslationImportError },
    };
    // The table is built once, on first use. A domain and code absent from it, including other
    // codes of a listed domain, falls through to the plain entry. The tokenizer domain maps two
    // consecutive codes, ParseErrorCode and the one after it, to the same maker.
    if (const Maker maker = makers.value({ error.domain(), error.code() }))
        return maker(error);
    return loggingObjectWithSubject(error);
}

LoggingObject LoggingObject::loggingObjectWithSubject(const ::Error &error)
{
    LoggingObject entry;
    entry.m_message = error.localizedDescription();
    // File, language and token come from the subject as given. The path comes from user info and
    // stays empty when it is absent there.
    entry.m_file = error.subject().file;
    entry.m_language = error.subject().language;
    entry.m_token = error.subject().token;
    entry.m_filePath = error.userInfoValue(::Error::FilePathKey).toString();
    // Each of the three severities maps to the type of the same name. The type starts as None.
    switch (error.severity()) {
    case ::Error::Severity::Error:
        entry.m_loggingType = LoggingType::Error;
        break;
    case ::Error::Severity::Warning:
        entry.m_loggingType = LoggingType::Warning;
        break;
    case ::Error::Severity::Info:
        entry.m_loggingType = LoggingType::Info;
        break;
    }
    return entry;
}

LoggingObject LoggingObject::loggingObjectWithFileIOError(const ::Error &error)
{
    LoggingObject entry;
    entry.takeFileAndLanguage(error);
    // A document that is no File of the project (an XLIFF document) says in its own
    // words which character made it so.
    if (!entry.m_file)
        return loggingObjectWithSubject(::Error(error).setSeverity(::Error::Severity::Warning));
    // Example: a file in the folder Resources with the path Main.strings and a recorded previous
    // encoding E reads "Changed encoding of file Resources/Main.strings from E to UTF8". Without a
    // recorded encoding, the "from" part is left out.
    const QString previous = error.userInfoValue(XRStringsFileWriter::PreviousEncodingKey).toString();
    entry.m_message = previous.isEmpty()
        ? tr("Changed encoding of file %1%2 to UTF8").arg(folderPrefix(entry.m_file), pathOf(entry.m_file))
        : tr("Changed encoding of file %1%2 from %3 to UTF8")
              .arg(folderPrefix(entry.m_file), pathOf(entry.m_file), previous);
    // A warning whatever the error's severity, since the file was still written.
    entry.m_loggingType = LoggingType::Warning;
    return entry;
}

LoggingObject LoggingObject::loggingObjectWithXIBFileWritingError(const ::Error &error)
{
    LoggingObject entry;
    entry.takeFileAndLanguage(error);
    // The reason is the writer's own description from user info and stays empty when the error
    // carries none. The entry is always an error.
    entry.m_message = tr("Error writing %1%2, reason: %3")
                          .arg(folderPrefix(entry.m_file), pathOf(entry.m_file),
                              error.userInfoValue(XRStringsFileWriter::ErrorDescriptionKey).toString());
    entry.m_loggingType = LoggingType::Error;
    return entry;
}

LoggingObject LoggingObject::loggingObjectWithTokenizerError(const ::Error &error)
{
    LoggingObject entry;
    entry.takeFileAndLanguage(error);
    entry.takePositions(error);
    const QString line = QString::number(entry.m_loggingLine);
    const QString position = QString::number(entry.m_loggingLinePosition);
    // The folder prefix, as in every other message: a bare "/" would read as the root.
    if (entry.m_language && !entry.m_language->notLocalized()) {
        entry.m_message
            = tr("Error parsing %1%2.lproj/%3: line %4 at position %5")
                  .arg(folderPrefix(entry.m_file), entry.m_language->name(), pathOf(entry.m_file), line, position);
    } else {
        entry.m_message = tr("Error parsing %1%2: line %3 at position %4")
                              .arg(folderPrefix(entry.m_file), pathOf(entry.m_file), line, position);
    }
    // What went wrong, and after which key, so that the fault can be found without the
    // position alone.
    const QString reason = error.userInfoValue(::Error::LocalizedDescriptionKey).toString();
    const QString key = error.userInfoValue(XRStringsFileReader::ErrorKeyKey).toString();
    // A key is shown only beside a reason, so a key alone adds nothing. With reason R and key
    // title, the message ends ": R after the key "title"".
    if (!reason.isEmpty() && !key.isEmpty())
        entry.m_message = tr("%1: %2 after the key \"%3\"").arg(entry.m_message, reason, key);
    else if (!reason.isEmpty())
        entry.m_message = tr("%1: %2").arg(entry.m_message, reason);
    entry.m_loggingType = LoggingType::Error;
    return entry;
}

LoggingObject LoggingObject::loggingObjectWithReadError(const ::Error &error)
{
    LoggingObject entry;
    entry.takeFileAndLanguage(error);
    // The path comes from user info rather than the File, so the message names the file even when
    // no File is known.
    entry.m_filePath = error.userInfoValue(::Error::FilePathKey).toString();
    entry.m_message = tr("Error reading %1: %2").arg(entry.m_filePath, failureReason(error));
    entry.m_loggingType = LoggingType::Error;
    return entry;
}

LoggingObject LoggingObject::loggingObjectWithIncompleteCharacterWarning(const ::Error &error)
{
    LoggingObject entry;
    entry.takeFileAndLanguage(error);
    entry.takePositions(error);
    // The path is relative to the language when a File is known and empty otherwise. Line and
    // position come from takePositions and read 0 when absent.
    entry.m_message = tr("Incomplete last character in %1: line %2 at position %3; it was left out")
                          .arg(entry.m_file ? entry.m_file->relativePathForLanguage(entry.m_language) : QString(),
                              QString::number(entry.m_loggingLine), QString::number(entry.m_loggingLinePosition));
    entry.m_loggingType = LoggingType::Warning;
    return entry;
}

LoggingObject LoggingObject::loggingObjectWithUnreadFileError(const ::Error &error)
{
    LoggingObject entry;
    entry.takeFileAndLanguage(error);
    entry.m_filePath = error.userInfoValue(::Error::FilePathKey).toString();
    // Names the file by its path relative to the language, while the entry also keeps the
    // user-info path.
    entry.m_message = tr("%1 was not saved: it could not be read, and saving would replace it. Reload it once it "
                         "can be read.")
                          .arg(entry.m_file ? entry.m_file->relativePathForLanguage(entry.m_language) : QString());
    entry.m_loggingType = LoggingType::Error;
    return entry;
}

LoggingObject LoggingObject::loggingObjectWithTranslationImportError(const ::Error &error)
{
    LoggingObject entry;
    // No File or Language is taken here. The entry knows the imported file only by the path stored
    // under ErrorTranslationFileKey.
    entry.takePositions(error);
    entry.m_filePath = error.userInfoValue(XRTranslationStringsFileReader::ErrorTranslationFileKey).toString();
    entry.m_message
        = tr("Error importing %1. Please make sure file has been exported from Verbosa").arg(entry.m_filePath);
    // A syntax error says where and why, as a project file's does.
    const QString reason = error.userInfoValue(::Error::LocalizedDescriptionKey).toString();
    if (entry.m_loggingLine > 0) {
        entry.m_message = tr("Error importing %1: line %2 at position %3")
                              .arg(entry.m_filePath, QString::number(entry.m_loggingLine),
                                  QString::number(entry.m_loggingLinePosition));
        if (!reason.isEmpty())
            entry.m_message = tr("%1: %2").arg(entry.m_message, reason);
    }
    entry.m_loggingType = LoggingType::Error;
    return entry;
}

QList<LoggingObject> LoggingObject::loggingObjectsWithValidationError(
    const ::Error &error, ManagedObjectContext *context)
{
    QList<LoggingObject> entries;
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // Missing translations are reported only when warnMissingTranslations is set. Multiple
    // translations below are reported whatever the settings.
    if (defaults.boolForKey(QStringLiteral("warnMissingTranslations"))) {
        const bool warnInPrimaryLanguage
            = defaults.boolForKey(QStringLiteral("warnMissingTranslationsInPrimaryLanguage"));
        // The primary language is looked up only when its findings are to be skipped. With
        // warnInPrimaryLanguage set it stays nullptr, and the test below never skips a finding.
        Language *primaryLanguage
            = warnInPrimaryLanguage ? nullptr : Language::primaryTranslationLanguageInContext(context);
        for (const QVariant &findingValue :
            error.userInfoValue(XRLocalizationValidator::MissingTranslationsKey).toList()) {
            // Each finding is a map holding a language and a token. The entry's file is the
            // token's, so a finding without a token has no file and shows an empty name.
            const QVariantMap finding = findingValue.toMap();
            auto *language = pointerValue<Language>(finding.value(XRLocalizationValidator::LanguageKey));
            if (!warnInPrimaryLanguage && language == primaryLanguage)
                continue;
            LoggingObject entry;
            entry.m_token = pointerValue<Token>(finding.value(XRLocalizationValidator::TokenKey));
            entry.m_file = entry.m_token ? entry.m_token->file() : nullptr;
            entry.m_language = language;
            entry.m_message = tr("Missing '%1' translation for token: '%2' in %3")
                                  .arg(language ? language->longName() : QString(),
                                      entry.m_token ? entry.m_token->name() : QString(), pathOf(entry.m_file));
            entry.m_loggingType = LoggingType::Warning;
            entries.append(entry);
        }
    }
    for (const QVariant &findingValue :
        error.userInfoValue(XRLocalizationValidator::MultipleTranslationsKey).toList()) {
        // Each finding names a language and the tokens that clash in it. Duplicates in the list
        // collapse in the set, while the message and file come from the list's first token.
        const QVariantMap finding = findingValue.toMap();
        const QList<Token *> affected = tokenList(finding.value(XRLocalizationValidator::AffectedTokensKey));
        LoggingObject entry;
        entry.m_tokens = QSet<Token *>(affected.cbegin(), affected.cend());
        entry.m_language = pointerValue<Language>(finding.value(XRLocalizationValidator::LanguageKey));
        // An empty list leaves the name and file empty instead of failing.
        const Token *anyToken = affected.isEmpty() ? nullptr : affected.first();
        entry.m_file = anyToken ? anyToken->file() : nullptr;
        entry.m_message = tr("Multiple translations for token: '%1' in %2")
                              .arg(anyToken ? anyToken->name() : QString(), pathOf(entry.m_file));
        entry.m_loggingType = LoggingType::Warning;
        entries.append(entry);
    }
    // Entries follow the findings' order, missing translations first and multiple translations
    // after.
    return entries;
}

LoggingObject LoggingObject::loggingObjectWithNewTokenInfo(Token *token)
{
    // token must not be null: its file and name are read without a check.
    LoggingObject entry;
    entry.m_token = token;
    entry.m_file = token->file();
    entry.m_message = tr("New token inserted: '%1'").arg(token->name());
    entry.m_loggingType = LoggingType::Info;
    return entry;
}

LoggingObject LoggingObject::loggingObjectWithEditsAppliedToChangedFile(
    const QString &path, File *file, Language *language)
{
    LoggingObject entry;
    entry.m_file = file;
    entry.m_language = language;
    // path is shown as given. file and language only link the entry and may be null.
    entry.m_message = tr("%1 was changed by another program; your edits were applied to it as it is now.").arg(path);
    entry.m_loggingType = LoggingType::Info;
    return entry;
}

QList<LoggingObject> LoggingObject::loggingObjectsForLoggedError(const ::Error &error, ManagedObjectContext *context)
{
    // The validator's errors are recognised by its class name and can yield no entry or many.
    // Every other error yields exactly one entry.
    if (error.domain() == XRLocalizationValidator::ClassName)
        return loggingObjectsWithValidationError(error, context);
    return { loggingObjectWithError(error) };
}

QString LoggingObject::loggingTypeString() const
{
    switch (m_loggingType) {
    case LoggingType::Message:
        return tr("Message");
    case LoggingType::Success:
        return tr("Success");
    case LoggingType::Warning:
        return tr("Warning");
    case LoggingType::Error:
        return tr("Error");
    case LoggingType::Info:
        return tr("Info");
    // None and any other value read "undefined", untranslated.
    default:
        return QStringLiteral("undefined");
    }
}

QString LoggingObject::typeImage() const
{
    switch (m_loggingType) {
    case LoggingType::Warning:
        return QStringLiteral("warning.png");
    case LoggingType::Error:
        return QStringLiteral("error.png");
    case LoggingType::Info:
        return QStringLiteral("NSInfo");
    // Only warnings, errors and info have an image. Message, Success and None get an empty name.
    default:
        return {};
    }
}

QString LoggingObject::description() const
{
    // One line with the type, index and message, for debugging output.
    return QStringLiteral("<LoggingObject> - %1: index: %2, message: '%3'")
        .arg(loggingTypeString(), QString::number(m_index), m_message);
}

void LoggingObject::takeFileAndLanguage(const ::Error &error)
{
    const ::Error::Subject &subject = error.subject();
    // File and language are taken separately. Each comes from the subject when set, else from the
    // reader's user-info key, else it is nullptr.
    m_file = subject.file ? subject.file : pointerValue<File>(error.userInfoValue(XRStringsFileReader::ErrorFileKey));
    m_language = subject.language ? subject.language
                                  : pointerValue<Language>(error.userInfoValue(XRStringsFileReader::ErrorLanguageKey));
}

void LoggingObject::takePositions(const ::Error &error)
{
    // Stored as numbers of any width; the log reads them as 32-bit integers.
    m_loggingFilePosition = quint64(error.userInfoValue(XRStringsFileReader::ErrorPositionInFileKey).toInt());
    m_loggingLinePosition = quint64(error.userInfoValue(XRStringsFileReader::ErrorPositionInLineKey).toInt());
    m_loggingLine = quint64(error.userInfoValue(XRStringsFileReader::ErrorLineKey).toInt());
}

bool LoggingObject::forgetObjects(const QSet<const ManagedObject *> &objects)
{
    bool forgot = false;
    // The member is bound by reference, so it is the field itself that gets cleared.
    auto forget = [&](auto *&reference) {
        if (reference && objects.contains(reference)) {
            reference = nullptr;
            forgot = true;
        }
    };
    forget(m_file);
    forget(m_language);
    forget(m_token);
    // removeIf returns how many tokens it dropped, and any drop counts as a change.
    forgot |= m_tokens.removeIf([&](Token *token) { return objects.contains(token); }) > 0;
    return forgot;
}
