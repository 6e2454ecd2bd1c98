/*
 * Reads XML in one forward pass, moving m_position toward m_end over the decoded UTF-16 text and
 * handing each start tag, attribute, end tag and run of character data to the XliffContentBuilder
 * as soon as it is read. parseDocument reads an optional declaration, the comments and processing
 * instructions around the root, and the root through parseContent, and it requires the text to end
 * after them. parseContent loops while the stack m_openElements is not empty, choosing a routine
 * from the next one or two characters. Prefixes declared by xmlns: attributes are pushed on
 * m_declaredPrefixes, and each open element records how many were declared before it so that its
 * end tag can drop its own. m_attributes and m_buffer are reused from tag to tag, and the first
 * false ends the whole parse.
 */
#include "formats/XliffFastParser.h"

#include "formats/XliffContentBuilder.h"
#include "formats/XmlCharacters.h"

#include <algorithm>
#include <utility>

namespace {
// hasValidPrefixes compares attributes pair by pair, so 64 attributes cost at most 64 × 63 / 2 =
// 2016 comparisons per tag.
constexpr qsizetype MaximumAttributeCount = 64;
} // namespace

bool XliffFastParser::parse(QStringView text, XliffContentBuilder &builder)
{
    return XliffFastParser(text, builder).parseDocument();
}

XliffFastParser::XliffFastParser(QStringView text, XliffContentBuilder &builder)
    : m_position(text.utf16()), m_end(text.utf16() + text.size()), m_builder(builder)
{ }

bool XliffFastParser::parseDocument()
{
    // A declaration is read only when "<?xml" is followed by whitespace, and the length test keeps
    // index 5 inside the text. "<?xml-stylesheet …?>" goes to parseMisc instead, which reads it as
    // a processing instruction.
    if (QStringView(m_position, m_end).startsWith(u"<?xml") && m_end - m_position > 5
        && XmlCharacters::isWhitespace(m_position[5]) && !parseXmlDeclaration())
        return false;
    // parseMisc stops at anything that is not a comment or processing instruction, so the root
    // must begin right there with '<'. Leading text, or an empty text, fails.
    if (!parseMisc() || m_position == m_end || *m_position != u'<' || !parseContent())
        return false;
    // Only comments, processing instructions and whitespace may follow the root; any other
    // trailing character fails.
    return parseMisc() && m_position == m_end;
}

// The declaration says version 1.0; the text was decoded by the encoding it names.
bool XliffFastParser::parseXmlDeclaration()
{
    // Skips "<?xml". The whitespace after it was checked by the caller and comes back as `spaced`
    // on the first pass of the loop.
    m_position += 5;
    QStringView names[3];
    QStringView values[3];
    qsizetype count = 0;
    // Each pseudo-attribute must follow whitespace, and at most three are kept. Values may hold
    // only name characters ("1.0", "UTF-8", "yes"), so any other character stops the scan before
    // the closing quote and skipChar(quote) fails.
    for (;;) {
        const bool spaced = skipWhitespace();
        if (skipLiteral(u"?>"))
            break;
        if (!spaced || count == 3 || !parseName(&names[count]))
            return false;
        skipWhitespace();
        if (!skipChar(u'='))
            return false;
        skipWhitespace();
        if (m_position == m_end || (*m_position != u'"' && *m_position != u'\''))
            return false;
        const char16_t quote = *m_position++;
        const char16_t *start = m_position;
        while (m_position < m_end && XmlCharacters::isNameChar(*m_position))
            ++m_position;
        values[count++] = QStringView(start, m_position);
        if (!skipChar(quote))
            return false;
    }
    // The order is fixed: version, then optionally encoding, then optionally standalone.
    // version="1.0" standalone="yes" gives next 2 == count and passes. version, standalone,
    // encoding stops at next 2 with count 3 and fails.
    if (count == 0 || names[0] != u"version" || values[0] != u"1.0")
        return false;
    qsizetype next = 1;
    // An encoding name starts with a letter; QXmlStreamReader reports one that does not.
    if (next < count && names[next] == u"encoding") {
        const QStringView encoding = values[next++];
        if (encoding.isEmpty()
            || !((encoding[0] >= u'A' && encoding[0] <= u'Z') || (encoding[0] >= u'a' && encoding[0] <= u'z')))
            return false;
    }
    if (next < count && names[next] == u"standalone") {
        if (values[next] != u"yes" && values[next] != u"no")
            return false;
        ++next;
    }
    return next == count;
}

