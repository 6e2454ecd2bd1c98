#include "formats/XliffFileWriter.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include <QXmlStreamWriter>

namespace {
const QString ToolId = QStringLiteral("com.derevireduvuzureva.verbosa");
const QString ToolName = QStringLiteral("Verbosa");
const QString XliffNamespace = QStringLiteral("urn:oasis:names:tc:xliff:document:1.2");

// In the given order, which QXmlStreamWriter keeps.
void writeAttributes(QXmlStreamWriter &writer, std::initializer_list<std::pair<QString, QString>> attributes)
{
    for (const auto &[name, value] : attributes)
        writer.writeAttribute(XliffFileWriter::attributeWithName(name, value));
}

QString textForLanguage(const Token *token, const Language *language)
{
    const LocalizedString *text = token->localizedStringForLanguage(language);
    return text ? text->localizedString() : QString();
}

// XML turns a raw carriage return into a line feed on reading, so it is written as a
// character reference to come back unchanged.
void writeTextElement(QXmlStreamWriter &writer, const QString &name, const QString &text)
{
    writer.writeStartElement(name);
    const QStringList lines = text.split(u'\r');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            writer.writeEntityReference(QStringLiteral("#13"));
        if (!lines.at(i).isEmpty())
            writer.writeCharacters(lines.at(i));
    }
    writer.writeEndElement();
}

void writeHeader(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("header"));
    writer.writeEmptyElement(QStringLiteral("tool"));
    writeAttributes(writer,
        {
            { QStringLiteral("tool-id"), ToolId },
            { QStringLiteral("tool-name"), ToolName },
            { QStringLiteral("tool-version"), QStringLiteral(XR_APPLICATION_VERSION) },
            { QStringLiteral("build-num"), QStringLiteral(XR_APPLICATION_VERSION) },
        });
    writer.writeEndElement();
}

void writeUnit(
    QXmlStreamWriter &writer, const Token *token, const Language *sourceLanguage, const Language *targetLanguage)
{
    writer.writeStartElement(QStringLiteral("trans-unit"));
    writeAttributes(writer, { { QStringLiteral("id"), token->name() } });
    const QString source = textForLanguage(token, sourceLanguage);
    if (!source.isEmpty())
        writeTextElement(writer, QStringLiteral("source"), source);
    if (targetLanguage) {
        const QString target = textForLanguage(token, targetLanguage);
        if (!target.isEmpty())
            writeTextElement(writer, QStringLiteral("target"), target);
    }
    if (!token->comments().isEmpty())
        writeTextElement(writer, QStringLiteral("note"), token->comments());
    writer.writeEndElement();
}
} // namespace

QString XliffFileWriter::contentForFiles(
    const QList<File *> &files, const Language *sourceLanguage, const Language *targetLanguage, int type) const
{
    Q_UNUSED(type)
    QByteArray content;
    QXmlStreamWriter writer(&content);
    writer.setAutoFormatting(true);
    writer.writeStartDocument(QStringLiteral("1.0"), false);
    writer.writeStartElement(QStringLiteral("xliff"));
    writeAttributes(writer,
        {
            { QStringLiteral("version"), QStringLiteral("1.2") },
            { QStringLiteral("xmlns"), XliffNamespace },
            { QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance") },
            { QStringLiteral("xsi:schemaLocation"),
                XliffNamespace
                    + QStringLiteral(" http://docs.oasis-open.org/xliff/v1.2/os/xliff-core-1.2-strict.xsd") },
        });
    for (const File *file : files) {
        writer.writeStartElement(QStringLiteral("file"));
        writeAttributes(writer,
            {
                { QStringLiteral("datatype"), QStringLiteral("plaintext") },
                { QStringLiteral("original"), file->path() },
                { QStringLiteral("source-language"), sourceLanguage->languageCode() },
            });
        if (targetLanguage)
            writeAttributes(writer, { { QStringLiteral("target-language"), targetLanguage->languageCode() } });
        writeHeader(writer);
        writer.writeStartElement(QStringLiteral("body"));
        for (const Token *token : file->tokens())
            writeUnit(writer, token, sourceLanguage, targetLanguage);
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return QString::fromUtf8(content);
}

QXmlStreamAttribute XliffFileWriter::attributeWithName(const QString &name, const QString &value)
{
    return QXmlStreamAttribute(name, value);
}
