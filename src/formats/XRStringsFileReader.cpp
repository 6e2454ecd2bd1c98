#include "formats/XRStringsFileReader.h"

#include "formats/SimpleStringsFileTokenizer.h"
#include "formats/StringsFileEdits.h"
#include "formats/StringsStatementParser.h"
#include "formats/StringsTokenText.h"
#include "model/Context.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/ProjectDocumentInterface.h"
#include "model/Token.h"
#include "platform/Exception.h"
#include "platform/ManagedObjectContext.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <iterator>

const QString XRStringsFileReader::ExceptionName = QStringLiteral("XRStringsFileReader");
const QString XRStringsFileReader::TokenizerErrorName = QStringLiteral("XRStringsFileReaderTokenizerError");
const QString XRStringsFileReader::ErrorCodeKey = QStringLiteral("XRStringsFileReaderErrorCode");
const QString XRStringsFileReader::ErrorPositionInFileKey = QStringLiteral("XRStringsFileReaderErrorPositionInFile");
const QString XRStringsFileReader::ErrorLineKey = QStringLiteral("XRStringsFileReaderErrorLine");
const QString XRStringsFileReader::ErrorPositionInLineKey = QStringLiteral("XRStringsFileReaderErrorPositionInLine");
const QString XRStringsFileReader::ErrorFileKey = QStringLiteral("XRStringsFileReaderErrorFile");
const QString XRStringsFileReader::ErrorLanguageKey = QStringLiteral("XRStringsFileReaderErrorLanguage");
const QString XRStringsFileReader::ErrorKeyKey = QStringLiteral("XRStringsFileReaderErrorKey");
const QString XRStringsFileReader::ErrorDomain = QStringLiteral("StringsFileReader");

namespace {

// How far ahead of the key being read the next keys' memory is asked for.
constexpr qsizetype ReadAheadKeys = 2;

// Tokens of one name in the order their texts are filled: by index, ties (left by
// deletions) in the file's order.
void sortByIndex(QList<Token *> &tokens, const QList<Token *> &fileOrder)
{
    const auto byIndex = [](Token *a, Token *b) { return a->index() < b->index(); };
    std::sort(tokens.begin(), tokens.end(), byIndex);
    const auto tie = [](Token *a, Token *b) { return a->index() == b->index(); };
    if (std::adjacent_find(tokens.begin(), tokens.end(), tie) == tokens.end())
        return;
    const QSet<Token *> wanted(tokens.begin(), tokens.end());
    tokens.clear();
    std::copy_if(fileOrder.begin(), fileOrder.end(), std::back_inserter(tokens),
        [&wanted](Token *token) { return wanted.contains(token); });
    std::stable_sort(tokens.begin(), tokens.end(), byIndex);
}

} // namespace

XRStringsFileReader::XRStringsFileReader() = default;

XRStringsFileReader::~XRStringsFileReader() = default;

bool XRStringsFileReader::readFile(File *file, Language *language, Error *error)
{
    Error contentError;
    std::optional<QString> content;
    try {
        content = contentOfFile(file, language, &contentError);
    } catch (const std::bad_alloc &) {
        return Error::set(error, outOfMemoryError(file, language));
    }
    m_lastContentHash = content ? std::optional(StringsFileEdits::contentHash(*content)) : std::nullopt;
    if (!content)
        return Error::set(error, contentError);

    resetState();
    createImportContext();
    const auto cleanup = qScopeGuard([this] {
        dropImportContext();
        m_candidates.clear();
    });
    try {
        if (!content->isEmpty())
            parseContent(*content, file, language);
    } catch (const Exception &exception) {
        return Error::set(error, errorFromException(exception));
    } catch (const std::bad_alloc &) {
        // What the parse made goes with the import context; the store is as it was.
        return Error::set(error, outOfMemoryError(file, language));
    }
    if (!saveImportContext(error))
        return false;
    if (!contentError.isNull())
        Error::set(error, contentError);
    return true;
}

bool XRStringsFileReader::readFile(File *file, Error *error)
{
    Q_ASSERT_X(m_mainContext, "XRStringsFileReader", "XRStringsFileReader - readFile:error: missing context");
    QList<Language *> languages = file->languages();
    Language *primary = Language::primaryTranslationLanguageInContext(m_mainContext);
    if (primary) {
        languages.removeAll(primary);
        languages.prepend(primary);
    }
    try {
        for (Language *language : std::as_const(languages))
            readFile(file, language, nullptr);
    } catch (const std::exception &exception) {
        m_candidates.clear();
        return Error::set(
            error, Error(ErrorDomain, 0, { { QStringLiteral("exception"), QString::fromUtf8(exception.what()) } }));
    }
    m_candidates.clear();
    return true;
}

