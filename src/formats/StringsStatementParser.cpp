/*
 * Cuts tokenizer output into statements with a small state machine (key, '=', value, ';'), parking
 * comments met before a key as pending and keeping those after it as the statement's own. At the
 * first key, takeLeadingComments() splits the pending comments into the file's prologue and the
 * key's, as FileHeader asks. A text with no statements settles its header from the trailing
 * comments at the end instead. Spans are positions in the whole text, while the tokenizer keeps
 * only a window of it, which next() moves on at each call. So content() and in() only read what is
 * still at hand.
 */
#include "formats/StringsStatementParser.h"

#include "formats/StringsTokenText.h"
#include "platform/Exception.h"

#include <QCoreApplication>

#include <algorithm>

const QString StringsStatementParser::ParseErrorName = QStringLiteral("XRStringsFileReaderParseError");

namespace {

using TokenType = SimpleStringsFileTokenizer::TokenType;

bool isComment(TokenType type)
{
    return type == TokenType::LineComment || type == TokenType::BlockComment;
}

bool isKeyOrValue(TokenType type)
{
    return type == TokenType::QuotedString || type == TokenType::BareWord;
}

// Separators are compared cleaned, as the reader always has: a quoted "=" separates too.
QStringView controlText(TokenType type, QStringView content)
{
    return type == TokenType::Control ? content : StringsTokenText::cleanStringView(content);
}

} // namespace

StringsStatementParser::StringsStatementParser(const QString &text, FileHeader fileHeader)
    : m_tokenizer(text), m_fileHeader(fileHeader)
{ }

StringsStatementParser::StringsStatementParser(SimpleStringsFileTokenizer::TextSource source, FileHeader fileHeader)
    : m_tokenizer(std::move(source)), m_fileHeader(fileHeader)
{ }

QStringView StringsStatementParser::content(const StringsComment &comment) const
{
    // Spans count from the text's start, but string() holds only the window from windowStart() on,
    // so a copy is shifted first: a comment at 1000–1010 in a window from 960 is read at 40–50.
    StringsComment held = comment;
    held.span.start -= m_tokenizer.windowStart();
    held.span.end -= m_tokenizer.windowStart();
    return held.content(m_tokenizer.string());
}

StringsComment StringsStatementParser::readComment(TokenType type)
{
    StringsComment comment;
    comment.block = type == TokenType::BlockComment;
    // The span runs from where the tokenizer stood before the comment token to where it stands
    // after it, markers included.
    comment.span.start = m_tokenizer.scanLocation();
    m_tokenizer.nextToken();
    comment.span.end = m_tokenizer.scanLocation();
    return comment;
}

bool StringsStatementParser::next()
{
    enum class Expect { Key, Equals, Value, Semicolon };
    Expect expect = Expect::Key;
    // The statement before is done with; its key stays for the errors that name it.
    m_tokenizer.releaseBefore(m_lastKey.isAbsent() ? m_tokenizer.scanLocation() : m_lastKey.start);
    // Only the parts that a key standing alone leaves out are reset. The key and semicolon are
    // written before next() returns true, and the leading comments are swapped in at the key.
    m_statement.innerComments.resize(0);
    m_statement.equals = m_statement.value = StringsSpan();
    // An input that ends too early is reported at its last token.
    qsizetype lastStart = m_tokenizer.scanLocation();
    while (m_tokenizer.hasNextToken()) {
        const TokenType type = m_tokenizer.tokenType();
        lastStart = m_tokenizer.scanLocation();
        if (isComment(type)) {
            (expect == Expect::Key ? m_pending : m_statement.innerComments).append(readComment(type));
            continue;
        }
        const qsizetype start = m_tokenizer.scanLocation();
        const QStringView content = m_tokenizer.nextToken();
        const StringsSpan span { start, m_tokenizer.scanLocation() };
        switch (expect) {
        case Expect::Key:
            if (!isKeyOrValue(type))
                fail(QT_TRANSLATE_NOOP("StringsStatementParser", "expected translation key"), start);
            // m_lastKey outlives the statement, so the next call releases text only up to this
            // key.
            m_statement.key = m_lastKey = span;
            takeLeadingComments();
            expect = Expect::Equals;
            break;
        case Expect::Equals: {
            const QStringView control = controlText(type, content);
            if (control == u"=") {
                m_statement.equals = span;
                expect = Expect::Value;
                break;
            }
            // A semicolon straight after the key ends a statement of a key alone, with equals and
            // value left absent.
            if (control != u";")
                fail(QT_TRANSLATE_NOOP("StringsStatementParser", "expected '='"), start);
            m_statement.semicolon = span;
            return true;
        }
        case Expect::Value:
            if (!isKeyOrValue(type))
                fail(QT_TRANSLATE_NOOP("StringsStatementParser", "expected translated string"), start);
            m_statement.value = span;
            expect = Expect::Semicolon;
            break;
        case Expect::Semicolon:
            if (controlText(type, content) != u";")
                fail(QT_TRANSLATE_NOOP("StringsStatementParser", "expected ';'"), start);
            m_statement.semicolon = span;
            return true;
        }
    }
    const qsizetype end = m_tokenizer.scanLocation();
    // The loop also stops at a character the tokenizer cannot place; that character is reported
    // where scanning stopped.
    if (m_tokenizer.tokenType() == TokenType::Undefined) {
        // Named as it stands, a whole surrogate pair included.
        throw Exception(ParseErrorName,
            QCoreApplication::translate("StringsStatementParser", "unexpected character '%1'")
                .arg(m_tokenizer.characterAt(end)),
            { { SimpleStringsFileTokenizer::ErrorFilePositionKey, end } });
    }
    // A text that ends after a key, '=' or value, e.g. "a" = "b" with no ';', is reported at the
    // start of the last token read, here the value.
    if (expect != Expect::Key)
        fail(QT_TRANSLATE_NOOP("StringsStatementParser", "unexpected end of input"), lastStart);
    // Only a text in which no key was read reaches this unsettled; its pending comments are then
    // the trailing ones, and the header is sought among them.
    if (!m_prologueSettled)
        findHeaderAmongTrailingComments();
    m_prologueSettled = true;
    return false;
}