// Whitespace, comments and processing instructions before and after the root element.
bool XliffFastParser::parseMisc()
{
    // Returns true at the first thing that is neither a comment nor a processing instruction; the
    // caller decides whether that thing is allowed.
    for (;;) {
        skipWhitespace();
        const QStringView rest(m_position, m_end);
        if (rest.startsWith(u"<!--")) {
            if (!parseComment())
                return false;
        } else if (rest.startsWith(u"<?")) {
            if (!parseProcessingInstruction())
                return false;
        } else {
            return true;
        }
    }
}

// The root element and everything in it.
bool XliffFastParser::parseContent()
{
    // An empty root such as <xliff/> pushes nothing on the stack, so the loop below never runs.
    if (!parseStartTag())
        return false;
    while (!m_openElements.empty()) {
        if (m_position == m_end)
            return false;
        bool parsed = false;
        if (*m_position == u'&') {
            // Each reference is delivered as its own characters call. "a&amp;b" reaches the
            // builder as "a", "&" and "b".
            m_buffer.resize(0);
            if ((parsed = parseReference(m_buffer)))
                m_builder.characters(m_buffer);
        } else if (*m_position != u'<') {
            parsed = parseText();
        } else if (m_end - m_position < 2) {
            // A '<' among the last two characters cannot start any markup.
            return false;
        } else if (m_position[1] == u'/') {
            parsed = parseEndTag();
        } else if (m_position[1] == u'?') {
            parsed = parseProcessingInstruction();
        } else if (m_position[1] != u'!') {
            parsed = parseStartTag();
        } else {
            const QStringView rest(m_position, m_end);
            // Within content, "<!" is allowed only before a comment or a CDATA section, so a
            // DOCTYPE or other declaration fails here.
            parsed = rest.startsWith(u"<!--") ? parseComment() : rest.startsWith(u"<![CDATA[") && parseCData();
        }
        if (!parsed)
            return false;
    }
    return true;
}

bool XliffFastParser::parseStartTag()
{
    ++m_position;
    // The prefix count from before this tag is what the element's end tag, or its empty-tag close,
    // truncates back to.
    const qsizetype declaredPrefixCount = qsizetype(m_declaredPrefixes.size());
    QualifiedName name;
    if (!parseQualifiedName(&name))
        return false;
    qsizetype count = 0;
    bool isEmpty = false;
    for (;;) {
        const bool spaced = skipWhitespace();
        if (skipChar(u'>'))
            break;
        if ((isEmpty = skipLiteral(u"/>")))
            break;
        // Duplicates are looked for pair by pair: hostile numbers of attributes are left
        // to the full parser.
        if (!spaced || count == MaximumAttributeCount)
            return false;
        // m_attributes only grows, and its entries are reused from earlier tags, so `count`, not
        // the vector's size, tells how many belong to this tag.
        if (count == qsizetype(m_attributes.size()))
            m_attributes.emplace_back();
        Attribute &attribute = m_attributes[count++];
        if (!parseQualifiedName(&attribute.qualifiedName))
            return false;
        skipWhitespace();
        if (!skipChar(u'='))
            return false;
        skipWhitespace();
        if (!parseAttributeValue(attribute))
            return false;
    }
    // All xmlns: attributes are declared before any prefix is checked, so an attribute or the
    // element may use a prefix declared later in the same tag.
    if (!declareNamespaces(count) || !hasValidPrefixes(count))
        return false;
    if (!name.prefix.isNull() && (name.prefix == u"xml" || name.prefix == u"xmlns" || !isDeclared(name.prefix)))
        return false;

    // The builder gets the element's local name only, but each attribute's full qualified name.
    m_builder.startElement(name.localName);
    for (qsizetype i = 0; i < count; ++i)
        m_builder.attribute(m_attributes[i].qualifiedName.name, m_attributes[i].value);
    if (isEmpty) {
        m_builder.endElement();
        // An empty element closes at once, and the prefixes it declared go out of scope with it.
        m_declaredPrefixes.resize(declaredPrefixCount);
    } else {
        m_openElements.push_back({ name.name, declaredPrefixCount });
    }
    return true;
}

