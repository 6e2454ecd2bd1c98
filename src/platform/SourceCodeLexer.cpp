#include "platform/SourceCodeLexer.h"

#include <QString>
#include <QVarLengthArray>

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
    if (const std::optional<StringOpener> opener = stringOpener()) {
        m_position += opener->prefix;
        return lexQuoted(opener->quotes, opener->hashes);
    }
    if (c == u'\'' && m_language == Language::CFamily)
        return lexCharacterLiteral();
    return lexPunctuation();
}

// "...", @"...", and in Swift """...""" and the raw #"..."# with any number of hashes.
std::optional<SourceCodeLexer::StringOpener> SourceCodeLexer::stringOpener() const
{
    if (hasAt(m_position, u'@'))
        return hasAt(m_position + 1, u'"') ? std::optional(StringOpener { 1, 1, 0 }) : std::nullopt;
    qsizetype quote = m_position;
    while (m_language == Language::Swift && hasAt(quote, u'#'))
        ++quote;
    if (!hasAt(quote, u'"'))
        return std::nullopt;
    const qsizetype hashes = quote - m_position;
    const qsizetype quotes = m_language == Language::Swift && hasRunAt(quote, u'"', 3) ? 3 : 1;
    return StringOpener { hashes, quotes, hashes };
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
// Interpolations ("\( ... )") may hold literals with interpolations of their own, to any
// depth: they are followed on a stack of their own, never by recursion.
SourceCodeLexer::Token SourceCodeLexer::lexQuoted(qsizetype quotes, qsizetype hashes)
{
    struct OpenLiteral
    {
        qsizetype quotes;
        qsizetype hashes;
        int interpolationParentheses = 0; // inside "\( ... )" while above 0
    };
    QVarLengthArray<OpenLiteral, 4> open { OpenLiteral { quotes, hashes } };
    bool plain = hashes == 0 && quotes == 1;
    m_position += quotes;
    const qsizetype start = m_position;
    while (!open.isEmpty()) {
        OpenLiteral &literal = open.last();
        if (literal.interpolationParentheses > 0) {
            if (!skipSpaceAndComments())
                break;
            if (const std::optional<StringOpener> opener = stringOpener()) {
                m_position += opener->prefix + opener->quotes;
                open.append({ opener->quotes, opener->hashes });
                continue;
            }
            const Kind kind = next().kind;
            if (kind == Kind::OpenParen)
                ++literal.interpolationParentheses;
            else if (kind == Kind::CloseParen)
                --literal.interpolationParentheses;
            continue;
        }
        if (m_position >= m_source.size())
            break;
        const char16_t c = m_source[m_position].unicode();
        const bool multiline = literal.quotes > 1;
        if (c == u'"' && hasRunAt(m_position, u'"', literal.quotes)
            && hasRunAt(m_position + literal.quotes, u'#', literal.hashes)) {
            const QStringView content = m_source.sliced(start, m_position - start);
            m_position += literal.quotes + literal.hashes;
            open.removeLast();
            if (open.isEmpty())
                return plain ? Token { Kind::StringLiteral, content } : Token { Kind::Other, content };
            continue;
        }
        if (!multiline && isLineBreak(c)) {
            if (open.size() == 1)
                return token(Kind::Other, start);
            // The interpolation around it goes on after the line break.
            open.removeLast();
            continue;
        }
        if (c == u'\\' && hasRunAt(m_position + 1, u'#', literal.hashes)) {
            m_position += 1 + literal.hashes;
            if (m_language == Language::Swift && hasAt(m_position, u'(')) {
                ++m_position;
                literal.interpolationParentheses = 1;
                plain = false;
                continue;
            }
        }
        ++m_position;
    }
    m_position = m_source.size();
    return token(Kind::Other, start);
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
