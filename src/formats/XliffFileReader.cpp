/*
 * Loads an XLIFF file into the project's ManagedObjectContext and saves it there. readFileWithPath
 * reads the bytes and decodes and parses them (the fast parser first, then the stream parser, then
 * both again on a text with bare ampersands repaired). It refuses originals that leave the project
 * folder and language names holding other than tag characters, and only then walks the file
 * elements. selectFileAndLanguages sets m_file, m_sourceLanguage and m_targetLanguage, which carry
 * over to later elements and are read by readUnit, importUnit and noteUnit. In Document mode units
 * overwrite tokens paired across the whole document. In Import mode pairing restarts for each
 * element, empty targets are counted and dropped, and notices are collected for keys added and for
 * sources that changed.
 */
#include "formats/XliffFileReader.h"

#include "formats/BareAmpersandRepair.h"
#include "formats/XliffContentBuilder.h"
#include "formats/XliffFastParser.h"
#include "formats/XliffStreamParser.h"
#include "formats/XliffUnitPairing.h"
#include "formats/XmlDocumentText.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/InputFile.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PathUtilities.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <optional>

const QString XliffFileReader::ErrorDomain = QStringLiteral("XliffFileReader");

namespace {
QString translated(const char *text, int count = -1)
{
    // `count` selects the plural form for messages that use %n.
    return QCoreApplication::translate("XliffFileReader", text, nullptr, count);
}

// Language names become folder names: only the characters of language tags.
bool isLanguageTag(const QString &name)
{
    // "pt-BR" and "zh_Hans" pass; "../en", "en us" and the empty name fail.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_';
    });
}

// Our own parser reads what XLIFF files hold; QXmlStreamReader reads everything else and
// says where a fault stands.
std::optional<XliffStreamParser::Failure> parse(const QString &text, XliffContent *content)
{
    // Each attempt gets its own builder, because a failed fast parse leaves partial content in the
    // one it used.
    if (XliffContentBuilder builder; XliffFastParser::parse(text, builder)) {
        *content = builder.takeContent();
        return std::nullopt;
    }
    XliffContentBuilder builder;
    // Only the stream parser's failure carries a line, a column and a reason for the error
    // message.
    const std::optional<XliffStreamParser::Failure> failure = XliffStreamParser::parse(text, builder);
    if (!failure)
        *content = builder.takeContent();
    return failure;
}
} // namespace

bool XliffFileReader::readFileWithPath(const QString &path, Error *error)
{
    QString reason;
    const std::optional<QByteArray> bytes = InputFile::readAll(path, reason);
    if (!bytes)
        return Error::set(
            error, reportErrorWithMessage(translated("Can't read the XLIFF file %1: %2").arg(path, reason)));
    m_bytes = *bytes;
    const std::optional<XliffContent> content = parsedContent(m_bytes, path, error);
    if (!content)
        return false;
    // Well-formed XML whose parsed content is not marked as XLIFF is refused.
    if (!content->isXliff)
        return Error::set(error, reportErrorWithMessage(translated("Invalid format of XLIFF file")));
    // The placement check runs before anything is written to the context, so a refused file adds
    // nothing.
    if (!checkPlacement(*content, path, error))
        return false;
    m_path = path;
    // Notices and the empty-target count are reset for each file read.
    m_notices.clear();
    m_skippedEmptyTargets = 0;
    readContent(*content);
    if (m_skippedEmptyTargets > 0) {
        // A single Info notice sums up every empty target, counted by importedTarget.
        m_notices.append(Error(ErrorDomain, EmptyTargetsSkipped,
            { { Error::LocalizedDescriptionKey,
                  translated(
                      "%n empty target(s) in %1 left out: they are not translated yet", int(m_skippedEmptyTargets))
                      .arg(path) },
                { Error::FilePathKey,
                    path } }).setSeverity(Error::Severity::Info));
    }
    Error saveError;
    if (!m_mainContext->save(&saveError)) {
        qWarning("Failed to save imported XLIFF data: %s", qPrintable(saveError.localizedDescription()));
        return Error::set(error, saveError);
    }
    return true;
}

