#pragma once

#include "platform/StringsCommentText.h"

#include <QString>
#include <QStringView>

// Operations on the texts of .strings tokens: classifying and cleaning them, resolving
// their escapes and placing a character position in lines and columns for error reports.
namespace StringsTokenText {

using StringsCommentText::isLineBreak;

bool isBlockComment(QStringView text);
bool isLineComment(QStringView text);
bool isComment(QStringView text);
bool isContent(QStringView text);
bool isUndef(QStringView text);

// The text without its outer delimiters (quotes, comment markers); any other text is
// trimmed of white space and line breaks. Nothing is unescaped. The view form refers
// into `text`.
QStringView cleanStringView(QStringView text);
QString cleanString(QStringView text);

// Keys get the same unescaping as values, \U sequences included when converted, so that
// every key can be written back once backslashes are escaped.
// convertUnicode: ProjectOptions::convertUnicodeCharacters.
QString cleanToken(QStringView text, bool convertUnicode);
// The same into a reused buffer (see SlashEscapes::replaceSlashEscapes).
void cleanToken(QStringView text, bool convertUnicode, QString &into);
QString cleanTranslation(QStringView text, bool convertUnicode);

// Adds a comment's text (markers removed) to the comment of a key: cleaned once more,
// which trims it, and joined to the comments before by a line break so that their words
// stay apart when the comment is written back as one.
void appendCommentLine(QString &comment, QStringView content);
// The same with a line cleaned already (cleanStringView()).
void appendCleanedCommentLine(QString &comment, QStringView line);

QString unescapedString(QStringView text, bool convertUnicode);
QString escapedString(QStringView text, bool unicodeSequencesDecoded);

// The line end of a .strings text whose first statement has its key at keyStart and
// ends at statementEnd (both -1 without statements): the first line break behind that
// statement, else the last before its key, else the text's first; so the line breaks
// that part statements count, not those inside a comment before them. CR LF, CR or LF;
// LF where there is none or that line break is another one.
QString lineEndOf(QStringView text, qsizetype keyStart, qsizetype statementEnd);

// Line breaks at the indices of the range that lie inside the text; a CR LF pair is one
// line break (counted at the CR), so files with Windows line ends report true lines.
qsizetype linebreaksInRange(QStringView text, qsizetype location, qsizetype length);
// 0-based line of a position: the line breaks before it.
qsizetype lineInFile(QStringView text, qsizetype position);
// 0-based column of a position; a position at or past the end counts as the last character.
qsizetype positionInLine(QStringView text, qsizetype position);

} // namespace StringsTokenText
