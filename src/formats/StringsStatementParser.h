#pragma once

#include "formats/SimpleStringsFileTokenizer.h"
#include "formats/StringsStatement.h"

#include <QString>

// The one grammar of .strings text: cuts it into statements, each with the spans of its
// comments, key, separators and value, so that the readers, the save-time layout and
// ibtool's tables agree on where every part lies and which comments are a key's.
//
// With FileHeader::Detect the comments before the first statement are split: the file's
// own (the header, which is the first comment that spans lines, the comments before it,
// and every comment that a blank line parts from the key) and the first key's (the rest).
// A text without statements has only trailing comments, besides its header.
// With FileHeader::FirstComment the first comment is the header (a translation file's
// block header) and every other comment is a key's, as the translation reader takes them.
class StringsStatementParser
{
public:
    enum class FileHeader { Detect, Ignore, FirstComment };

    // Exception name of a fault; the user info holds the position under
    // SimpleStringsFileTokenizer::ErrorFilePositionKey, as the tokenizer's own do.
    static const QString ParseErrorName;

    StringsStatementParser(const QString &text, FileHeader fileHeader);
    // Reads the text from the source as the statements need it (see SimpleStringsFileTokenizer):
    // only the text from the last key on stays at hand, the header's until the next statement.
    StringsStatementParser(SimpleStringsFileTokenizer::TextSource source, FileHeader fileHeader);

    // Reads the next statement; false at the end of the text. Throws Exception (the
    // tokenizer's, or ParseErrorName) where the text is no .strings.
    bool next();
    const StringsStatement &statement() const { return m_statement; }

    // Known once the first statement was read, or at the end.
    const StringsComment *header() const { return m_headerIndex < 0 ? nullptr : &m_prologue[m_headerIndex]; }
    const QList<StringsComment> &prologue() const { return m_prologue; }
    // The comments behind the last statement; complete at the end.
    const QList<StringsComment> &trailingComments() const { return m_pending; }
    // The key of the statement being read or, between statements, of the last one.
    StringsSpan lastKey() const { return m_lastKey; }
    // The text of a span, and a comment's between its markers, while at hand.
    QStringView in(StringsSpan span) const { return m_tokenizer.textIn(span.start, span.end); }
    QStringView content(const StringsComment &comment) const;
    // The line end of the text from a position at hand on (StringsTokenText::lineEndOf).
    QString lineEndFrom(qsizetype position) { return m_tokenizer.lineEndFrom(position); }
    // The same by the first statement, while it is at hand.
    QString lineEndOf(const StringsStatement &first)
    {
        return m_tokenizer.lineEndOfFirstStatement(first.key.start, first.end());
    }
    // The line of a position at hand, and its place in that line, counted from 0.
    SimpleStringsFileTokenizer::Place placeOf(qsizetype position) const { return m_tokenizer.placeOf(position); }

private:
    using TokenType = SimpleStringsFileTokenizer::TokenType;

    StringsComment readComment(TokenType type);
    void takeLeadingComments();
    bool partedByBlankLine(qsizetype from, qsizetype to) const;
    void findHeaderAmongTrailingComments();
    void takeFirstCommentAsHeader(QList<StringsComment> &comments);
    [[noreturn]] void fail(const char *reason, qsizetype position) const;

    SimpleStringsFileTokenizer m_tokenizer;
    FileHeader m_fileHeader;
    StringsStatement m_statement;
    // Comments read since the last statement.
    QList<StringsComment> m_pending;
    QList<StringsComment> m_prologue;
    qsizetype m_headerIndex = -1;
    bool m_prologueSettled = false;
    StringsSpan m_lastKey;
};