std::optional<XliffContent> XliffFileReader::parsedContent(const QByteArray &data, const QString &path, Error *error)
{
    QString undecodable;
    const std::optional<XmlDocumentText> document = XmlDocumentText::decode(data, &undecodable);
    if (!document) {
        Error::set(error, undecodableError(path, undecodable));
        return std::nullopt;
    }
    const QString &text = document->text();
    XliffContent content;
    const std::optional<XliffStreamParser::Failure> failure = parse(text, &content);
    if (!failure)
        return content;
    // The first attempt's error points at the user's own lines and columns.
    const QString repaired = BareAmpersandRepair::repaired(text);
    // The repair is tried only after a failure. If it changes nothing or the repaired text also
    // fails, the error reports the first failure.
    if (repaired != text && !parse(repaired, &content))
        return content;
    Error::set(error,
        Error(ErrorDomain, ErrorCode,
            { { Error::LocalizedDescriptionKey,
                  translated("Invalid XLIFF file %1, line %2, column %3: %4")
                      .arg(path)
                      .arg(failure->line)
                      .arg(failure->column)
                      .arg(failure->reason) },
                { Error::FilePathKey, path } }));
    return std::nullopt;
}

bool XliffFileReader::checkPlacement(const XliffContent &content, const QString &path, Error *error)
{
    const auto refuse = [&](const char *message, const QString &value) {
        Error refusal = reportErrorWithMessage(translated(message).arg(path, value));
        refusal.setUserInfoValue(Error::FilePathKey, path);
        return Error::set(error, refusal);
    };
    for (const XliffContent::FileElement &fileElement : content.files) {
        if (!PathUtilities::staysInsideFolder(fileElement.original))
            return refuse("The XLIFF file %1 names a file outside the project: %2", fileElement.original);
        // The folder language, such as "fr" for "fr.lproj/…", is checked too, since it also
        // becomes a folder name. A null name, meaning an absent attribute or no language folder,
        // passes.
        const QString folderLanguage = projectPathsOfOriginal(fileElement.original).language;
        for (const QString *name : { &fileElement.sourceLanguage, &fileElement.targetLanguage, &folderLanguage }) {
            if (!name->isNull() && !isLanguageTag(*name))
                return refuse("The XLIFF file %1 names an invalid language: %2", *name);
        }
    }
    return true;
}

QString XliffFileReader::sourceLanguageName(const XliffContent::FileElement &fileElement, Mode mode)
{
    // A document's sources are in the language the file declares, whatever folder
    // `original` names (an Xcode file declares "en" for Base.lproj files); an import puts
    // them into the language folder that holds them in the project (Base for interface files).
    if (mode == Mode::Document)
        return fileElement.sourceLanguage;
    const QString folderLanguage = projectPathsOfOriginal(fileElement.original).language;
    // For "Base.lproj/Main.storyboard" with source language "en" an import gives "Base"; for
    // "Sources/App.swift" it gives "en".
    return folderLanguage.isNull() ? fileElement.sourceLanguage : folderLanguage;
}

void XliffFileReader::readContent(const XliffContent &content)
{
    // New tokens are numbered 0, 1, 2 … across all file elements of this read.
    m_unitCounter = 0;
    // New languages take their columns in this order: every source language before the targets.
    for (const XliffContent::FileElement &fileElement : content.files) {
        // findOrAddLanguageWithName gives a new language the count of languages then in the
        // context less one as its sort index, so the languages added first sort first.
        if (const QString name = sourceLanguageName(fileElement, m_mode); !name.isNull())
            findOrAddLanguageWithName(name, true);
    }
    XliffUnitPairing documentPairing;
    for (const XliffContent::FileElement &fileElement : content.files) {
        selectFileAndLanguages(fileElement);
        // An import meets the project's keys afresh in each element: a file named twice
        // translates the same keys twice rather than adding keys to the project.
        XliffUnitPairing elementPairing;
        XliffUnitPairing &pairing = m_mode == Mode::Document ? documentPairing : elementPairing;
        const XliffUnitPairing::Group group { m_file, m_sourceLanguage, m_targetLanguage };
        for (const XliffContent::Unit &unit : fileElement.units) {
            // The tokens bearing the unit's id are sorted by index, and pairing.next chooses which
            // of them this occurrence of the id within the group takes. A position past the list
            // yields nullptr from value(), and the unit then gets a new token.
            QList<Token *> tokens = m_file->tokensWithName(unit.id);
            XliffUnitPairing::sortByIndex(tokens);
            readUnit(unit, tokens.value(pairing.next(group, unit.id)));
        }
    }
}

