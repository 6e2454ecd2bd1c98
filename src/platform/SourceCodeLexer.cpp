#include "platform/SourceCodeLexer.h"

#include <QString>

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Non-ASCII characters count as identifier characters: Swift allows them in names,
// and anywhere else they are at least not the start of a literal or a comment.
bool isIdentifierCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isDigit(c) || c == u'_' || c == u'$' || c >= 0x80;
}

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

} // namespace

SourceCodeLexer::SourceCodeLexer(QStringView source, Language language) : m_source(source), m_language(language)
{ }

SourceCodeLexer::Language SourceCodeLexer::languageOfFile(QStringView fileName)
{
    return fileName.endsWith(u".swift", Qt::CaseInsensitive) ? Language::Swift : Language::CFamily;
}

SourceCodeLexer::Token SourceCodeLexer::next()
{
    if (!skipSpaceAndComments())
        return {};
    const char16_t c = m_source[m_position].unicode();
    if (isDigit(c))
        return lexNumber();
    if (isIdentifierCharacter(c))
        return lexIdentifier();
    if (c == u'"')
        return lexQuoted(m_language == Language::Swift && hasRunAt(m_position, u'"', 3) ? 3 : 1, 0);
    if (c == u'@' && hasAt(m_position + 1, u'"')) {
        ++m_position;
        return lexQuoted(1, 0);
    }
    if (c == u'\'' && m_language == Language::CFamily)
        return lexCharacterLiteral();
    if (c == u'#' && m_language == Language::Swift)
        return lexSwiftHash();
    return lexPunctuation();
}

bool SourceCodeLexer::skipSpaceAndComments()
{
    while (m_position < m_source.size()) {
        const char16_t c = m_source[m_position].unicode();
        if (c <= u' ') {
            ++m_position;
        } else if (c == u'/' && hasAt(m_position + 1, u'/')) {
            const qsizetype end = m_source.indexOf(u'\n', m_position);
            m_position = end < 0 ? m_source.size() : end;
        } else if (c == u'/' && hasAt(m_position + 1, u'*')) {
            skipBlockComment();
        } else {
            return true;
        }
    }
    return false;
}

// Swift block comments nest; C ones end at the first "*/". An open comment runs to the end.
void SourceCodeLexer::skipBlockComment()
{
    const bool nested = m_language == Language::Swift;
    int depth = 1;
    m_position += 2;
    while (m_position < m_source.size() && depth > 0) {
        const char16_t c = m_source[m_position].unicode();
        if (c == u'*' && hasAt(m_position + 1, u'/')) {
            --depth;
            m_position += 2;
        } else if (nested && c == u'/' && hasAt(m_position + 1, u'*')) {
            ++depth;
            m_position += 2;
        } else {
            ++m_position;
        }
    }
}

SourceCodeLexer::Token SourceCodeLexer::lexIdentifier()
{
    const qsizetype start = m_position;
    while (m_position < m_source.size() && isIdentifierCharacter(m_source[m_position].unicode()))
        ++m_position;
    const Token word = token(Kind::Identifier, start);
    if (m_language == Language::CFamily && hasAt(m_position, u'"') && word.text.endsWith(u'R')) {
        static constexpr QStringView rawPrefixes[] = { u"R", u"LR", u"uR", u"UR", u"u8R" };
        for (const QStringView prefix : rawPrefixes) {
            if (word.text == prefix)
                return lexCppRawString();
        }
    }
    return word;
}

// Also takes C++14 digit separators (1'000) so that they do not open a character literal.
SourceCodeLexer::Token SourceCodeLexer::lexNumber()
{
    const qsizetype start = m_position;
    while (m_position < m_source.size()) {
        const char16_t c = m_source[m_position].unicode();
        const bool separator = c == u'\'' && m_language == Language::CFamily && m_position + 1 < m_source.size()
            && isIdentifierCharacter(m_source[m_position + 1].unicode());
        if (!isIdentifierCharacter(c) && c != u'.' && !separator)
            break;
        ++m_position;
    }
    return token(Kind::Other, start);
}

