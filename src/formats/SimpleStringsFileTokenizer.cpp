#include "formats/SimpleStringsFileTokenizer.h"

#include "formats/StringsTokenText.h"
#include "platform/CharacterSearch.h"
#include "platform/Exception.h"

#include <utility>

const QString SimpleStringsFileTokenizer::TokenizeErrorName
    = QStringLiteral("XRSimpleStringsFileTokenizerTokenizeError");
const QString SimpleStringsFileTokenizer::UnterminatedCommentErrorName
    = QStringLiteral("XRSimpleStringsFileTokenizerUnterminatedCommentError");
const QString SimpleStringsFileTokenizer::ErrorFilePositionKey
    = QStringLiteral("XRSimpleStringsFileTokenizerErrorFilePosition");

namespace {

// The punctuation that Apple's reader takes into an unquoted word, as in
// com_example_app.dimensions or a/b:c-d$.
bool isBareWordPunctuation(QChar c)
{
    switch (c.unicode()) {
    case u'_':
    case u'$':
    case u':':
    case u'.':
    case u'/':
    case u'-':
        return true;
    default:
        return false;
    }
}

// Length of the bare-word character at `at` in UTF-16 units (2 for a surrogate pair):
// a letter, mark or digit, or the punctuation above; 0 for any other character.
qsizetype bareWordLengthAt(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        const char32_t code = QChar::surrogateToUcs4(c, text[at + 1]);
        return QChar::isLetterOrNumber(code) || QChar::isMark(code) ? 2 : 0;
    }
    return c.isLetterOrNumber() || c.isMark() || isBareWordPunctuation(c) ? 1 : 0;
}

bool isControl(QChar c)
{
    return c == u'=' || c == u';';
}

} // namespace

SimpleStringsFileTokenizer SimpleStringsFileTokenizer::tokenizerWithString(const QString &text)
{
    return SimpleStringsFileTokenizer(text);
}

SimpleStringsFileTokenizer::SimpleStringsFileTokenizer(QString text) : m_text(std::move(text))
{ }

SimpleStringsFileTokenizer::TokenType SimpleStringsFileTokenizer::tokenType()
{
    if (m_tokenType == TokenType::Undetermined) {
        while (m_location < m_text.size() && m_text.at(m_location).isSpace())
            ++m_location;
        m_tokenType = determineTokenType();
    }
    return m_tokenType;
}

SimpleStringsFileTokenizer::TokenType SimpleStringsFileTokenizer::determineTokenType() const
{
    const QStringView rest = QStringView(m_text).sliced(m_location);
    if (rest.isEmpty())
        return TokenType::EndOfInput;
    // Compared by hand: startsWith() is an out-of-line call, asked for every token.
    if (rest.front() == u'/' && rest.size() > 1) {
        if (rest[1] == u'/')
            return TokenType::LineComment;
        if (rest[1] == u'*')
            return TokenType::BlockComment;
    }
    if (rest.front() == u'"')
        return TokenType::QuotedString;
    // Before the test for words, which asks Unicode's tables; no word starts with either.
    if (isControl(rest.front()))
        return TokenType::Control;
    // After the comment checks: a "/" that starts no comment starts a word.
    if (bareWordLengthAt(rest, 0) > 0)
        return TokenType::BareWord;
    return TokenType::Undefined;
}

bool SimpleStringsFileTokenizer::hasNextToken()
{
    const TokenType type = tokenType();
    return type != TokenType::EndOfInput && type != TokenType::Undefined;
}

QStringView SimpleStringsFileTokenizer::nextToken()
{
    switch (tokenType()) {
    case TokenType::LineComment:
        parseLineComment();
        break;
    case TokenType::BlockComment:
        parseBlockComment();
        break;
    case TokenType::QuotedString:
        parseQuotedToken();
        break;
    case TokenType::BareWord:
        parseToken();
        break;
    case TokenType::Control:
        parseControlToken();
        break;
    case TokenType::Undetermined:
    case TokenType::EndOfInput:
    case TokenType::Undefined:
        break;
    }
    m_tokenType = m_location >= m_text.size() ? TokenType::EndOfInput : TokenType::Undetermined;
    return QStringView(m_text).sliced(m_contentStart, m_contentLength);
}

void SimpleStringsFileTokenizer::setContent(qsizetype start, qsizetype end)
{
    m_contentStart = start;
    m_contentLength = end - start;
}

void SimpleStringsFileTokenizer::parseLineComment()
{
    // The line break stays for the white-space skip before the next token.
    qsizetype end = m_location + 2;
    while (end < m_text.size() && !StringsTokenText::isLineBreak(m_text.at(end)))
        ++end;
    setContent(m_location + 2, end);
    m_location = end;
}

void SimpleStringsFileTokenizer::parseBlockComment()
{
    // Searched from behind the opening marker: "/*/" does not close itself. A search
    // for the star alone runs vectorised; a two-character search costs several times more.
    const QStringView text(m_text);
    qsizetype close = CharacterSearch::indexOfAscii(text, u'*', m_location + 2);
    while (close >= 0 && (close + 1 == text.size() || text[close + 1] != u'/'))
        close = CharacterSearch::indexOfAscii(text, u'*', close + 1);
    if (close < 0) {
        throw Exception(UnterminatedCommentErrorName,
            QStringLiteral("Unterminated comment at position %1").arg(m_location),
            { { ErrorFilePositionKey, m_location } });
    }
    setContent(m_location + 2, close);
    m_location = close + 2;
}

void SimpleStringsFileTokenizer::parseQuotedToken()
{
    const qsizetype open = m_location;
    qsizetype close = CharacterSearch::indexOfAscii(m_text, u'"', open + 1);
    while (close >= 0) {
        // A quote behind an odd number of backslashes is part of the text.
        qsizetype backslashes = 0;
        while (close - backslashes - 1 > open && m_text.at(close - backslashes - 1) == u'\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            break;
        close = CharacterSearch::indexOfAscii(m_text, u'"', close + 1);
    }
    if (close < 0) {
        throw Exception(TokenizeErrorName, QStringLiteral("Tokenizer error at position %1").arg(open),
            { { ErrorFilePositionKey, open } });
    }
    setContent(open, close + 1);
    m_location = close + 1;
}

void SimpleStringsFileTokenizer::parseToken()
{
    qsizetype end = m_location;
    while (end < m_text.size()) {
        const qsizetype length = bareWordLengthAt(m_text, end);
        if (length == 0)
            break;
        end += length;
    }
    setContent(m_location, end);
    m_location = end;
}

void SimpleStringsFileTokenizer::parseControlToken()
{
    qsizetype end = m_location;
    while (end < m_text.size() && isControl(m_text.at(end)))
        ++end;
    setContent(m_location, end);
    m_location = end;
}
