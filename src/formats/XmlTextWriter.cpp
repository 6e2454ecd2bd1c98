#include "formats/XmlTextWriter.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
using Escape = XmlTextWriter::Escape;

// The longest reference written for one character ("&quot;").
constexpr qsizetype MaxReferenceLength = 6;

// Bit c is set for each character below 64 that needs a reference or leaving out in
// that place: every control character, the markup characters, and the quote that
// delimits the value. Line feeds and tabs stand as they are in texts only.
constexpr quint64 specialCharacters(Escape escape)
{
    quint64 mask = (quint64(1) << 0x20) - 1;
    if (escape == Escape::Text)
        mask &= ~((quint64(1) << '\n') | (quint64(1) << '\t'));
    mask |= (quint64(1) << '&') | (quint64(1) << '<') | (quint64(1) << '>');
    if (escape == Escape::Attribute)
        mask |= quint64(1) << '"';
    if (escape == Escape::SingleQuotedAttribute)
        mask |= quint64(1) << '\'';
    return mask;
}

// The reference for a character that must not stand as it is, or nullptr. Quotes stand
// as they are in texts and in attribute values delimited by the other quote.
const char *referenceFor(char16_t c, Escape escape)
{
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

// Writes the reference for c at out, or leaves c out; returns the new end.
char16_t *writeSpecial(char16_t *out, char16_t c, Escape escape, QString *leftOut)
{
    if (const char *reference = referenceFor(c, escape)) {
        while (*reference)
            *out++ = char16_t(*reference++);
    } else if (leftOut) {
        *leftOut += QChar(c);
    }
    return out;
}

#if defined(__SSE2__)
// Whether none of the eight characters at `in` needs care; some that need none may be
// taken for ones that do (line feeds in texts), which the caller then looks at one by one.
template<Escape escape> bool isPlainBlock(const char16_t *in)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    const auto equal = [&](char16_t c) { return _mm_cmpeq_epi16(block, _mm_set1_epi16(short(c))); };
    // Control characters: below 0x20, nothing is left after subtracting 0x1F.
    __m128i care = _mm_cmpeq_epi16(_mm_subs_epu16(block, _mm_set1_epi16(0x1F)), _mm_setzero_si128());
    care = _mm_or_si128(care, _mm_or_si128(equal(u'&'), _mm_or_si128(equal(u'<'), equal(u'>'))));
    // U+FFFE and U+FFFF.
    care = _mm_or_si128(care, _mm_cmpeq_epi16(_mm_or_si128(block, _mm_set1_epi16(1)), _mm_set1_epi16(-1)));
    // Surrogates, which must pair up.
    care = _mm_or_si128(
        care, _mm_cmpeq_epi16(_mm_and_si128(block, _mm_set1_epi16(short(0xF800))), _mm_set1_epi16(short(0xD800))));
    if constexpr (escape == Escape::Attribute)
        care = _mm_or_si128(care, equal(u'"'));
    if constexpr (escape == Escape::SingleQuotedAttribute)
        care = _mm_or_si128(care, equal(u'\''));
    return _mm_movemask_epi8(care) == 0;
}
#endif

// Writes the escaped text at out, which has room for MaxReferenceLength characters for
// each of the text's; returns the new end. One pass that copies as it checks, blocks of
// characters at a time where the processor can check them together.
template<Escape escape> char16_t *writeEscaped(char16_t *out, QStringView text, QString *leftOut)
{
    constexpr quint64 special = specialCharacters(escape);
    const char16_t *in = text.utf16();
    const char16_t *const end = in + text.size();
    while (in != end) {
#if defined(__SSE2__)
        if (end - in >= 8 && isPlainBlock<escape>(in)) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_loadu_si128(reinterpret_cast<const __m128i *>(in)));
            in += 8;
            out += 8;
            continue;
        }
#endif
        const char16_t c = *in++;
        if (QChar::isSurrogate(c)) {
            // A lone surrogate is no character at all; an encoder would write U+FFFD.
            if (QChar::isHighSurrogate(c) && in != end && QChar::isLowSurrogate(*in)) {
                *out++ = c;
                *out++ = *in++;
            } else if (leftOut) {
                *leftOut += QChar(c);
            }
        } else if (c < 64 ? (special >> c) & 1 : c >= 0xFFFE) {
            out = writeSpecial(out, c, escape, leftOut);
        } else {
            *out++ = c;
        }
    }
    return out;
}

