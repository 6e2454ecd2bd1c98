#pragma once

#include <QString>
#include <QStringView>

// How comments are written into .strings text, the one rule for every writer (the
// .strings writers and patcher, ibtool's tables, the source scan's tables): a comment
// never ends early, never reads back as the file's header, and a header never reads
// back as a comment.
namespace StringsCommentText {

// The line breaks of .strings text.
bool isLineBreak(QChar c);
bool spansLines(QStringView text);

// Any "*/" inside broken up as "* /", so that the comment ends where it should.
QString withCommentEndsBroken(QStringView text);
// A comment as written between "/* " and " */": trimmed only, so that quotes or slashes
// at its ends stay, with its comment ends broken up.
QString bodyText(QStringView comment);

// The text with its line feeds (and CR LF pairs) written as lineEnd, the line end of the
// file it goes into.
QString inLineEnds(QString text, QStringView lineEnd);
// A comment as read from a file whose lines end with lineEnd: each of those a line feed,
// so that a comment written in the file's line ends reads back as it was; other line
// breaks stay as written.
void withLineFeeds(QString &comment, QStringView lineEnd);

// "/* comment */" with the comment's line feeds written as lineEnd, for a comment that
// stands behind the header or a statement; empty for an empty comment. A comment that
// opens with "@" is written as /*"comment"*/, so that it never reads as a translation
// file's block header (the reader drops the quotes).
QString keyComment(QStringView comment, QStringView lineEnd);

// A key's comment where it would stand first in a file without header, where a comment
// spanning lines reads as the header: one comment per line before the key where those
// read back as the comment (the reader joins them with line feeds), else one comment
// behind the key, inside the statement, where none reads as the header, in the file's
// line ends, so that line breaks, empty and indented lines come back as they were. Both
// empty for an empty comment.
struct FirstKeyComment
{
    // The comments, each further line behind lineEnd and indentation.
    QString beforeKey;
    // " /* comment */", to stand right behind the key.
    QString behindKey;
};
FirstKeyComment firstKeyComment(QStringView comment, QStringView lineEnd, QStringView indentation = {});

// "/* header */", over two lines when the header holds one, so that it reads back as the
// header; empty for an empty header.
QString headerComment(QStringView header, QStringView lineEnd);

} // namespace StringsCommentText