void XliffFileReader::selectFileAndLanguages(const XliffContent::FileElement &fileElement)
{
    const ProjectPaths paths = projectPathsOfOriginal(fileElement.original);
    const QString sourceName = sourceLanguageName(fileElement, m_mode);
    const QString &targetName = fileElement.targetLanguage;

    // The directory is found or added even when the File already exists, because the languages
    // below are added to it as well.
    m_file = findFileForOriginal(fileElement.original, m_mainContext);
    LocalizedDirectory *directory
        = LocalizedDirectory::findOrAddLocalizedDirectoryWithRelativePath(paths.directory, m_mainContext);
    if (!m_file) {
        m_file = File::addFileWithPath(paths.file, m_mainContext);
        m_file->setLocalizedDirectory(directory);
    }

    // An absent language attribute keeps the previous file element's language.
    for (auto [name, language] : { std::pair { &sourceName, &m_sourceLanguage }, { &targetName, &m_targetLanguage } }) {
        if (name->isNull())
            continue;
        *language = findOrAddLanguageWithName(*name, true);
        directory->addLanguage(*language);
        m_file->addLanguage(*language);
    }
}

void XliffFileReader::readUnit(const XliffContent::Unit &unit, Token *token)
{
    if (m_mode == Mode::Import)
        return importUnit(unit, token);
    // In Document mode a unit without a matching token becomes a new token at the next index.
    if (!token) {
        token = Token::addTokenWithName(unit.id, m_file, m_mainContext);
        token->setIndex(m_unitCounter++);
    }
    // Comments are always overwritten, and an absent note clears them to an empty string.
    token->setComments(unit.note.value_or(QString()));
    // A missing source, like a missing target, leaves the text as it is: an import must
    // not wipe the project's texts.
    if (unit.source && m_sourceLanguage)
        setText(token, m_sourceLanguage, *unit.source);
    if (unit.target && m_targetLanguage)
        setText(token, m_targetLanguage, *unit.target);
}

void XliffFileReader::importUnit(const XliffContent::Unit &unit, Token *token)
{
    const std::optional<QString> target = importedTarget(unit);
    if (token) {
        const LocalizedString *source
            = m_sourceLanguage ? token->localizedStringForLanguage(m_sourceLanguage) : nullptr;
        // The warning is raised only when the project holds a non-empty source that differs from
        // the unit's source; the target is still written.
        if (unit.source && source && !source->localizedString().isEmpty()
            && source->localizedString() != *unit.source) {
            noteUnit(Error::Severity::Warning, OlderSourceText,
                translated("%1, key '%2', %3: translated from an older text")
                    .arg(m_file->relativePathForLanguage(m_sourceLanguage), unit.id,
                        m_targetLanguage ? m_targetLanguage->name() : QString()),
                token);
        }
        if (target && m_targetLanguage)
            setText(token, m_targetLanguage, *target);
        // An existing key keeps its comments and its source text in an import; only the target is
        // written.
        return;
    }
    // A key the project lacks gets the unit's note, both texts and an Info notice naming the XLIFF
    // file.
    token = Token::addTokenWithName(unit.id, m_file, m_mainContext);
    token->setIndex(m_unitCounter++);
    token->setComments(unit.note.value_or(QString()));
    if (unit.source && m_sourceLanguage)
        setText(token, m_sourceLanguage, *unit.source);
    if (target && m_targetLanguage)
        setText(token, m_targetLanguage, *target);
    noteUnit(Error::Severity::Info, KeyAdded,
        translated("%1: key '%2' added from %3").arg(m_file->path(), unit.id, m_path), token);
}