// Resolves references and turns each line end, tab or line feed into a space.
bool XliffFastParser::parseAttributeValue(Attribute &attribute)
{
    if (m_position == m_end || (*m_position != u'"' && *m_position != u'\''))
        return false;
    const char16_t quote = *m_position++;
    const char16_t *start = m_position;
    bool isResolved = false;
    for (;;) {
        // A '<' in a value is not allowed, and neither is a value that never closes.
        if (m_position == m_end || *m_position == u'<')
            return false;
        const char16_t c = *m_position;
        if (c == quote)
            break;
        const bool needsResolving = c == u'&' || c == u'\t' || c == u'\n' || c == u'\r';
        // The resolved copy is made only at the first character that must change, so plain values
        // stay views into the text. For a&amp;b, resolved starts as "a", gets '&' from the
        // reference and then 'b'.
        if (needsResolving && !std::exchange(isResolved, true))
            attribute.resolved = QStringView(start, m_position).toString();
        if (c == u'&') {
            if (!parseReference(attribute.resolved))
                return false;
        } else if (needsResolving) {
            attribute.resolved.append(u' ');
            // CR LF yields one space, not two: "x\r\ny" becomes "x y".
            if (*m_position++ == u'\r' && m_position < m_end && *m_position == u'\n')
                ++m_position;
        } else {
            const char16_t *character = m_position;
            if (!XmlCharacters::skipCharacter(m_position, m_end))
                return false;
            if (isResolved)
                attribute.resolved.append(QStringView(character, m_position));
        }
    }
    attribute.value = isResolved ? QStringView(attribute.resolved) : QStringView(start, m_position);
    ++m_position;
    return true;
}

bool XliffFastParser::declareNamespaces(qsizetype attributeCount)
{
    // Only prefixed declarations (xmlns:p) are recorded; the default xmlns="…" has no prefix and
    // is skipped here.
    for (qsizetype i = 0; i < attributeCount; ++i) {
        const Attribute &attribute = m_attributes[i];
        if (attribute.qualifiedName.prefix != u"xmlns")
            continue;
        const QStringView declared = attribute.qualifiedName.localName;
        // An empty value for a prefixed declaration fails, and so does a declaration of the
        // prefixes xml or xmlns.
        if (attribute.value.isEmpty() || declared == u"xml" || declared == u"xmlns")
            return false;
        m_declaredPrefixes.push_back(declared);
    }
    return true;
}

// Every attribute prefix is declared, and no attribute comes twice. Two prefixed
// attributes of one local name are left to the full parser, which knows whether their
// prefixes name one namespace.
bool XliffFastParser::hasValidPrefixes(qsizetype attributeCount) const
{
    for (qsizetype i = 0; i < attributeCount; ++i) {
        const QualifiedName &name = m_attributes[i].qualifiedName;
        // The prefix xml needs no declaration, and xmlns marks the declarations themselves.
        if (!name.prefix.isNull() && name.prefix != u"xml" && name.prefix != u"xmlns" && !isDeclared(name.prefix))
            return false;
        for (qsizetype j = 0; j < i; ++j) {
            const QualifiedName &other = m_attributes[j].qualifiedName;
            // a:id together with b:id fails even when both prefixes name different namespaces. id
            // together with a:id passes, because the first has no prefix.
            if (other.name == name.name
                || (!name.prefix.isNull() && !other.prefix.isNull() && other.localName == name.localName))
                return false;
        }
    }
    return true;
}