std::optional<QString> XRStringsFileReader::contentOfFile(File *file, Language *language, Error *error)
{
    Error textError;
    std::optional<TextFile> textFile = TextFile::read(file->absolutePathForLanguage(language), &textError);
    if (!textFile) {
        Error::set(error, readError(file, language, textError));
        return std::nullopt;
    }
    if (textFile->defect() == TextFile::Defect::IncompleteLastCharacter)
        Error::set(error, incompleteCharacterWarning(file, language, textFile->text()));
    return textFile->text();
}

Error XRStringsFileReader::readError(File *file, Language *language, const Error &underlying)
{
    const QString path = underlying.userInfoValue(Error::FilePathKey).toString();
    QString reason = underlying.userInfoValue(Error::LocalizedFailureReasonKey).toString();
    if (reason.isEmpty())
        reason = underlying.localizedDescription();
    return Error(ErrorDomain, ReadErrorCode,
        { { ErrorFileKey, QVariant::fromValue(file) }, { ErrorLanguageKey, QVariant::fromValue(language) },
            { Error::FilePathKey, path }, { Error::LocalizedFailureReasonKey, reason },
            { Error::LocalizedDescriptionKey,
                QCoreApplication::translate("XRStringsFileReader", "Could not read %1: %2").arg(path, reason) },
            { Error::UnderlyingErrorKey, QVariant::fromValue(underlying) } })
        .setSubject({ file, language, nullptr });
}

Error XRStringsFileReader::outOfMemoryError(File *file, Language *language)
{
    const QString path = file->absolutePathForLanguage(language);
    return readError(file, language,
        Error(TextFile::ErrorDomain, int(TextFile::ErrorCode::ReadFailed),
            { { Error::FilePathKey, path },
                { Error::LocalizedFailureReasonKey,
                    QCoreApplication::translate("XRStringsFileReader", "there is not enough memory to read it") } }));
}

Error XRStringsFileReader::incompleteCharacterWarning(File *file, Language *language, const QString &text)
{
    // Where the lost character would have stood: just behind the text that was read.
    const qsizetype position = text.size();
    const QString path = file->absolutePathForLanguage(language);
    const QString reason = QCoreApplication::translate(
        "XRStringsFileReader", "the file ends in an incomplete character, which was left out");
    return Error(ErrorDomain, IncompleteCharacterCode,
        { { ErrorFileKey, QVariant::fromValue(file) }, { ErrorLanguageKey, QVariant::fromValue(language) },
            { Error::FilePathKey, path }, { ErrorPositionInFileKey, position },
            { ErrorLineKey, StringsTokenText::lineInFile(text, position) + 1 },
            { ErrorPositionInLineKey, StringsTokenText::positionInLine(text, position) + 1 },
            { Error::LocalizedFailureReasonKey, reason },
            { Error::LocalizedDescriptionKey, QStringLiteral("%1: %2").arg(path, reason) } })
        .setSeverity(Error::Severity::Warning)
        .setSubject({ file, language, nullptr });
}

void XRStringsFileReader::parseContent(const QString &content, File *file, Language *language)
{
    setCurrentFile(file->objectInContext<File>(importContext()));
    // A first read adds a key per statement, and each statement ends in a semicolon.
    if (m_currentFile->tokens().isEmpty())
        m_currentFile->reserveForNames(std::count(content.cbegin(), content.cend(), u';'));
    // Without a language the first key fails with "without currentLanguage".
    m_currentLanguage = language ? language->objectInContext<Language>(importContext()) : nullptr;
    m_comment.clear();
    setCurrentContext(nullptr);
    m_skipFileHeader = true;
    parseContent(content);
}

QString XRStringsFileReader::fileHeaderInContent(const QString &content)
{
    StringsStatementParser parser(content, StringsStatementParser::FileHeader::Detect);
    try {
        parser.next();
    } catch (const Exception &) { }
    return parser.header() ? parser.header()->content(content).toString() : QString();
}

void XRStringsFileReader::parseContent(const QString &content)
{
    StringsStatementParser parser(content, fileHeaderMode());
    parseStatements(parser);
}

