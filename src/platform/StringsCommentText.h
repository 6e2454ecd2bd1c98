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

// Where a key's comment goes: the first comment before the first statement of a file
// without header reads as the header when it spans lines.
enum class Placement { AfterHeaderOrStatement, FirstInFile };

// "/* comment */" with the comment's line feeds written as lineEnd; empty for an empty
// comment. A comment that opens with "@" is written as /*"comment"*/, so that it never
// reads as a translation file's block header (the reader drops the quotes). FirstInFile writes a comment that spans
// lines as one comment per line (the reader joins them with line feeds), each further line behind lineEnd and
// indentation.
QString keyComment(QStringView comment, Placement placement, QStringView lineEnd, QStringView indentation = {});

// "/* header */", over two lines when the header holds one, so that it reads back as the
// header; empty for an empty header.
QString headerComment(QStringView header, QStringView lineEnd);

} // namespace StringsCommentText