bool XliffFastParser::parseEndTag()
{
    m_position += 2;
    QualifiedName name;
    if (!parseQualifiedName(&name))
        return false;
    skipWhitespace();
    // The match is on the name as written, so <a:x> closed by </b:x> fails even if both prefixes
    // name one namespace.
    if (!skipChar(u'>') || name.name != m_openElements.back().qualifiedName)
        return false;
    m_declaredPrefixes.resize(m_openElements.back().declaredPrefixCount);
    m_openElements.pop_back();
    m_builder.endElement();
    return true;
}

bool XliffFastParser::parseText()
{
    const char16_t *start = m_position;
    const char16_t *position = m_position;
    bool hasCarriageReturn = false;
    while (position < m_end) {
        const char16_t c = *position;
        // ASCII passes on isPlainAsciiText, and anything from 128 up to just below 0xD800 passes
        // with no further test. Markup characters, carriage returns, surrogates and anything above
        // go through the slower checks below.
        if (c < 128 ? XmlCharacters::isPlainAsciiText(c) : c < 0xD800) {
            ++position;
            continue;
        }
        if (c == u'<' || c == u'&')
            break;
        // "]]>" may not appear in character data.
        if (c == u']' && m_end - position >= 3 && position[1] == u']' && position[2] == u'>')
            return false;
        hasCarriageReturn |= c == u'\r';
        if (!XmlCharacters::skipCharacter(position, m_end))
            return false;
    }
    m_position = position;
    emitCharacters(QStringView(start, position), hasCarriageReturn);
    return true;
}

// Appends the character that a character reference or predefined entity stands for.
bool XliffFastParser::parseReference(QString &resolved)
{
    ++m_position;
    if (m_position < m_end && *m_position == u'#') {
        const bool isHex = ++m_position < m_end && *m_position == u'x';
        m_position += isHex ? 1 : 0;
        const char16_t *digits = m_position;
        char32_t code = 0;
        // Accumulation stops once the code exceeds 0x10FFFF, so it cannot overflow: the largest
        // reachable value is 0x10FFFF × 16 + 15. A further digit is then not ';', and the
        // reference fails.
        for (; m_position < m_end && code <= 0x10FFFF; ++m_position) {
            const char16_t c = *m_position;
            const int digit = c >= u'0' && c <= u'9'                ? c - u'0'
                : isHex && (c | 0x20) >= u'a' && (c | 0x20) <= u'f' ? (c | 0x20) - u'a' + 10
                                                                    : -1;
            if (digit < 0)
                break;
            code = code * (isHex ? 16 : 10) + char32_t(digit);
        }
        // Fails on "&#;", on a missing ';', and on a code that isCodePoint refuses. "&#x41;"
        // yields 0x41.
        if (m_position == digits || !skipChar(u';') || !XmlCharacters::isCodePoint(code))
            return false;
        // A code above 0xFFFF is appended as a surrogate pair.
        resolved.append(QChar::fromUcs4(code));
        return true;
    }
    QStringView name;
    if (!parseName(&name) || !skipChar(u';'))
        return false;
    static constexpr std::pair<const char16_t *, char16_t> predefined[]
        = { { u"lt", u'<' }, { u"gt", u'>' }, { u"amp", u'&' }, { u"apos", u'\'' }, { u"quot", u'"' } };
    for (const auto &[entity, character] : predefined) {
        if (name == QStringView(entity)) {
            resolved.append(QChar(character));
            return true;
        }
    }
    // Any other named entity would need a DTD, so the document is not read here.
    return false;
}

bool XliffFastParser::parseCData()
{
    // Skips "<![CDATA[", nine characters. The "]]>" found by the loop is skipped after the text is
    // emitted.
    m_position += 9;
    const char16_t *start = m_position;
    bool hasCarriageReturn = false;
    for (;;) {
        if (m_position == m_end)
            return false;
        if (*m_position == u']' && m_end - m_position >= 3 && m_position[1] == u']' && m_position[2] == u'>')
            break;
        hasCarriageReturn |= *m_position == u'\r';
        if (!XmlCharacters::skipCharacter(m_position, m_end))
            return false;
    }
    emitCharacters(QStringView(start, m_position), hasCarriageReturn);
    m_position += 3;
    return true;
}

