#include "formats/XliffFileWriter.h"

#include "formats/XmlTextWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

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

QString textForLanguage(const Token *token, const Language *language)
{
    const LocalizedString *text = language ? token->localizedStringForLanguage(language) : nullptr;
    return text ? text->localizedString() : QString();
}

void writeHeader(XmlTextWriter &writer)
{
    writer.writeStartElement(QStringLiteral("header"));
    writer.writeStartElement(QStringLiteral("tool"));
    writer.writeAttribute(u"tool-id", ToolId);
    writer.writeAttribute(u"tool-name", ToolName);
    writer.writeAttribute(u"tool-version", ToolVersion);
    // Not in the strict schema, but Xcode writes it and tools accept it.
    writer.writeAttribute(u"build-num", ToolVersion);
    writer.writeEndElement();
    writer.writeEndElement();
}

void writeUnit(
    XmlTextWriter &writer, const Token *token, const Language *sourceLanguage, const Language *targetLanguage)
{
    writer.writeStartElement(UnitElement);
    writer.writeAttribute(IdAttribute, token->name());
    const QString source = textForLanguage(token, sourceLanguage);
    if (!source.isEmpty())
        writer.writeTextElement(SourceElement, source);
    if (targetLanguage) {
        const QString target = textForLanguage(token, targetLanguage);
        if (!target.isEmpty())
            writer.writeTextElement(TargetElement, target);
    }
    if (!token->comments().isEmpty())
        writer.writeTextElement(NoteElement, token->comments());
    writer.writeEndElement();
}
} // namespace

QString XliffFileWriter::contentForFiles(
    const QList<File *> &files, const Language *sourceLanguage, const Language *targetLanguage, int type) const
{
    Q_UNUSED(type)
    QString content;
    qsizetype units = 0;
    for (const File *file : files)
        units += file->tokens().size();
    // A unit with short texts takes about this much; growing a large export step by step
    // would copy it over and over.
    content.reserve(1024 + units * 256);
    XmlTextWriter writer(&content);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("xliff"));
    writer.writeAttribute(u"version", u"1.2");
    writer.writeAttribute(u"xmlns", XliffNamespace);
    writer.writeAttribute(u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
    writer.writeAttribute(u"xsi:schemaLocation", SchemaLocation);
    for (const File *file : files) {
        writer.writeStartElement(FileElement);
        writer.writeAttribute(u"datatype", u"plaintext");
        writer.writeAttribute(u"original", file->path());
        writer.writeAttribute(u"source-language", sourceLanguage ? sourceLanguage->languageCode() : QString());
        if (targetLanguage)
            writer.writeAttribute(u"target-language", targetLanguage->languageCode());
        writeHeader(writer);
        writer.writeStartElement(QStringLiteral("body"));
        for (const Token *token : file->tokens())
            writeUnit(writer, token, sourceLanguage, targetLanguage);
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return content;
}