void XRStringsFileReader::parseContent(SimpleStringsFileTokenizer::TextSource source)
{
    StringsStatementParser parser(std::move(source), fileHeaderMode());
    parseStatements(parser);
}

StringsStatementParser::FileHeader XRStringsFileReader::fileHeaderMode() const
{
    return m_skipFileHeader ? StringsStatementParser::FileHeader::Detect : StringsStatementParser::FileHeader::Ignore;
}

void XRStringsFileReader::parseStatements(StringsStatementParser &parser)
{
    int counter = 0;
    QString key;
    QString value;
    QString commentText;
    qsizetype noted = 0;
    // Comments are kept with line feeds where the file's line ends stand, as the save
    // writes them; the first statement tells the line end.
    QString lineEnd = parser.lineEndFrom(0);
    // Asked once: the document's options are read from its settings.
    const bool convertUnicode = m_mainContext
        && ProjectDocumentInterface::projectOptionsOf(m_mainContext->persistentStoreCoordinator())
               .convertUnicodeCharacters;
    const auto passComments = [&](const QList<StringsComment> &comments) {
        for (const StringsComment &comment : comments) {
            noted = comment.span.start;
            // A reused buffer: a hook that keeps the comment shares it.
            const QStringView text = parser.content(comment);
            commentText.setUnicode(text.data(), text.size());
            StringsCommentText::withLineFeeds(commentText, lineEnd);
            handleComment(commentText);
        }
    };
    try {
        while (parser.next()) {
            const StringsStatement &statement = parser.statement();
            if (counter == 0) {
                takeFileHeader(parser);
                lineEnd = parser.lineEndOf(statement);
            }
            passComments(statement.comments);
            passComments(statement.innerComments);
            noted = statement.semicolon.start;
            // Into the same buffer each time: a new key's name is a copy in the text arena.
            StringsTokenText::cleanToken(parser.in(statement.key), convertUnicode, key);
            if (statement.value.isAbsent()) {
                // A key alone stands for itself, as Apple's parser reads it; skipping it
                // would drop the key from the file at the next save.
                handleTokenWithName(key, key, counter++);
            } else {
                // Reused as the key is: the store keeps a copy in its text arena.
                StringsTokenText::cleanToken(parser.in(statement.value), convertUnicode, value);
                handleTokenWithName(key, value, counter++);
            }
            // Keeps the buffer for the next statement's comments.
            m_comment.truncate(0);
        }
        if (counter == 0)
            takeFileHeader(parser);
        passComments(parser.trailingComments());
    } catch (const Exception &exception) {
        const StringsSpan lastKey = parser.lastKey();
        rethrowAsParseError(exception, noted, parser,
            lastKey.isAbsent() ? QString() : StringsTokenText::cleanToken(parser.in(lastKey), convertUnicode));
    }
}

void XRStringsFileReader::takeFileHeader(const StringsStatementParser &parser)
{
    if (!m_skipFileHeader || !parser.header())
        return;
    if (m_currentFile->fileHeader().isEmpty())
        m_currentFile->setFileHeader(parser.content(*parser.header()).toString());
    m_skipFileHeader = false;
}

void XRStringsFileReader::rethrowAsParseError(
    const Exception &exception, qsizetype noted, const StringsStatementParser &parser, const QString &lastKey) const
{
    const QVariant tokenizerPosition = exception.userInfo().value(SimpleStringsFileTokenizer::ErrorFilePositionKey);
    const qsizetype position = tokenizerPosition.isValid() ? tokenizerPosition.toLongLong() : noted;
    const SimpleStringsFileTokenizer::Place place = parser.placeOf(position);
    QVariantMap userInfo {
        { ErrorCodeKey, int(ParseErrorCode) },
        { ErrorPositionInFileKey, position },
        { ErrorLineKey, place.line + 1 },
        { ErrorPositionInLineKey, place.positionInLine + 1 },
    };
    if (!lastKey.isEmpty())
        userInfo.insert(ErrorKeyKey, lastKey);
    // Objects this import inserted roll back with it; the error must not point at them.
    auto outlivesImport
        = [this](ManagedObject *object) { return object && object->managedObjectContext() != m_importContext.get(); };
    if (outlivesImport(m_currentFile))
        userInfo.insert(ErrorFileKey, QVariant::fromValue(m_currentFile));
    if (outlivesImport(m_currentLanguage))
        userInfo.insert(ErrorLanguageKey, QVariant::fromValue(m_currentLanguage));
    throw Exception(TokenizerErrorName, exception.reason(), userInfo);
}

