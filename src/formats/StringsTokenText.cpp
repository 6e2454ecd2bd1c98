/*
 * Helpers for the text of single .strings tokens and for positions in a text. They classify a
 * token by its delimiters, strip quotes or comment markers, and unescape and escape values through
 * SlashEscapes. They also find line breaks to choose a text's line ending, count lines and measure
 * columns. Throughout, a '\n' directly after '\r' counts with it as one break.
 */
#include "formats/StringsTokenText.h"

#include "platform/SlashEscapes.h"

#include <algorithm>

namespace {

// By hand: startsWith() and endsWith() are out-of-line calls, asked for every token.
bool startsWithPair(QStringView text, char16_t first, char16_t second)
{
    return text.size() >= 2 && text[0] == first && text[1] == second;
}

bool endsWithPair(QStringView text, char16_t first, char16_t second)
{
    return text.size() >= 2 && text[text.size() - 2] == first && text.back() == second;
}

} // namespace

namespace StringsTokenText {

bool isBlockComment(QStringView text)
{
    // "/*/" starts and ends with a marker, but the two markers share its star.
    return text.size() >= 4 && startsWithPair(text, u'/', u'*') && endsWithPair(text, u'*', u'/');
}

bool isLineComment(QStringView text)
{
    return startsWithPair(text, u'/', u'/');
}

bool isComment(QStringView text)
{
    return isBlockComment(text) || isLineComment(text);
}

bool isContent(QStringView text)
{
    // At least two characters, so a lone '"' is no quoted string although it both starts and ends
    // with one.
    return text.size() > 1 && text.startsWith(u'"') && text.endsWith(u'"');
}

bool isUndef(QStringView text)
{
    // True for anything that is neither a comment nor a quoted string, such as a bare word or '='.
    return !isComment(text) && !isContent(text);
}

QStringView cleanStringView(QStringView text)
{
    if (isContent(text))
        return text.sliced(1, text.size() - 2);
    if (isBlockComment(text))
        return text.sliced(2, text.size() - 4);
    if (isLineComment(text))
        return text.sliced(2);
    return text.trimmed();
}

QString cleanString(QStringView text)
{
    return cleanStringView(text).toString();
}

QString cleanToken(QStringView text, bool convertUnicode)
{
    // The same as cleanTranslation(): delimiters stripped, then escapes replaced.
    return cleanTranslation(text, convertUnicode);
}

void cleanToken(QStringView text, bool convertUnicode, QString &into)
{
    SlashEscapes::replaceSlashEscapes(cleanStringView(text), convertUnicode, into);
}

QString cleanTranslation(QStringView text, bool convertUnicode)
{
    return unescapedString(cleanStringView(text), convertUnicode);
}

void appendCommentLine(QString &comment, QStringView content)
{
    appendCleanedCommentLine(comment, cleanStringView(content));
}

void appendCleanedCommentLine(QString &comment, QStringView line)
{
    // A newline goes only between two non-empty parts: appending "a", then "", then "b" gives
    // "a\nb".
    if (!comment.isEmpty() && !line.isEmpty())
        comment += QLatin1Char('\n');
    comment += line;
}

QString unescapedString(QStringView text, bool convertUnicode)
{
    return SlashEscapes::stringByReplacingSlashEscapes(text, convertUnicode);
}

QString escapedString(QStringView text, bool unicodeSequencesDecoded)
{
    return SlashEscapes::stringByAddingSlashEscapesForStringsFile(text, unicodeSequencesDecoded);
}

QString lineEndOf(QStringView text, qsizetype keyStart, qsizetype statementEnd)
{
    // A '\n' after '\r' is CRLF; any other break that is not '\r' is written as '\n'; a '\r' is
    // CRLF when '\n' follows it, else alone.
    const auto lineEndAt = [text](qsizetype lineBreak) {
        if (text[lineBreak] == u'\n' && lineBreak > 0 && text[lineBreak - 1] == u'\r')
            return QStringLiteral("\r\n");
        if (text[lineBreak] != u'\r')
            return QStringLiteral("\n");
        return text.sliced(lineBreak).startsWith(u"\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\r");
    };
    // The first break behind the statement decides: for "a"="b"; followed by CRLF, the '\r' at
    // statementEnd gives "\r\n". Without one, the last break before the key decides, and a text
    // with none gives "\n".
    const qsizetype from = std::max<qsizetype>(statementEnd, 0);
    const qsizetype behind = std::find_if(text.begin() + from, text.end(), isLineBreak) - text.begin();
    if (behind < text.size())
        return lineEndAt(behind);
    const QStringView beforeKey = text.first(std::max<qsizetype>(keyStart, 0));
    const auto before = std::find_if(beforeKey.rbegin(), beforeKey.rend(), isLineBreak);
    // before counts from the end; rend() - before - 1 turns it into the break's index from the
    // start.
    return before == beforeKey.rend() ? QStringLiteral("\n") : lineEndAt(beforeKey.rend() - before - 1);
}

qsizetype linebreaksInRange(QStringView text, qsizetype location, qsizetype length)
{
    const qsizetype from = std::max<qsizetype>(location, 0);
    // The range is clipped to the text's end, and a negative length counts as none.
    const qsizetype to = std::min(location + std::max<qsizetype>(length, 0), text.size());
    qsizetype count = 0;
    for (qsizetype i = from; i < to; ++i) {
        // The '\n' of a CRLF is never counted, even when its '\r' lies just before the range.
        const bool secondOfPair = text[i] == u'\n' && i > 0 && text[i - 1] == u'\r';
        if (isLineBreak(text[i]) && !secondOfPair)
            ++count;
    }
    return count;
}

qsizetype lineInFile(QStringView text, qsizetype position)
{
    // The line of a position, counted from 0, is the number of breaks before it.
    return linebreaksInRange(text, 0, position);
}

qsizetype positionInLine(QStringView text, qsizetype position)
{
    // A position past the end is taken as the last character. It counts back to just after the
    // previous break, so in "ab\ncd" position 4 gives 1; an empty text gives 0.
    const qsizetype at = std::min(position, text.size() - 1);
    qsizetype lineStart = at;
    while (lineStart > 0 && !isLineBreak(text[lineStart - 1]))
        --lineStart;
    return std::max<qsizetype>(at - lineStart, 0);
}

} // namespace StringsTokenText