std::optional<QString> XliffFileReader::importedTarget(const XliffContent::Unit &unit)
{
    // A present but empty target is counted and dropped, while an absent one returns nullopt
    // without being counted.
    if (unit.target && unit.target->isEmpty()) {
        ++m_skippedEmptyTargets;
        return std::nullopt;
    }
    return unit.target;
}

void XliffFileReader::noteUnit(Error::Severity severity, NoticeCode code, const QString &message, Token *token)
{
    // The subject ties the notice to the current file, target language and token.
    m_notices.append(Error(ErrorDomain, code, { { Error::LocalizedDescriptionKey, message } })
                         .setSeverity(severity)
                         .setSubject({ m_file, m_targetLanguage, token }));
}

void XliffFileReader::setText(Token *token, Language *language, const QString &text)
{
    // An existing string for the language is updated in place; otherwise a new one is added.
    if (LocalizedString *existing = token->localizedStringForLanguage(language)) {
        existing->setLocalizedString(text);
        return;
    }
    LocalizedString::addLocalizedString(text, token, language, m_mainContext);
}

XliffFileReader::ProjectPaths XliffFileReader::projectPathsOfOriginal(const QString &original)
{
    // "App/fr.lproj/Main.strings" gives directory "App", file "Main.strings" and language "fr".
    // The bound k + 1 < size never treats the last component, the file name, as a language folder.
    // "fr.lproj/x" gives an empty directory.
    const QStringList components = original.split(u'/');
    for (qsizetype k = 0; k + 1 < components.size(); ++k) {
        if (components[k].endsWith(QLatin1StringView(".lproj")))
            return { components.first(k).join(u'/'), components.sliced(k + 1).join(u'/'),
                components[k].chopped(int(std::strlen(".lproj"))) };
    }
    const qsizetype slash = original.lastIndexOf(u'/');
    // "Sources/App.swift" gives directory "Sources" and "App.swift" gives an empty one. For
    // "/App.swift" the slash stands at 0, so the directory is "/". The file is the whole original,
    // and the null language tells callers there is no language folder.
    return { slash > 0 ? original.left(slash) : original.left(slash + 1), original, QString() };
}

File *XliffFileReader::findFileForOriginal(const QString &original, ManagedObjectContext *context)
{
    const ProjectPaths paths = projectPathsOfOriginal(original);
    // A path inside a language folder names its folder. Without one, files are found by
    // path alone: files of one name in different folders meet in one File.
    if (paths.language.isNull())
        return File::findFileWithPath(paths.file, context);
    LocalizedDirectory *directory
        = LocalizedDirectory::findLocalizedDirectoryWithRelativePath(paths.directory, context);
    return directory ? File::findFileWithPath(paths.file, directory, context) : nullptr;
}

Language *XliffFileReader::findLanguageWithTag(const QString &tag, ManagedObjectContext *context)
{
    if (Language *language = Language::findLanguageWithName(tag, context))
        return language;
    // Language tags join their parts with hyphens, older language folders underscores.
    return tag.contains(u'-') ? Language::findLanguageWithName(QString(tag).replace(u'-', u'_'), context) : nullptr;
}

Language *XliffFileReader::findOrAddLanguageWithName(const QString &name, bool isLocalized)
{
    if (Language *language = findLanguageWithTag(name, m_mainContext))
        return language;
    Language *language = Language::addLanguageWithName(name, m_mainContext);
    language->setLanguageSortIndex(Language::findLanguagesInContext(m_mainContext).size() - 1);
    language->setNotLocalized(!isLocalized);
    return language;
}

Error XliffFileReader::undecodableError(const QString &path, const QString &reason)
{
    Error error = reportErrorWithMessage(translated("Can't open the XLIFF file %1: %2.").arg(path, reason));
    error.setUserInfoValue(Error::FilePathKey, path);
    return error;
}

Error XliffFileReader::reportErrorWithMessage(const QString &message)
{
    return Error(ErrorDomain, ErrorCode, { { Error::LocalizedDescriptionKey, message } });
}