void StringsStatementParser::takeLeadingComments()
{
    // Swapped, so that both lists keep their room for the next statement.
    m_statement.comments.swap(m_pending);
    m_pending.resize(0);
    const bool settled = m_prologueSettled;
    m_prologueSettled = true;
    // The split happens for the first key only; every later key keeps all its leading comments.
    if (settled || m_fileHeader == FileHeader::Ignore)
        return;
    QList<StringsComment> &leading = m_statement.comments;
    if (m_fileHeader == FileHeader::FirstComment) {
        takeFirstCommentAsHeader(leading);
        return;
    }
    // Leading comments up to the last one that is the header, or that a blank line parts from what
    // follows, go to the file. E.g. with A (one line), B (spanning lines), C, a blank line, D,
    // then the key: B is the header at index 1, C is parted from D, so fileOwn is 3 and only D
    // stays with the key.
    qsizetype fileOwn = 0;
    for (qsizetype i = 0; i < leading.size(); ++i) {
        // Each comment is measured to the next comment or, for the last one, to the key.
        const qsizetype next = i + 1 < leading.size() ? leading[i + 1].span.start : m_statement.key.start;
        const bool header = m_headerIndex < 0 && StringsCommentText::spansLines(content(leading[i]));
        if (header)
            m_headerIndex = i;
        if (header || partedByBlankLine(leading[i].span.end, next))
            fileOwn = i + 1;
    }
    m_prologue = leading.first(fileOwn);
    leading.remove(0, fileOwn);
}

bool StringsStatementParser::partedByBlankLine(qsizetype from, qsizetype to) const
{
    // From the end of a comment, which is no line break: the break after it counts.
    return StringsTokenText::linebreaksInRange(m_tokenizer.textIn(from, to), 0, to - from) >= 2;
}

void StringsStatementParser::findHeaderAmongTrailingComments()
{
    if (m_fileHeader == FileHeader::Ignore)
        return;
    if (m_fileHeader == FileHeader::FirstComment) {
        takeFirstCommentAsHeader(m_pending);
        return;
    }
    // With no statements, the first comment that spans lines is the header, and it and every
    // comment before it form the prologue. The rest stay trailing; if no comment spans lines, all
    // of them do.
    const auto header = std::find_if(m_pending.cbegin(), m_pending.cend(),
        [this](const StringsComment &comment) { return StringsCommentText::spansLines(content(comment)); });
    if (header == m_pending.cend())
        return;
    const qsizetype fileOwn = header - m_pending.cbegin() + 1;
    m_headerIndex = fileOwn - 1;
    m_prologue = m_pending.first(fileOwn);
    m_pending.remove(0, fileOwn);
}

void StringsStatementParser::takeFirstCommentAsHeader(QList<StringsComment> &comments)
{
    // An empty list leaves the header unset, so header() returns null.
    if (comments.isEmpty())
        return;
    m_headerIndex = 0;
    m_prologue = comments.first(1);
    comments.removeFirst();
}

void StringsStatementParser::fail(const char *reason, qsizetype position) const
{
    // reason is the untranslated text marked with QT_TRANSLATE_NOOP in the same context,
    // translated only here.
    throw Exception(ParseErrorName, QCoreApplication::translate("StringsStatementParser", reason),
        { { SimpleStringsFileTokenizer::ErrorFilePositionKey, position } });
}
