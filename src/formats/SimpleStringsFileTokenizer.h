#pragma once

#include <QString>
#include <QStringView>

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

    // The text is used as it stands: QString holds no invalid encoding to clean up
    // (lone surrogates pass through as they are).
    static SimpleStringsFileTokenizer tokenizerWithString(const QString &text);
    explicit SimpleStringsFileTokenizer(QString text);

    const QString &string() const { return m_text; }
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
    TokenType determineTokenType() const;
    void setContent(qsizetype start, qsizetype end);

    // Read through at() only: the non-const operator[] would copy the text shared with the caller.
    QString m_text;
    qsizetype m_location = 0;
    TokenType m_tokenType = TokenType::Undetermined;
    // Indices rather than a view, so that a copied tokenizer refers to its own text.
    qsizetype m_contentStart = 0;
    qsizetype m_contentLength = 0;
};
