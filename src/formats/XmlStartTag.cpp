/*
 * Finds one start tag in the raw document text by scanning back from the reader's offset to its
 * "<", then walks the tag's characters to answer three questions: whether it closes itself, what
 * indents it, and where an attribute's value lies. Every position it returns is an offset into the
 * whole source, so callers can splice the source directly.
 */
#include "formats/XmlStartTag.h"

namespace {
bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
} // namespace

XmlStartTag::XmlStartTag(QStringView source, qsizetype tagEnd)
    : m_source(source), m_start(source.lastIndexOf(u'<', tagEnd - 1)), m_end(tagEnd)
{ }

bool XmlStartTag::isEmptyElement() const
{
    // For "<a/>" at 0..4, index 2 holds "/"; the length check keeps m_end - 2 inside the tag.
    return m_end - m_start >= 2 && m_source[m_end - 2] == u'/';
}

std::optional<QStringView> XmlStartTag::indentationBefore(QStringView source, qsizetype position)
{
    qsizetype lineStart = position;
    while (lineStart > 0 && (source[lineStart - 1] == u' ' || source[lineStart - 1] == u'\t'))
        --lineStart;
    if (lineStart > 0 && source[lineStart - 1] != u'\n' && source[lineStart - 1] != u'\r')
        return std::nullopt;
    return source.sliced(lineStart, position - lineStart);
}

std::optional<XmlStartTag::AttributeValue> XmlStartTag::attributeValue(QStringView qualifiedName) const
{
    const QStringView tag = m_source.sliced(m_start, m_end - m_start);
    qsizetype i = 1;
    // Starts after "<" and skips the element name, so names are only looked for among the
    // attributes.
    while (i < tag.size() && !isSpace(tag[i]) && tag[i] != u'/' && tag[i] != u'>')
        ++i;
    for (;;) {
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] == u'/' || tag[i] == u'>')
            return std::nullopt;
        const qsizetype nameStart = i;
        while (i < tag.size() && !isSpace(tag[i]) && tag[i] != u'=')
            ++i;
        const QStringView name = tag.sliced(nameStart, i - nameStart);
        while (i < tag.size() && (isSpace(tag[i]) || tag[i] == u'='))
            ++i;
        if (i >= tag.size())
            return std::nullopt;
        // Whatever character follows "=" and any spaces is taken as the quote, and the value runs
        // to its next occurrence.
        const char16_t quote = tag[i].unicode();
        const qsizetype valueStart = ++i;
        while (i < tag.size() && tag[i] != quote)
            ++i;
        if (name == qualifiedName)
            return AttributeValue { m_start + valueStart, m_start + i, quote };
        ++i;
    }
}
