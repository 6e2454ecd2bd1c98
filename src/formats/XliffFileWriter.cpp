/*
 * Builds an XLIFF 1.2 text from project files. contentForFiles clears the warnings, reserves the
 * writer's buffer from the total token count and writes the root element; for each File it then
 * writes one `file` element with a header and a body. writeUnits fills each body batch by batch,
 * looking up every text of a batch before writeUnit writes any of them. writeUnit adds one warning
 * per unit whose characters the XML writer left out, so warnings() reflects only the last call of
 * contentForFiles.
 */
#include "formats/XliffFileWriter.h"

#include "formats/XmlCharacters.h"
#include "formats/XmlTextWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/MemoryHint.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

const QString XliffFileWriter::ErrorDomain = QStringLiteral("XliffFileWriter");

namespace {
const QString ToolId = QStringLiteral("com.derevireduvuzureva.verbosa");
const QString ToolName = QStringLiteral("Verbosa");
const QString ToolVersion = QStringLiteral(XR_APPLICATION_VERSION);
const QString XliffNamespace = QStringLiteral("urn:oasis:names:tc:xliff:document:1.2");
const QString SchemaLocation
    = XliffNamespace + QStringLiteral(" http://docs.oasis-open.org/xliff/v1.2/os/xliff-core-1.2-strict.xsd");
const QString FileElement = QStringLiteral("file");
const QString UnitElement = QStringLiteral("trans-unit");
const QString SourceElement = QStringLiteral("source");
const QString TargetElement = QStringLiteral("target");
const QString NoteElement = QStringLiteral("note");
const QString IdAttribute = QStringLiteral("id");
const QString SpaceAttribute = QStringLiteral("xml:space");
const QString PreserveSpace = QStringLiteral("preserve");

// A view, not a copy: copying would count references on every text of a large export.
QStringView textForLanguage(const Token *token, const Language *language)
{
    // A null language, or a key without a text in it, gives an empty view; writeUnit then writes
    // an empty source or leaves the target out.
    const LocalizedString *text = language ? token->localizedStringForLanguage(language) : nullptr;
    return text ? QStringView(text->localizedString()) : QStringView();
}

// XML names languages by BCP 47 tags, which join their parts with hyphens ("pt-BR"
// where the folder may be pt_BR.lproj).
QString languageTag(const Language *language)
{
    // languageCode() is changed as a returned value, so the Language keeps its own code; "pt_BR"
    // becomes "pt-BR", and a null language gives an empty tag.
    return language ? language->languageCode().replace(u'_', u'-') : QString();
}

// The header holds one `tool` element with this application's id, name and version.
void writeHeader(XmlTextWriter &writer)
{
    writer.writeStartElement(QStringLiteral("header"));
    writer.writeStartElement(QStringLiteral("tool"));
    writer.writeAttribute(u"tool-id", ToolId);
    writer.writeAttribute(u"tool-name", ToolName);
    writer.writeAttribute(u"tool-version", ToolVersion);
    writer.writeEndElement();
    writer.writeEndElement();
}
} // namespace

// Refuses null, languages marked not localized and the base language, whose texts are the source
// of interface files.
bool XliffFileWriter::canBeTargetLanguage(const Language *language)
{
    return language && !language->notLocalized() && !language->isBase();
}

const Language *XliffFileWriter::sourceTextLanguage(const File *file, const Language *sourceLanguage)
{
    // Only XIB and storyboard files look for a base language, and the first one in
    // file->languages() wins; every other file, or an interface file without one, uses
    // sourceLanguage, which may be null.
    if (file->fileType() == XRFileTypeXIB || file->fileType() == XRFileTypeStoryboard) {
        for (const Language *language : file->languages()) {
            if (language->isBase())
                return language;
        }
    }
    return sourceLanguage;
}

