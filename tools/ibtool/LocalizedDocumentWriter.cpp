/*
 * Rewrites an interface document with texts from a key -> text table by recording edits in a patch
 * rather than writing the XML anew. write decodes the file, then collectChanges walks it with
 * InterfaceDocumentReader and passes each start tag to changeStartElement. That method sends
 * attribute texts to changeAttribute and the element's content text to changeContent. Both ask
 * changedText whether the new text differs and can be stored, then replace ranges of m_source
 * located from the offset just past the start tag. The patch is applied, encoded and written only
 * after the whole walk succeeds.
 */
#include "LocalizedDocumentWriter.h"

#include "InterfaceDocumentReader.h"

#include "formats/XmlCharacters.h"
#include "formats/XmlStartTag.h"
#include "formats/XmlTextWriter.h"
#include "platform/TextFile.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The escape follows the quote the attribute was written with, so the new value cannot close the
// attribute early.
QString escapedAttributeValue(const QString &text, char16_t quote)
{
    QString escaped;
    XmlTextWriter::appendEscaped(escaped, text,
        quote == u'\'' ? XmlTextWriter::Escape::SingleQuotedAttribute : XmlTextWriter::Escape::Attribute);
    return escaped;
}

QString escapedText(const QString &text)
{
    QString escaped;
    XmlTextWriter::appendEscaped(escaped, text, XmlTextWriter::Escape::Text);
    return escaped;
}

} // namespace

bool LocalizedDocumentWriter::write(
    const QString &inputPath, const QHash<QString, QString> &texts, const QString &outputPath, QString *error)
{
    const std::optional<XmlDocumentText> input = InterfaceDocumentReader::decodedFile(inputPath, error);
    if (!input)
        return false;
    LocalizedDocumentWriter writer(input->text(), texts);
    // All edits are gathered before anything is written, so a document that fails partway produces
    // no output file.
    if (!writer.collectChanges()) {
        *error = u"Cannot localize %1: %2"_s.arg(inputPath, writer.m_error);
        return false;
    }
    // In the document's own encoding; in UTF-8, declared so, where that cannot carry a
    // new text. The editor tells the user from the declarations.
    Error fileError;
    // The patch offsets index the same decoded text it is applied to here.
    if (!TextFile::writeBytes(outputPath, WriteScope::namedByUser(),
            input->encode(writer.m_patch.appliedTo(input->text())).bytes, &fileError)) {
        *error = u"Cannot write %1: %2"_s.arg(outputPath, fileError.localizedDescription());
        return false;
    }
    return true;
}

LocalizedDocumentWriter::LocalizedDocumentWriter(const QString &source, const QHash<QString, QString> &texts)
    : m_source(source), m_texts(texts)
{ }

bool LocalizedDocumentWriter::collectChanges()
{
    InterfaceDocumentReader reader(m_source);
    // The walk stops at the first error, whether from the reader or from changedText, so m_error
    // holds only that one.
    while (!reader.atEnd() && m_error.isEmpty()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            changeStartElement(reader);
    }
    // A malformed document is reported with the reader's own message.
    if (reader.hasError())
        m_error = reader.errorString();
    return m_error.isEmpty();
}

void LocalizedDocumentWriter::changeStartElement(InterfaceDocumentReader &reader)
{
    const QXmlStreamReader &xml = reader.xml();
    // Just after a StartElement, characterOffset points past the tag's '>', so tagEnd is the index
    // in m_source right after the start tag.
    const qsizetype tagEnd = xml.characterOffset();
    const QList<LocalizableProperty> properties = reader.properties();
    // Attributes are handled first and content last, because reading the content moves the reader
    // past this element, and its attributes are no longer available after that.
    const LocalizableProperty *content = nullptr;
    for (const LocalizableProperty &property : properties) {
        if (property.attribute.isEmpty())
            content = &property;
        else
            changeAttribute(property, xml.attributes().value(property.attribute).toString(), tagEnd);
    }
    if (content)
        changeContent(reader, *content, tagEnd);
}

void LocalizedDocumentWriter::changeAttribute(
    const LocalizableProperty &property, const QString &original, qsizetype tagEnd)
{
    const QString *text = changedText(property.key(), original);
    if (!text)
        return;
    // The range is looked up again in the source, because the reader gives the decoded value but
    // not its position or its quote character; if the attribute is not found, nothing changes.
    const std::optional<XmlStartTag::AttributeValue> value
        = XmlStartTag(m_source, tagEnd).attributeValue(property.attribute);
    if (value)
        m_patch.replace(value->start, value->end, escapedAttributeValue(*text, value->quote));
}

// The element's content is replaced between its tags; an empty-element tag becomes a
// start and an end tag around the text.
void LocalizedDocumentWriter::changeContent(
    InterfaceDocumentReader &reader, const LocalizableProperty &property, qsizetype tagEnd)
{
    // The name and the Base64 flag are read before readElementText moves the reader to the end
    // tag.
    const QString name = reader.xml().qualifiedName().toString();
    const bool base64 = reader.contentIsBase64();
    const QString original = reader.readElementText();
    const QString *text = changedText(property.key(), original);
    // After a read error the content is left as it is; collectChanges then reports the error.
    if (!text || reader.hasError())
        return;
    // Base64 content stores the UTF-8 bytes of the new text in Base64; other content is escaped as
    // character data.
    const QString stored = base64 ? QString::fromLatin1(text->toUtf8().toBase64()) : escapedText(*text);
    const XmlStartTag tag(m_source, tagEnd);
    if (tag.isEmptyElement()) {
        // tagEnd - 2 is the '/' of "/>": for <string/> ending at index 10, range 8..10 becomes ">"
        // + text + "</string>".
        m_patch.replace(tagEnd - 2, tagEnd, u'>' + stored + u"</"_s + name + u'>');
        return;
    }
    // readElementText leaves characterOffset just past the end tag's '>', so the last '<' before
    // it opens the end tag, and tagEnd..endTagStart is the old content.
    const qsizetype endTagStart = m_source.lastIndexOf(u'<', reader.xml().characterOffset() - 1);
    m_patch.replace(tagEnd, endTagStart, stored);
}

const QString *LocalizedDocumentWriter::changedText(const QString &key, const QString &original)
{
    const auto text = m_texts.constFind(key);
    // A missing key or an unchanged text adds no edit, so that text keeps its original escaping
    // and references.
    if (text == m_texts.cend() || *text == original)
        return nullptr;
    QString escaped;
    QString leftOut;
    // The escaped copy is thrown away; the call only reveals which characters XML cannot carry.
    XmlTextWriter::appendEscaped(escaped, *text, XmlTextWriter::Escape::Text, &leftOut);
    if (!leftOut.isEmpty()) {
        m_error = u"The text of \"%1\" holds %2, which XML cannot carry."_s.arg(key, XmlCharacters::codesOf(leftOut));
        return nullptr;
    }
    return &*text;
}