bool XliffFastParser::parseComment()
{
    m_position += 4;
    while (m_position < m_end) {
        // The first "--" must end the comment, as XML requires, so "a--b" inside a comment fails.
        if (*m_position == u'-' && m_end - m_position >= 2 && m_position[1] == u'-') {
            m_position += 2;
            return skipChar(u'>');
        }
        if (!XmlCharacters::skipCharacter(m_position, m_end))
            return false;
    }
    return false;
}

bool XliffFastParser::parseProcessingInstruction()
{
    m_position += 2;
    QStringView target;
    // A target spelled "xml" in any case is reserved, so a second declaration, or one not at the
    // start, fails.
    if (!parseName(&target) || target.compare(u"xml", Qt::CaseInsensitive) == 0)
        return false;
    if (skipLiteral(u"?>"))
        return true;
    // The target must be followed by whitespace or by "?>" at once.
    if (!skipWhitespace())
        return false;
    while (m_position < m_end) {
        if (skipLiteral(u"?>"))
            return true;
        if (!XmlCharacters::skipCharacter(m_position, m_end))
            return false;
    }
    return false;
}

bool XliffFastParser::parseName(QStringView *name)
{
    const char16_t *start = m_position;
    const char16_t *position = m_position;
    if (position == m_end || !XmlCharacters::isNameStart(*position))
        return false;
    while (++position < m_end && XmlCharacters::isNameChar(*position)) { }
    *name = QStringView(start, position);
    m_position = position;
    return true;
}

// A name with at most one colon, between two names.
bool XliffFastParser::parseQualifiedName(QualifiedName *name)
{
    const char16_t *start = m_position;
    QStringView first;
    if (!parseName(&first))
        return false;
    name->prefix = QStringView();
    name->localName = first;
    // Only one colon is taken. In "a:b:c" the second colon is left for the caller, where it fails
    // as an unexpected character.
    if (skipChar(u':')) {
        name->prefix = first;
        if (!parseName(&name->localName))
            return false;
    }
    // `name` spans the prefix, the colon and the local name exactly as written, which is what end
    // tags and duplicate checks compare.
    name->name = QStringView(start, m_position);
    return true;
}

bool XliffFastParser::skipWhitespace()
{
    const char16_t *start = m_position;
    while (m_position < m_end && XmlCharacters::isWhitespace(*m_position))
        ++m_position;
    // Callers use the result to require whitespace between attributes and after a processing
    // instruction's target.
    return m_position != start;
}

bool XliffFastParser::skipLiteral(std::u16string_view literal)
{
    if (m_end - m_position < qsizetype(literal.size()) || !std::equal(literal.begin(), literal.end(), m_position))
        return false;
    m_position += literal.size();
    return true;
}

bool XliffFastParser::skipChar(char16_t c)
{
    if (m_position == m_end || *m_position != c)
        return false;
    ++m_position;
    return true;
}

bool XliffFastParser::isDeclared(QStringView prefix) const
{
    // Searching from the back finds the innermost declarations first. Only presence matters, so a
    // prefix declared again on a nested element is simply listed twice.
    return std::find(m_declaredPrefixes.rbegin(), m_declaredPrefixes.rend(), prefix) != m_declaredPrefixes.rend();
}

// Line ends come as line feeds, whether written as CR LF or a lone CR.
void XliffFastParser::emitCharacters(QStringView text, bool hasCarriageReturn)
{
    if (!hasCarriageReturn) {
        m_builder.characters(text);
        return;
    }
    m_buffer = text.toString();
    // CR LF is replaced before lone CRs, so "a\r\nb\rc" becomes "a\nb\nc". The other order would
    // turn each CR LF into two line feeds.
    m_buffer.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    m_builder.characters(m_buffer);
}
