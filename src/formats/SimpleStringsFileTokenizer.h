#pragma once

#include "platform/CharacterSearch.h"

#include <QString>
#include <QStringView>

#include <functional>

// Cuts .strings text into comments, quoted strings, bare words and the control
// characters "=" and ";", one token at a time; the reader's state machine consumes them.
class SimpleStringsFileTokenizer
{
public:
    enum class TokenType : qint32 {
        Undetermined = 0,
        LineComment = 1,
        BlockComment = 2,
        QuotedString = 3,
        BareWord = 4,
        Control = 5,
        EndOfInput = 6,
        Undefined = -1,
    };

    // Exception names and the user-info key holding the position of the failing token.
    static const QString TokenizeErrorName;
    static const QString UnterminatedCommentErrorName;
    static const QString ErrorFilePositionKey;

    // Gives the text a piece at a time: the next piece at each call, empty at the end.
    using TextSource = std::function<QString()>;
    // Where a position of the text stands, both counted from 0.
    struct Place
    {
        qsizetype line = 0;
        qsizetype positionInLine = 0;
    };

    // The text is used as it stands: QString holds no invalid encoding to clean up
    // (lone surrogates pass through as they are).
    static SimpleStringsFileTokenizer tokenizerWithString(const QString &text);
    explicit SimpleStringsFileTokenizer(QString text);
    // Reads the text from the source only as far as the tokens need it, and lets go of
    // what lies before releaseBefore(): a large file is never held whole. Positions still
    // count from the start of the whole text.
    explicit SimpleStringsFileTokenizer(TextSource source);

    // The text held: all of it, or from a source the part read since windowStart().
    const QString &string() const { return m_text; }
    qsizetype windowStart() const { return m_base; }
    // The text from start to end, which must be held.
    QStringView textIn(qsizetype start, qsizetype end) const
    {
        return QStringView(m_text).sliced(start - m_base, end - start);
    }
    // The character at the position (both halves of a surrogate pair), which must be held.
    QStringView characterAt(qsizetype position);
    // The line of a held position, and its place in that line.
    Place placeOf(qsizetype position) const;
    // The line end of the text from a held position on (StringsTokenText::lineEndOf),
    // reading as far as its first line break.
    QString lineEndFrom(qsizetype position);
    // The line end of the text (StringsTokenText::lineEndOf) by its first statement, whose
    // key must be held, reading as far as the first line break behind it.
    QString lineEndOfFirstStatement(qsizetype keyStart, qsizetype statementEnd);
    // From a source: the text before the position is not asked for again.
    void releaseBefore(qsizetype position) { m_releasable = position; }
    // Where the scanner stands; after tokenType() the first character of the next token.
    qsizetype scanLocation() const { return m_location; }

    // Skips white space and line breaks the first time it is asked for a token.
    TokenType tokenType();
    bool hasNextToken();
    // Consumes the next token and returns its content, a view into string(): quoted
    // strings with their quotes, comments without their markers. At the end of input or
    // an undefined character nothing is consumed and the previous content is returned.
    // Throws Exception on an unterminated quoted string or block comment.
    QStringView nextToken();

private:
    void parseLineComment();
    void parseBlockComment();
    void parseQuotedToken();
    void parseToken();
    void parseControlToken();
    TokenType determineTokenType();
    void setContent(qsizetype start, qsizetype end);
    qsizetype bareWordLengthAt(qsizetype position);
    // The first ASCII character from the position on, reading on from the source as far
    // as it takes; -1 when there is none.
    qsizetype indexOfAscii(char16_t character, qsizetype from)
    {
        const qsizetype found = CharacterSearch::indexOfAscii(m_text, character, from - m_base);
        return found >= 0 ? m_base + found : indexOfAsciiReadingOn(character, from);
    }
    qsizetype indexOfAsciiReadingOn(char16_t character, qsizetype from);
    // Whether the text reaches the position, reading on from the source when it must.
    bool holds(qsizetype position) { return position < m_end || readUpTo(position); }
    bool readUpTo(qsizetype position);
    void release();
    QChar at(qsizetype position) const { return m_text.at(position - m_base); }

    // Read through at() only: the non-const operator[] would copy the text shared with the caller.
    QString m_text;
    TextSource m_source;
    // Where m_text starts in the whole text, and what may be let go of before it.
    qsizetype m_base = 0;
    // Where the text held ends in the whole text.
    qsizetype m_end = 0;
    qsizetype m_releasable = 0;
    // Of the text let go of: its line breaks, whether it ends in a carriage return (the
    // first of a pair that counts once) and where its last line starts.
    qsizetype m_releasedLineBreaks = 0;
    bool m_releasedEndsInReturn = false;
    qsizetype m_releasedLineStart = 0;
    qsizetype m_location = 0;
    TokenType m_tokenType = TokenType::Undetermined;
    // Positions rather than a view, so that a copied tokenizer refers to its own text.
    qsizetype m_contentStart = 0;
    qsizetype m_contentLength = 0;
};