void XRStringsFileReader::handleComment(const QString &comment)
{
    const QStringView name = StringsTokenText::cleanStringView(comment);
    StringsTokenText::appendCleanedCommentLine(m_comment, name);
    m_currentContext = nullptr;
    // Kept in a buffer of its own, reused: a group made from it takes a copy in the text arena.
    m_pendingContextName.setUnicode(name.data(), name.size());
    m_hasPendingContext = true;
}

Context *XRStringsFileReader::currentContext()
{
    if (m_hasPendingContext) {
        m_currentContext = cachedContextWithName(m_pendingContextName);
        if (!m_currentContext)
            m_currentContext = addCachedContextWithName(m_pendingContextName, m_currentFile);
        m_hasPendingContext = false;
    }
    return m_currentContext;
}

void XRStringsFileReader::setCurrentContext(Context *context)
{
    m_currentContext = context;
    m_hasPendingContext = false;
}

void XRStringsFileReader::handleTokenWithName(const QString &name, const QString &tokenValue, int index)
{
    handleTokenWithName(name, tokenValue, index, false);
}

void XRStringsFileReader::handleTokenWithName(
    const QString &name, const QString &tokenValue, int index, bool replaceLocalizedString)
{
    Q_UNUSED(index) // the token keeps the place addTokenWithName gave it in its file
    if (!m_currentFile) {
        const QString reason
            = QCoreApplication::translate("XRStringsFileReader", "Can not create Token '%1' without file!").arg(name);
        throw Exception(ExceptionName, reason, { { Error::LocalizedDescriptionKey, reason } });
    }
    if (!m_currentLanguage) {
        const QString reason
            = QCoreApplication::translate("XRStringsFileReader", "Can not create Token '%1' without currentLanguage!")
                  .arg(name);
        throw Exception(ExceptionName, reason, { { Error::LocalizedDescriptionKey, reason } });
    }

    Token *token = replaceLocalizedString ? firstCandidateWithName(name) : nextUnfilledCandidateWithName(name);
    if (!token)
        token = addCachedTokenWithName(name, m_currentFile);

    recordComment(token);
    if (!token->context()) {
        if (Context *context = currentContext())
            token->setContext(context);
    }

    if (replaceLocalizedString) {
        token->singleLocalizedStringForLanguage(m_currentLanguage)->setLocalizedString(storedText(tokenValue));
    } else {
        LocalizedString::addLocalizedString(storedText(tokenValue), token, m_currentLanguage, importContext());
    }
}

QString XRStringsFileReader::storedText(const QString &text) const
{
    return importContext()->persistentStoreCoordinator()->textArena().copy(text);
}

void XRStringsFileReader::recordComment(Token *token)
{
    // The key's comment is the first language's that has one; each language keeps its
    // own where it differs, also the languages read before without any.
    if (token->comments().isEmpty() && !m_comment.isEmpty()) {
        const QList<const Language *> readBefore = token->localizedStringLanguages();
        token->setComments(storedText(m_comment));
        for (const Language *language : readBefore)
            token->setCommentForLanguage(language, QString());
    } else if (token->commentForLanguage(m_currentLanguage) != m_comment) {
        token->setCommentForLanguage(m_currentLanguage, storedText(m_comment));
    }
}

QList<Token *> XRStringsFileReader::cachedTokensWithName(const QString &name) const
{
    if (const auto cached = m_candidates.constFind(name); cached != m_candidates.cend())
        return cached->tokens;
    return fileTokensWithName(name);
}

QList<Token *> XRStringsFileReader::fileTokensWithName(const QString &name) const
{
    if (!m_currentFile)
        return {};
    QList<Token *> tokens = m_currentFile->tokensWithName(name);
    if (tokens.size() > 1)
        sortByIndex(tokens, m_currentFile->tokens());
    return tokens;
}

XRStringsFileReader::Candidates &XRStringsFileReader::candidatesWithName(const QString &name)
{
    auto cached = m_candidates.find(name);
    if (cached == m_candidates.end())
        cached = m_candidates.insert(name, Candidates { fileTokensWithName(name), 0 });
    return *cached;
}

Token *XRStringsFileReader::firstCandidateWithName(const QString &name)
{
    return candidatesWithName(name).tokens.value(0);
}