QString XliffFileWriter::contentForFiles(
    const QList<File *> &files, const Language *sourceLanguage, const Language *targetLanguage, int type)
{
    // The type changes nothing: every token of every file is written.
    Q_UNUSED(type)
    m_warnings.clear();
    // The reserve is 1024 characters plus 256 per token; for example, 1,000 keys over all files
    // reserve 257,024 characters before anything is written.
    qsizetype units = 0;
    for (const File *file : files)
        units += file->tokens().size();
    XmlTextWriter writer;
    // A unit with short texts takes about this much; growing a large export step by step
    // would copy it over and over.
    writer.reserve(1024 + units * 256);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("xliff"));
    writer.writeAttribute(u"version", u"1.2");
    writer.writeAttribute(u"xmlns", XliffNamespace);
    writer.writeAttribute(u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
    writer.writeAttribute(u"xsi:schemaLocation", SchemaLocation);
    for (const File *file : files) {
        const Language *textLanguage = sourceTextLanguage(file, sourceLanguage);
        // The `original` is relative to the language the source texts come from, for example the
        // base folder of a storyboard; with no such language the File's own path stands.
        const QString original = textLanguage ? file->relativePathForLanguage(textLanguage) : file->path();
        writer.writeStartElement(FileElement);
        writer.writeAttribute(u"datatype", u"plaintext");
        writer.writeAttribute(u"original", original);
        // This names the language passed in even where the sources are base texts, so for
        // interface files the attribute and the texts' language can differ.
        writer.writeAttribute(u"source-language", languageTag(sourceLanguage));
        // Without a target language the attribute is left out, and every unit has an empty target
        // view and therefore no `target` element.
        if (targetLanguage)
            writer.writeAttribute(u"target-language", languageTag(targetLanguage));
        writeHeader(writer);
        writer.writeStartElement(QStringLiteral("body"));
        // `original` goes along only to name the file in left-out-character warnings.
        writeUnits(writer, file->tokens(), original, textLanguage, targetLanguage);
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return writer.takeText();
}

// Keys and texts lie all over the heap, and a look-up walks a key's texts: the look-ups
// of a batch of keys run one after another, so that the processor waits for their memory
// together, and the texts are asked for before they are written.
void XliffFileWriter::writeUnits(XmlTextWriter &writer, const QList<Token *> &tokens, const QString &original,
    const Language *sourceLanguage, const Language *targetLanguage)
{
    // Example with 40 tokens: batches cover 0–15, 16–31 and 32–39. While the first batch is
    // handled, tokens 16–31 are prefetched; for the last batch the prefetch range is empty. The
    // array is reused, and entries past `end` still hold the previous batch's views but are never
    // read.
    constexpr qsizetype BatchSize = 16;
    std::array<UnitTexts, BatchSize> batch;
    for (qsizetype first = 0; first < tokens.size(); first += BatchSize) {
        const qsizetype end = std::min(first + BatchSize, tokens.size());
        for (qsizetype next = end; next < std::min(end + BatchSize, tokens.size()); ++next)
            MemoryHint::prefetch(tokens[next]);
        for (qsizetype position = first; position < end; ++position) {
            const Token *token = tokens[position];
            UnitTexts &texts = batch[position - first];
            // All look-ups of the batch run here, before any unit is written, so their memory
            // waits overlap.
            texts = { textForLanguage(token, sourceLanguage), textForLanguage(token, targetLanguage) };
            MemoryHint::prefetch(token->name().constData());
            MemoryHint::prefetch(token->comments().constData());
            MemoryHint::prefetch(texts.source.data());
            MemoryHint::prefetch(texts.target.data());
        }
        // Second pass: the views filled above are written in token order, so the units keep the
        // order of file->tokens().
        for (qsizetype position = first; position < end; ++position)
            writeUnit(writer, tokens[position], batch[position - first], original);
    }
}

// Every unit preserves white space, so that line breaks and spaces at the ends of texts
// survive any XLIFF tool; every unit has a source, which XLIFF requires.
void XliffFileWriter::writeUnit(XmlTextWriter &writer, Token *token, const UnitTexts &texts, const QString &original)
{
    writer.writeStartElement(UnitElement);
    // The key's name is the unit's id.
    writer.writeAttribute(IdAttribute, token->name());
    writer.writeAttribute(SpaceAttribute, PreserveSpace);
    writer.writeTextElement(SourceElement, texts.source);
    // An empty or missing target text leaves the element out, so an untranslated key has no
    // `target`, while an empty source is still written.
    if (!texts.target.isEmpty())
        writer.writeTextElement(TargetElement, texts.target);
    if (!token->comments().isEmpty())
        writer.writeTextElement(NoteElement, token->comments());
    writer.writeEndElement();

    // Taken after each unit, so the warning names only the characters left out of that unit's id,
    // texts and note.
    const QString leftOut = writer.takeLeftOutCharacters();
    if (!leftOut.isEmpty())
        m_warnings.append(
            leftOutCharactersWarning(original, token->name(), leftOut, { token->file(), nullptr, token }));
}

Error XliffFileWriter::leftOutCharactersWarning(
    const QString &original, const QString &key, const QString &characters, const Error::Subject &subject)
{
    // The characters are given through XmlCharacters::codesOf rather than as themselves, since the
    // XML could not carry them.
    const QString message
        = QCoreApplication::translate("XliffFileWriter", "%1, key \"%2\": left out %3, which XML cannot carry.")
              .arg(original, key, XmlCharacters::codesOf(characters));
    // A warning, not an error: the content is still returned without those characters.
    return Error(ErrorDomain, LeftOutCharacterCode, { { Error::LocalizedDescriptionKey, message } })
        .setSeverity(Error::Severity::Warning)
        .setSubject(subject);
}