// A string between `quotes` double quotes (1, or 3 for Swift's multi-line strings), with
// `hashes` number signs around it for Swift's raw strings, where only "\#" escapes.
// Only a plain one-line literal without interpolation yields a StringLiteral; a line
// break ends an unterminated one-line literal so that a stray quote cannot swallow the file.
SourceCodeLexer::Token SourceCodeLexer::lexQuoted(qsizetype quotes, qsizetype hashes)
{
    const bool multiline = quotes > 1;
    bool plain = hashes == 0 && !multiline;
    m_position += quotes;
    const qsizetype start = m_position;
    while (m_position < m_source.size()) {
        const char16_t c = m_source[m_position].unicode();
        if (c == u'"' && hasRunAt(m_position, u'"', quotes) && hasRunAt(m_position + quotes, u'#', hashes)) {
            const QStringView content = m_source.sliced(start, m_position - start);
            m_position += quotes + hashes;
            return plain ? Token { Kind::StringLiteral, content } : Token { Kind::Other, content };
        }
        if (!multiline && isLineBreak(c))
            return token(Kind::Other, start);
        if (c == u'\\' && hasRunAt(m_position + 1, u'#', hashes)) {
            m_position += 1 + hashes;
            if (m_language == Language::Swift && hasAt(m_position, u'(')) {
                ++m_position;
                skipInterpolation();
                plain = false;
                continue;
            }
        }
        ++m_position;
    }
    m_position = m_source.size();
    return token(Kind::Other, start);
}

// The tokens of "\( ... )" up to its closing parenthesis; they may hold string literals of their own.
void SourceCodeLexer::skipInterpolation()
{
    int depth = 1;
    for (Token inner = next(); inner.kind != Kind::End; inner = next()) {
        if (inner.kind == Kind::OpenParen)
            ++depth;
        else if (inner.kind == Kind::CloseParen && --depth == 0)
            return;
    }
}

SourceCodeLexer::Token SourceCodeLexer::lexCharacterLiteral()
{
    const qsizetype start = m_position++;
    while (m_position < m_source.size()) {
        const char16_t c = m_source[m_position].unicode();
        if (isLineBreak(c))
            break;
        m_position += c == u'\\' ? 2 : 1;
        if (c == u'\'')
            break;
    }
    m_position = qMin(m_position, m_source.size());
    return token(Kind::Other, start);
}

// R"delimiter( ... )delimiter" with the position on the opening quote.
SourceCodeLexer::Token SourceCodeLexer::lexCppRawString()
{
    const qsizetype start = m_position;
    const qsizetype open = m_source.indexOf(u'(', start);
    if (open < 0 || open - start > 17) // the delimiter has at most 16 characters
        return lexQuoted(1, 0);
    const QString terminator = u')' + m_source.sliced(start + 1, open - start - 1).toString() + u'"';
    const qsizetype end = m_source.indexOf(terminator, open + 1);
    m_position = end < 0 ? m_source.size() : end + terminator.size();
    return token(Kind::Other, start);
}

SourceCodeLexer::Token SourceCodeLexer::lexSwiftHash()
{
    const qsizetype start = m_position;
    qsizetype quote = start;
    while (hasAt(quote, u'#'))
        ++quote;
    if (!hasAt(quote, u'"')) {
        ++m_position;
        return token(Kind::Other, start);
    }
    m_position = quote;
    return lexQuoted(hasRunAt(quote, u'"', 3) ? 3 : 1, quote - start);
}

SourceCodeLexer::Token SourceCodeLexer::lexPunctuation()
{
    const qsizetype start = m_position++;
    switch (m_source[start].unicode()) {
    case u'(':
        return token(Kind::OpenParen, start);
    case u')':
        return token(Kind::CloseParen, start);
    case u'[':
    case u'{':
        return token(Kind::OpenBracket, start);
    case u']':
    case u'}':
        return token(Kind::CloseBracket, start);
    case u',':
        return token(Kind::Comma, start);
    case u':':
        if (!hasAt(m_position, u':'))
            return token(Kind::Colon, start);
        ++m_position; // C++ scope operator
        return token(Kind::Other, start);
    default:
        return token(Kind::Other, start);
    }
}

bool SourceCodeLexer::hasAt(qsizetype position, char16_t c) const
{
    return position < m_source.size() && m_source[position] == c;
}

bool SourceCodeLexer::hasRunAt(qsizetype position, char16_t c, qsizetype count) const
{
    for (qsizetype i = 0; i < count; ++i) {
        if (!hasAt(position + i, c))
            return false;
    }
    return true;
}

SourceCodeLexer::Token SourceCodeLexer::token(Kind kind, qsizetype start) const
{
    return { kind, m_source.sliced(start, m_position - start) };
}
