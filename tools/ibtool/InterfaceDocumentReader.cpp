/*
 * Wraps QXmlStreamReader over an already decoded document and keeps a stack of open elements. An
 * element is pushed at its start tag and popped at its end tag or after its text is read. At each
 * start element the reader computes the element's class and sibling index and asks
 * LocalizablePropertyRules for its texts, which stay valid only until the next readNext. The root
 * must be a "document" element of a known platform, and that platform names the classes of every
 * later element.
 */
#include "InterfaceDocumentReader.h"

#include "LocalizablePropertyRules.h"

#include <QFile>

#include "platform/XmlEntityGuard.h"

using namespace Qt::Literals::StringLiterals;

// Both failure paths put the path into *error; on success *error is left untouched.
std::optional<XmlDocumentText> InterfaceDocumentReader::decodedFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"Cannot read %1: %2"_s.arg(path, file.errorString());
        return std::nullopt;
    }
    QString reason;
    std::optional<XmlDocumentText> document = XmlDocumentText::decode(file.readAll(), &reason);
    if (!document)
        *error = u"Cannot read %1: %2"_s.arg(path, reason);
    return document;
}

InterfaceDocumentReader::InterfaceDocumentReader(const QString &text) : m_xml(text)
{
    setUp();
}

void InterfaceDocumentReader::setUp()
{
    // Names stay as written, so that a copy keeps any prefixes unchanged.
    m_xml.setNamespaceProcessing(false);
}

QXmlStreamReader::TokenType InterfaceDocumentReader::readNext()
{
    // Properties belong to a single start element, so they are cleared before each token.
    m_properties.clear();
    const QXmlStreamReader::TokenType type = m_xml.readNext();
    // When the guard stops the read, the token is reported as Invalid and the stack is left
    // unchanged.
    if (XmlEntityGuard::stopAtDeclarations(m_xml))
        return QXmlStreamReader::Invalid;
    if (type == QXmlStreamReader::StartElement)
        enterElement();
    else if (type == QXmlStreamReader::EndElement)
        m_stack.removeLast();
    return type;
}

QString InterfaceDocumentReader::readElementText()
{
    // The flag is checked before reading, because readRawElementText pops the element that holds
    // it.
    const bool base64 = contentIsBase64();
    const QString text = readRawElementText();
    // Base64 text is ASCII, so toLatin1 keeps its bytes, and the decoded bytes are read as UTF-8.
    return base64 ? QString::fromUtf8(QByteArray::fromBase64(text.toLatin1())) : text;
}

QString InterfaceDocumentReader::readRawElementText()
{
    // A child element inside the text raises an error; in that case the element is not popped.
    const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_xml.hasError())
        return {};
    // readElementText consumes the end element without readNext seeing it, so the pop happens here
    // to keep the stack balanced.
    m_stack.removeLast();
    return text;
}

bool InterfaceDocumentReader::contentIsBase64() const
{
    return !m_stack.isEmpty() && m_stack.last().base64Content;
}

QString InterfaceDocumentReader::errorString() const
{
    return u"%1 (line %2, column %3)"_s.arg(m_xml.errorString()).arg(m_xml.lineNumber()).arg(m_xml.columnNumber());
}

void InterfaceDocumentReader::enterElement()
{
    const QXmlStreamAttributes attributes = m_xml.attributes();
    // Only the root is checked, and the platform found there is used for every later element.
    if (m_stack.isEmpty()) {
        const QStringView type = attributes.value("type"_L1);
        const auto platform = InterfaceClassNames::platformOf(type);
        if (m_xml.qualifiedName() != "document"_L1 || !platform) {
            m_xml.raiseError(u"Unsupported interface document (root element \"%1\", type \"%2\")."_s.arg(
                m_xml.qualifiedName(), type));
            // The root is not pushed; after raiseError the reader reports hasError, and atEnd ends
            // the read loops.
            return;
        }
        m_platform = *platform;
    }

    InterfaceElement element;
    element.name = m_xml.qualifiedName().toString();
    element.id = attributes.value("id"_L1).toString();
    element.key = attributes.value("key"_L1).toString();
    // Only the exact value "YES" marks the content as base64.
    element.base64Content = attributes.value("base64-UTF8"_L1) == "YES"_L1;
    element.className = InterfaceClassNames::classOf(element.name, attributes.value("customClass"_L1), m_platform);
    if (!m_stack.isEmpty())
        element.index = m_stack.last().childCounts[element.name]++;
    m_stack.append(element);
    // The rules look at the whole stack, including the new element, so the element must be pushed
    // first.
    m_properties = LocalizablePropertyRules::propertiesOf(m_stack, attributes);
}