Token *XRStringsFileReader::nextUnfilledCandidateWithName(const QString &name)
{
    // A name the file holds once has that token as its only candidate: tokens this reader
    // added would be the file's, too.
    if (Token *sole = soleTokenWithName(name))
        return sole->localizedStringForLanguage(m_currentLanguage) ? nullptr : sole;
    // Unless the file repeats names, no sole token means a new name: it needs no
    // candidates, since the file's index finds the token added for it.
    if (!m_currentFile->hasRepeatedNames())
        return nullptr;
    // The n-th occurrence of a key in each language lands on the same token. Texts are
    // only added while a file is read, so candidates passed over stay filled: the search
    // goes on where the last one stopped, which keeps a key repeated n times linear.
    Candidates &candidates = candidatesWithName(name);
    while (candidates.next < candidates.tokens.size()) {
        Token *candidate = candidates.tokens[candidates.next++];
        if (!candidate->localizedStringForLanguage(m_currentLanguage))
            return candidate;
    }
    return nullptr;
}

Token *XRStringsFileReader::soleTokenWithName(const QString &name)
{
    // Languages mostly list a file's keys in one order: the token after the last one
    // found is tried first, which spares the look-up by name.
    const QList<Token *> &tokens = m_currentFile->tokens();
    if (!m_currentFile->hasRepeatedNames() && m_expectedPosition < tokens.size()
        && tokens[m_expectedPosition]->name() == name) {
        // The keys ahead lie apart in memory; what their texts will need is asked for
        // while this one is read.
        if (m_expectedPosition + ReadAheadKeys < tokens.size())
            tokens[m_expectedPosition + ReadAheadKeys]->prefetchForReading(m_currentLanguage);
        return tokens[m_expectedPosition++];
    }
    Token *sole = m_currentFile->soleTokenWithName(name);
    if (sole)
        m_expectedPosition = sole->index(); // a hint only: the index counts from one
    return sole;
}

Token *XRStringsFileReader::addCachedTokenWithName(const QString &name, File *file)
{
    // A copy in the text arena: sharing the reader's buffer would cost each key an
    // allocation of its own.
    Token *token = Token::addTokenWithName(storedText(name), file, importContext());
    // Candidates already gathered for the name take the new token as passed over; a name
    // without them needs none: the file's index finds the token.
    if (const auto cached = m_candidates.find(name); cached != m_candidates.end()) {
        cached->tokens.append(token);
        cached->next = cached->tokens.size();
    }
    return token;
}

Context *XRStringsFileReader::cachedContextWithName(const QString &name) const
{
    // A group this reader added is the file's only one with the name: it adds one only
    // where the file has none.
    return m_currentFile ? m_currentFile->firstContextWithName(name) : nullptr;
}

Context *XRStringsFileReader::addCachedContextWithName(const QString &name, File *file)
{
    return Context::addContextWithName(storedText(name), file, importContext());
}

void XRStringsFileReader::setCurrentFile(File *file)
{
    m_currentFile = file;
    m_expectedPosition = 0;
    m_candidates.clear();
}

void XRStringsFileReader::setCurrentLanguage(Language *language)
{
    if (language == m_currentLanguage)
        return;
    m_currentLanguage = language;
    for (Candidates &candidates : m_candidates)
        candidates.next = 0;
}

void XRStringsFileReader::createImportContext()
{
    m_importContext = std::make_unique<ManagedObjectContext>(
        m_mainContext->persistentStoreCoordinator(), ManagedObjectContext::Kind::Import);
    // Direct: a load fills the store on a thread of its own, and the main context keeps
    // what is merged there until the load is handed over.
    QObject::connect(m_importContext.get(), &ManagedObjectContext::didSave, m_mainContext,
        &ManagedObjectContext::mergeChangesFromContextDidSave, Qt::DirectConnection);
}

bool XRStringsFileReader::saveImportContext(Error *error)
{
    return !m_importContext->hasChanges() || m_importContext->save(error);
}

void XRStringsFileReader::dropImportContext()
{
    m_importContext.reset();
}

void XRStringsFileReader::resetState()
{
    m_candidates.clear();
    m_currentFile = nullptr;
    setCurrentContext(nullptr);
    m_currentLanguage = nullptr;
    m_comment.clear();
}

Error XRStringsFileReader::errorFromException(const Exception &exception)
{
    QVariantMap userInfo = exception.userInfo();
    userInfo.insert(Error::LocalizedDescriptionKey, exception.reason());
    return Error(exception.name(), userInfo.value(ErrorCodeKey).toInt(), userInfo);
}