char16_t *writeEscaped(char16_t *out, QStringView text, Escape escape, QString *leftOut)
{
    switch (escape) {
    case Escape::Text:
        return writeEscaped<Escape::Text>(out, text, leftOut);
    case Escape::Attribute:
        return writeEscaped<Escape::Attribute>(out, text, leftOut);
    case Escape::SingleQuotedAttribute:
        return writeEscaped<Escape::SingleQuotedAttribute>(out, text, leftOut);
    }
    return out;
}
} // namespace

void XmlTextWriter::appendEscaped(QString &output, QStringView text, Escape escape, QString *leftOut)
{
    const qsizetype start = output.size();
    output.resize(start + text.size() * MaxReferenceLength);
    char16_t *begin = reinterpret_cast<char16_t *>(output.data());
    output.truncate(writeEscaped(begin + start, text, escape, leftOut) - begin);
}

void XmlTextWriter::reserve(qsizetype size)
{
    if (m_end - m_begin < size)
        grow(size - (m_cursor - m_begin));
}

QString XmlTextWriter::takeText()
{
    m_text.truncate(m_cursor - m_begin);
    m_begin = m_cursor = m_end = nullptr;
    return std::exchange(m_text, QString());
}

void XmlTextWriter::writeStartDocument()
{
    append(u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>");
}

void XmlTextWriter::writeStartElement(const QString &name)
{
    writeStartTag(name);
    m_openElements.append(name);
    m_startTagOpen = true;
    m_hasChildElements = false;
}

void XmlTextWriter::writeAttribute(QStringView name, QStringView value)
{
    append(u' ');
    append(name);
    append(u"=\"");
    appendEscaped(value, Escape::Attribute);
    append(u'"');
}

void XmlTextWriter::writeTextElement(const QString &name, QStringView text)
{
    writeStartTag(name);
    if (text.isEmpty()) {
        append(u"/>");
    } else {
        append(u'>');
        appendEscaped(text, Escape::Text);
        append(u"</");
        append(name);
        append(u'>');
    }
    m_hasChildElements = true;
}

void XmlTextWriter::writeEndElement()
{
    const QString name = m_openElements.takeLast();
    if (m_startTagOpen) {
        append(u"/>");
    } else {
        if (m_hasChildElements)
            startLine();
        append(u"</");
        append(name);
        append(u'>');
    }
    m_startTagOpen = false;
    m_hasChildElements = true;
    if (m_openElements.isEmpty())
        append(u'\n');
}

void XmlTextWriter::writeStartTag(QStringView name)
{
    if (m_startTagOpen)
        append(u'>');
    m_startTagOpen = false;
    startLine();
    append(u'<');
    append(name);
}

void XmlTextWriter::startLine()
{
    // The line break and the usual depths of indentation in one copy.
    static constexpr char16_t lineStart[] = u"\n                                                                ";
    constexpr qsizetype maxSpaces = std::size(lineStart) - 2;
    qsizetype spaces = m_openElements.size() * 4;
    append(QStringView(lineStart, 1 + std::min(spaces, maxSpaces)));
    for (spaces -= maxSpaces; spaces > 0; spaces -= maxSpaces)
        append(QStringView(lineStart + 1, std::min(spaces, maxSpaces)));
}

void XmlTextWriter::append(QStringView text)
{
    ensureRoom(text.size());
    m_cursor = std::copy(text.utf16(), text.utf16() + text.size(), m_cursor);
}

void XmlTextWriter::appendEscaped(QStringView text, Escape escape)
{
    ensureRoom(text.size() * MaxReferenceLength);
    m_cursor = writeEscaped(m_cursor, text, escape, &m_leftOut);
}

// Doubles the room at least, so that a large document is copied only a few times.
void XmlTextWriter::grow(qsizetype size)
{
    const qsizetype used = m_cursor - m_begin;
    m_text.resize(std::max(used + size, 2 * m_text.size() + 4096));
    m_begin = reinterpret_cast<char16_t *>(m_text.data());
    m_cursor = m_begin + used;
    m_end = m_begin + m_text.size();
}
