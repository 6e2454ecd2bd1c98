#include "formats/XmlTextWriter.h"

#include <algorithm>

namespace {
// Most characters need neither a reference nor leaving out: decided inline, before the
// switches below.
bool isPlain(char16_t c)
{
    if (c > u'>')
        return c < 0xFFFE;
    return c >= u' ' && c != u'&' && c != u'<' && c != u'>' && c != u'"' && c != u'\'';
}

// The reference for a character that must not stand as it is, or nullptr. Quotes stand
// as they are in texts and in attribute values delimited by the other quote.
const char *referenceFor(char16_t c, XmlTextWriter::Escape escape)
{
    using Escape = XmlTextWriter::Escape;
    const bool inAttribute = escape != Escape::Text;
    switch (c) {
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    // A raw carriage return reads back as a line feed.
    case u'\r':
        return "&#13;";
    case u'"':
        return escape == Escape::Attribute ? "&quot;" : nullptr;
    case u'\'':
        return escape == Escape::SingleQuotedAttribute ? "&apos;" : nullptr;
    // Attribute values turn raw line feeds and tabs into spaces on reading.
    case u'\n':
        return inAttribute ? "&#10;" : nullptr;
    case u'\t':
        return inAttribute ? "&#9;" : nullptr;
    default:
        return nullptr;
    }
}
} // namespace

bool XmlTextWriter::isStorable(char16_t c)
{
    return c >= 0x20 ? c < 0xFFFE : c == u'\t' || c == u'\n' || c == u'\r';
}

void XmlTextWriter::appendEscaped(QString &output, QStringView text, Escape escape, QString *leftOut)
{
    // Copies runs of plain characters in one go.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isPlain(c))
            continue;
        const char *reference = referenceFor(c, escape);
        const bool storable = isStorable(c);
        if (!reference && storable)
            continue;
        output += text.sliced(runStart, i - runStart);
        if (reference)
            output += QLatin1String(reference);
        else if (leftOut)
            *leftOut += QChar(c);
        runStart = i + 1;
    }
    output += text.sliced(runStart);
}

void XmlTextWriter::writeStartDocument()
{
    m_output += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>");
}

void XmlTextWriter::writeStartElement(const QString &name)
{
    closeStartTag();
    startLine();
    m_output += u'<';
    m_output += name;
    m_openElements.append(name);
    m_startTagOpen = true;
    m_hasChildElements = false;
}

void XmlTextWriter::writeAttribute(QStringView name, QStringView value)
{
    m_output += u' ';
    m_output += name;
    m_output += QLatin1String("=\"");
    appendEscaped(m_output, value, Escape::Attribute, &m_leftOut);
    m_output += u'"';
}

void XmlTextWriter::writeTextElement(const QString &name, const QString &text)
{
    writeStartElement(name);
    if (text.isEmpty()) {
        m_output += QLatin1String("/>");
    } else {
        m_output += u'>';
        appendEscaped(m_output, text, Escape::Text, &m_leftOut);
        m_output += QLatin1String("</");
        m_output += name;
        m_output += u'>';
    }
    m_openElements.removeLast();
    m_startTagOpen = false;
    m_hasChildElements = true;
}

void XmlTextWriter::writeEndElement()
{
    const QString name = m_openElements.takeLast();
    if (m_startTagOpen) {
        m_output += QLatin1String("/>");
    } else {
        if (m_hasChildElements)
            startLine();
        m_output += QLatin1String("</");
        m_output += name;
        m_output += u'>';
    }
    m_startTagOpen = false;
    m_hasChildElements = true;
    if (m_openElements.isEmpty())
        m_output += u'\n';
}

void XmlTextWriter::closeStartTag()
{
    if (m_startTagOpen)
        m_output += u'>';
    m_startTagOpen = false;
}

void XmlTextWriter::startLine()
{
    // The line break and the usual depths of indentation in one append.
    static const QString lineStart = QLatin1Char('\n') + QString(64, u' ');
    const QStringView spaces = QStringView(lineStart).sliced(1);
    qsizetype left = m_openElements.size() * 4;
    const qsizetype first = std::min(left, spaces.size());
    m_output += QStringView(lineStart).first(1 + first);
    for (left -= first; left > 0; left -= spaces.size())
        m_output += spaces.left(left);
}
