#include "LocalizedDocumentWriter.h"

#include "InterfaceDocumentReader.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

using namespace Qt::Literals::StringLiterals;

namespace {

// XML 1.0 holds no control characters other than tab, line feed and carriage return,
// not even as character references.
bool isStorableInXml(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
        [](QChar c) { return c.unicode() >= 0x20 ? c.unicode() < 0xFFFE : c == u'\t' || c == u'\n' || c == u'\r'; });
}

} // namespace

bool LocalizedDocumentWriter::write(
    const QString &inputPath, const QHash<QString, QString> &texts, const QString &outputPath, QString *error)
{
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly)) {
        *error = u"Cannot read %1: %2"_s.arg(inputPath, input.errorString());
        return false;
    }
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly)) {
        *error = u"Cannot write %1: %2"_s.arg(outputPath, output.errorString());
        return false;
    }
    InterfaceDocumentReader reader(&input);
    QXmlStreamWriter writer(&output);
    LocalizedDocumentWriter copier(reader, texts, writer);
    if (!copier.copy()) {
        output.cancelWriting();
        *error = u"Cannot localize %1: %2"_s.arg(inputPath, copier.m_error);
        return false;
    }
    if (writer.hasError() || !output.commit()) {
        *error = u"Cannot write %1: %2"_s.arg(outputPath, output.errorString());
        return false;
    }
    return true;
}

LocalizedDocumentWriter::LocalizedDocumentWriter(
    InterfaceDocumentReader &reader, const QHash<QString, QString> &texts, QXmlStreamWriter &writer)
    : m_reader(reader), m_texts(texts), m_writer(writer)
{ }

bool LocalizedDocumentWriter::copy()
{
    while (!m_reader.atEnd() && m_error.isEmpty()) {
        m_reader.readNext();
        copyToken();
    }
    if (m_reader.hasError())
        m_error = m_reader.errorString();
    return m_error.isEmpty();
}

void LocalizedDocumentWriter::copyToken()
{
    const QXmlStreamReader &xml = m_reader.xml();
    switch (xml.tokenType()) {
    case QXmlStreamReader::StartDocument:
        // The reader reports no white space outside the root element; Xcode puts a line
        // break after the declaration and at the end.
        if (!xml.documentVersion().isEmpty()) {
            if (xml.isStandaloneDocument())
                m_writer.writeStartDocument(xml.documentVersion().toString(), true);
            else
                m_writer.writeStartDocument(xml.documentVersion().toString());
            m_writer.writeCharacters(u"\n"_s);
        }
        break;
    case QXmlStreamReader::EndDocument:
        m_writer.writeCharacters(u"\n"_s);
        break;
    case QXmlStreamReader::DTD:
        m_writer.writeDTD(xml.text().toString());
        m_writer.writeCharacters(u"\n"_s);
        break;
    case QXmlStreamReader::StartElement:
        copyStartElement();
        break;
    case QXmlStreamReader::EndElement:
        m_writer.writeEndElement();
        break;
    case QXmlStreamReader::Characters:
        if (xml.isCDATA())
            m_writer.writeCDATA(xml.text().toString());
        else
            writeCharacters(xml.text().toString());
        break;
    case QXmlStreamReader::Comment:
        m_writer.writeComment(xml.text().toString());
        break;
    case QXmlStreamReader::ProcessingInstruction:
        m_writer.writeProcessingInstruction(
            xml.processingInstructionTarget().toString(), xml.processingInstructionData().toString());
        break;
    case QXmlStreamReader::EntityReference:
        m_writer.writeEntityReference(xml.name().toString());
        break;
    default:
        break;
    }
}

void LocalizedDocumentWriter::copyStartElement()
{
    const QXmlStreamReader &xml = m_reader.xml();
    const QList<LocalizableProperty> properties = m_reader.properties();
    m_writer.writeStartElement(xml.qualifiedName().toString());
    for (const QXmlStreamNamespaceDeclaration &declaration : xml.namespaceDeclarations())
        m_writer.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
    for (const QXmlStreamAttribute &attribute : xml.attributes()) {
        QString value = attribute.value().toString();
        for (const LocalizableProperty &property : properties) {
            if (property.attribute == attribute.qualifiedName())
                value = textFor(property.key(), value);
        }
        m_writer.writeAttribute(attribute.qualifiedName().toString(), value);
    }

    const auto content = std::find_if(
        properties.begin(), properties.end(), [](const LocalizableProperty &p) { return p.attribute.isEmpty(); });
    if (content == properties.end())
        return;
    const bool base64 = m_reader.contentIsBase64();
    const QString raw = m_reader.readRawElementText();
    if (m_texts.contains(content->key())) {
        const QString text = textFor(content->key(), QString());
        writeCharacters(base64 ? QString::fromLatin1(text.toUtf8().toBase64()) : text);
    } else {
        writeCharacters(raw);
    }
    m_writer.writeEndElement();
}

QString LocalizedDocumentWriter::textFor(const QString &key, const QString &original)
{
    const auto text = m_texts.constFind(key);
    if (text == m_texts.cend())
        return original;
    if (!isStorableInXml(*text))
        m_error = u"The text of \"%1\" holds a control character that XML cannot store."_s.arg(key);
    return *text;
}

// A carriage return written as it stands would come back as a line feed.
void LocalizedDocumentWriter::writeCharacters(const QString &text)
{
    const QList<QStringView> lines = QStringView(text).split(u'\r');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            m_writer.writeEntityReference(u"#13"_s);
        if (!lines[i].isEmpty())
            m_writer.writeCharacters(lines[i].toString());
    }
}
