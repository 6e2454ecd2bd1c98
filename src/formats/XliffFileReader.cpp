#include "formats/XliffFileReader.h"

#include "formats/BareAmpersandRepair.h"
#include "formats/XmlNodeHelpers.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <cstring>
#include <optional>

const QString XliffFileReader::ErrorDomain = QStringLiteral("XliffFileReader");

namespace {
QString translated(const char *text)
{
    return QCoreApplication::translate("XliffFileReader", text);
}

Error parseError(const QXmlStreamReader &xml, const QString &reason, const QString &path)
{
    return Error(XliffFileReader::ErrorDomain, XliffFileReader::ErrorCode,
        { { Error::LocalizedDescriptionKey,
              translated("Invalid XLIFF file %1, line %2, column %3: %4")
                  .arg(path)
                  .arg(xml.lineNumber())
                  .arg(xml.columnNumber())
                  .arg(reason) },
            { Error::FilePathKey, path } });
}

// Checks the whole document before anything is read into the context. Entity
// declarations are refused outright: XLIFF needs none, and refusing them stops both
// exponential and quadratic entity expansion before it starts. External entities and
// DTDs are never fetched by the parser.
std::optional<Error> wellFormednessError(const QByteArray &data, const QString &path)
{
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::DTD && !xml.entityDeclarations().isEmpty())
            return parseError(xml, translated("entity declarations are not allowed"), path);
    }
    if (xml.hasError())
        return parseError(xml, xml.errorString(), path);
    return std::nullopt;
}
} // namespace

bool XliffFileReader::readFileWithPath(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error::set(error,
            reportErrorWithMessage(translated("Can't read the XLIFF file %1: %2").arg(path, file.errorString())));
    QByteArray data = file.readAll();
    if (const std::optional<Error> firstError = wellFormednessError(data, path)) {
        QByteArray repaired = BareAmpersandRepair::repaired(data);
        // The first attempt's error points at the user's own lines and columns.
        if (repaired == data || wellFormednessError(repaired, path))
            return Error::set(error, *firstError);
        data = std::move(repaired);
    }

    QXmlStreamReader xml(data);
    if (!readDocument(xml, error))
        return false;
    Error saveError;
    if (!m_mainContext->save(&saveError)) {
        qWarning("Failed to save imported XLIFF data: %s", qPrintable(saveError.localizedDescription()));
        return Error::set(error, saveError);
    }
    return true;
}

bool XliffFileReader::readDocument(QXmlStreamReader &xml, Error *error)
{
    if (!xml.readNextStartElement() || xml.name() != u"xliff")
        return Error::set(error, reportErrorWithMessage(translated("Invalid format of XLIFF file")));
    m_unitCounter = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"file") {
            selectFileAndLanguages(xml);
            processFileNode(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    return true;
}

void XliffFileReader::selectFileAndLanguages(const QXmlStreamReader &xml)
{
    const QString original = XmlNodeHelpers::stringForAttribute(xml, QLatin1StringView("original"));
    const ProjectPaths paths = projectPathsOfOriginal(original);
    const QString sourceName = paths.language.isNull()
        ? XmlNodeHelpers::stringForAttribute(xml, QLatin1StringView("source-language"))
        : paths.language;
    const QString targetName = XmlNodeHelpers::stringForAttribute(xml, QLatin1StringView("target-language"));

    m_file = findFileForOriginal(original, m_mainContext);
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

void XliffFileReader::processFileNode(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == u"body")
            processBodyNode(xml);
        else
            xml.skipCurrentElement();
    }
}

// Units may stand in groups, which may nest; the depth is counted rather than recursed
// into, so that hostile nesting cannot exhaust the stack.
void XliffFileReader::processBodyNode(QXmlStreamReader &xml)
{
    int openGroups = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (openGroups-- == 0)
                return;
        } else if (xml.isStartElement()) {
            if (xml.name() == u"group")
                ++openGroups;
            else if (xml.name() == u"trans-unit")
                processTransUnitNode(xml);
            else
                xml.skipCurrentElement();
        }
    }
}

void XliffFileReader::processTransUnitNode(QXmlStreamReader &xml)
{
    const QString key = XmlNodeHelpers::stringForAttribute(xml, QLatin1StringView("id"));
    std::optional<QString> note, source, target;
    while (xml.readNextStartElement()) {
        std::optional<QString> *text = xml.name() == u"note" ? &note
            : xml.name() == u"source"                        ? &source
            : xml.name() == u"target"                        ? &target
                                                             : nullptr;
        if (text)
            *text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            xml.skipCurrentElement();
    }

    Token *token = Token::findTokenWithName(key, m_file, m_mainContext);
    if (!token) {
        token = Token::addTokenWithName(key, m_file, m_mainContext);
        token->setIndex(m_unitCounter++);
    }
    token->setComments(note.value_or(QString()));
    // A missing source, like a missing target, leaves the text as it is: an import must
    // not wipe the project's texts.
    if (source && m_sourceLanguage)
        setText(token, m_sourceLanguage, *source);
    if (target && m_targetLanguage)
        setText(token, m_targetLanguage, *target);
}

void XliffFileReader::setText(Token *token, Language *language, const QString &text)
{
    if (LocalizedString *existing = token->localizedStringForLanguage(language)) {
        existing->setLocalizedString(text);
        return;
    }
    LocalizedString *localizedString = LocalizedString::addLocalizedStringWithLocalizedString(text, m_mainContext);
    localizedString->setToken(token);
    localizedString->setLanguage(language);
}

XliffFileReader::ProjectPaths XliffFileReader::projectPathsOfOriginal(const QString &original)
{
    const QStringList components = original.split(u'/');
    for (qsizetype k = 0; k + 1 < components.size(); ++k) {
        if (components[k].endsWith(QLatin1StringView(".lproj")))
            return { components.first(k).join(u'/'), components.sliced(k + 1).join(u'/'),
                components[k].chopped(int(std::strlen(".lproj"))) };
    }
    const qsizetype slash = original.lastIndexOf(u'/');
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

Error XliffFileReader::reportErrorWithMessage(const QString &message)
{
    return Error(ErrorDomain, ErrorCode, { { Error::LocalizedDescriptionKey, message } });
}
