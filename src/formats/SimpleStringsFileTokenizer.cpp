#include "formats/SimpleStringsFileTokenizer.h"

#include "formats/StringsTokenText.h"
#include "platform/Exception.h"

#include <algorithm>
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

bool isControl(QChar c)
{
    return c == u'=' || c == u';';
}

} // namespace

SimpleStringsFileTokenizer SimpleStringsFileTokenizer::tokenizerWithString(const QString &text)
{
    return SimpleStringsFileTokenizer(text);
}

SimpleStringsFileTokenizer::SimpleStringsFileTokenizer(QString text) : m_text(std::move(text)), m_end(m_text.size())
{ }

SimpleStringsFileTokenizer::SimpleStringsFileTokenizer(TextSource source) : m_source(std::move(source))
{ }

bool SimpleStringsFileTokenizer::readUpTo(qsizetype position)
{
    while (m_source) {
        QString piece = m_source();
        if (piece.isEmpty()) {
            m_source = nullptr;
            break;
        }
        release();
        m_text.append(piece);
        m_end = m_base + m_text.size();
        if (position < m_end)
            return true;
    }
    return false;
}

void SimpleStringsFileTokenizer::release()
{
    // The token being read and the content of the last one stay.
    const qsizetype end = std::min({ m_releasable, m_location, m_contentStart });
    if (end <= m_base)
        return;
    const QStringView released = QStringView(m_text).first(end - m_base);
    m_releasedLineBreaks += StringsTokenText::linebreaksInRange(released, 0, released.size());
    if (m_releasedEndsInReturn && released.front() == u'\n')
        --m_releasedLineBreaks; // the second of a pair, counted as its first was
    m_releasedEndsInReturn = released.back() == u'\r';
    for (qsizetype i = released.size(); i > 0; --i) {
        if (StringsTokenText::isLineBreak(released[i - 1])) {
            m_releasedLineStart = m_base + i;
            break;
        }
    }
    m_text.remove(0, released.size());
    m_base = end;
}

SimpleStringsFileTokenizer::Place SimpleStringsFileTokenizer::placeOf(qsizetype position) const
{
    const QStringView held(m_text);
    const qsizetype local = position - m_base;
    qsizetype line = m_releasedLineBreaks + StringsTokenText::lineInFile(held, local);
    if (m_releasedEndsInReturn && local > 0 && held.front() == u'\n')
        --line;
    const qsizetype at = std::min(local, held.size() - 1);
    const qsizetype inLine = StringsTokenText::positionInLine(held, local);
    // A line that starts before the text held counts from where it starts.
    if (at - inLine <= 0)
        return { line, std::max<qsizetype>(m_base + at - m_releasedLineStart, 0) };
    return { line, inLine };
}

QString SimpleStringsFileTokenizer::lineEndFrom(qsizetype position)
{
    qsizetype lineBreak = position;
    while (holds(lineBreak) && !StringsTokenText::isLineBreak(at(lineBreak)))
        ++lineBreak;
    holds(lineBreak + 1); // a line feed after a carriage return makes one line end with it
    return StringsTokenText::lineEndOf(QStringView(m_text).sliced(position - m_base), -1, 0);
}

QString SimpleStringsFileTokenizer::lineEndOfFirstStatement(qsizetype keyStart, qsizetype statementEnd)
{
    lineEndFrom(statementEnd); // holds the text up to the line break behind the statement
    return StringsTokenText::lineEndOf(m_text, std::max<qsizetype>(keyStart - m_base, 0), statementEnd - m_base);
}

QStringView SimpleStringsFileTokenizer::characterAt(qsizetype position)
{
    const bool pair = at(position).isHighSurrogate() && holds(position + 1);
    return QStringView(m_text).sliced(position - m_base, pair ? 2 : 1);
}

SimpleStringsFileTokenizer::TokenType SimpleStringsFileTokenizer::tokenType()
{
    if (m_tokenType == TokenType::Undetermined) {
        while (holds(m_location) && at(m_location).isSpace())
            ++m_location;
        m_tokenType = determineTokenType();
    }
    return m_tokenType;
}

SimpleStringsFileTokenizer::TokenType SimpleStringsFileTokenizer::determineTokenType()
{
    if (!holds(m_location))
        return TokenType::EndOfInput;
    const QChar first = at(m_location);
    // Compared by hand: startsWith() is an out-of-line call, asked for every token.
    if (first == u'/' && holds(m_location + 1)) {
        if (at(m_location + 1) == u'/')
            return TokenType::LineComment;
        if (at(m_location + 1) == u'*')
            return TokenType::BlockComment;
    }
    if (first == u'"')
        return TokenType::QuotedString;
    // Before the test for words, which asks Unicode's tables; no word starts with either.
    if (isControl(first))
        return TokenType::Control;
    // After the comment checks: a "/" that starts no comment starts a word.
    if (bareWordLengthAt(m_location) > 0)
        return TokenType::BareWord;
    return TokenType::Undefined;
}

// Length of the bare-word character at the position in UTF-16 units (2 for a surrogate
// pair): a letter, mark or digit, or the punctuation above; 0 for any other character.
qsizetype SimpleStringsFileTokenizer::bareWordLengthAt(qsizetype position)
{
    const QChar c = at(position);
    if (c.isHighSurrogate() && holds(position + 1) && at(position + 1).isLowSurrogate()) {
        const char32_t code = QChar::surrogateToUcs4(c, at(position + 1));
        return QChar::isLetterOrNumber(code) || QChar::isMark(code) ? 2 : 0;
    }
    return c.isLetterOrNumber() || c.isMark() || isBareWordPunctuation(c) ? 1 : 0;
}

qsizetype SimpleStringsFileTokenizer::indexOfAsciiReadingOn(char16_t character, qsizetype from)
{
    for (;;) {
        from = std::max(from, m_end);
        if (!readUpTo(from))
            return -1;
        const qsizetype found = CharacterSearch::indexOfAscii(m_text, character, from - m_base);
        if (found >= 0)
            return m_base + found;
    }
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
    m_tokenType = holds(m_location) ? TokenType::Undetermined : TokenType::EndOfInput;
    return textIn(m_contentStart, m_contentStart + m_contentLength);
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
    while (holds(end) && !StringsTokenText::isLineBreak(at(end)))
        ++end;
    setContent(m_location + 2, end);
    m_location = end;
}

void SimpleStringsFileTokenizer::parseBlockComment()
{
    // Searched from behind the opening marker: "/*/" does not close itself. A search
    // for the star alone runs vectorised; a two-character search costs several times more.
    qsizetype close = indexOfAscii(u'*', m_location + 2);
    while (close >= 0 && (!holds(close + 1) || at(close + 1) != u'/'))
        close = indexOfAscii(u'*', close + 1);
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
    qsizetype close = indexOfAscii(u'"', open + 1);
    while (close >= 0) {
        // A quote behind an odd number of backslashes is part of the text.
        qsizetype backslashes = 0;
        while (close - backslashes - 1 > open && at(close - backslashes - 1) == u'\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            break;
        close = indexOfAscii(u'"', close + 1);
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
    while (holds(end)) {
        const qsizetype length = bareWordLengthAt(end);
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
    while (holds(end) && isControl(at(end)))
        ++end;
    setContent(m_location, end);
    m_location = end;
}
