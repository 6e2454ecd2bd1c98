#pragma once

#include "formats/StringsEntryEdit.h"
#include "formats/StringsStatement.h"
#include "formats/StringsStatementParser.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <algorithm>

// Where each statement of a .strings text lies, with the comments that belong to it, so
// that a writer can change one entry and leave every other byte as it was: the statements
// of StringsStatementParser, which the reader follows too, kept for the whole text.
class StringsFileLayout
{
public:
    // Positions are indices into text(); a missing part is -1.
    struct Entry
    {
        qsizetype start = -1; // the first own comment, else the key
        qsizetype commentStart = -1; // own comments before the key
        qsizetype commentEnd = -1;
        qsizetype keyStart = -1;
        qsizetype keyEnd = -1;
        qsizetype valueStart = -1; // none for a key that stands alone ("key";)
        qsizetype valueEnd = -1;
        qsizetype end = -1; // behind the semicolon
        QList<StringsComment> ownComments; // before the key
        // Comments between the key and the semicolon, which the reader gives the key too.
        QList<StringsComment> innerComments;
    };

    // Throws Exception when the text does not read as .strings, with the line of the fault.
    // The header is found as the parser's mode says.
    explicit StringsFileLayout(
        QString text, StringsStatementParser::FileHeader fileHeader = StringsStatementParser::FileHeader::Detect);

    const QString &text() const { return m_text; }
    const QList<Entry> &entries() const { return m_entries; }
    // Behind the header comment; -1 without a header.
    qsizetype headerEnd() const { return m_headerEnd; }
    // Behind the comments before the first statement that are the file's and not its
    // key's (the header, those before it, those parted from the key by a blank line);
    // -1 when there are none.
    qsizetype prologueEnd() const { return m_prologueEnd; }
    // The file's line end (StringsTokenText::lineEndOf), which the reader reads comments by.
    const QString &lineEnd() const { return m_lineEnd; }
    // Line breaks between the last two statements, at least one; two (an empty line)
    // when the file has fewer than two statements.
    int lineBreaksBetweenEntries() const;
    // Those line breaks in the file's line ends: what goes between two entries written anew.
    QString entrySeparator() const { return m_lineEnd.repeated(lineBreaksBetweenEntries()); }
    // Where the text behind the file's own comments (header, prologue) begins.
    qsizetype entriesStart() const { return std::max<qsizetype>(m_prologueEnd, 0); }
    // Behind the white space that starts at the position.
    qsizetype whiteSpaceEnd(qsizetype position) const;

    // The indices of the entries of each of the keys, in the order of the file; only
    // these keys are looked at, so that finding a few keys in a large file is quick.
    QHash<QString, QList<qsizetype>> entriesWithKeys(const QSet<QString> &keys, bool convertUnicode) const;

    // The entry's key, value and comments as the reader takes them.
    StringsEntry entry(qsizetype index, bool convertUnicode) const;
    // Every entry so, in the text's order.
    QList<StringsEntry> allEntries(bool convertUnicode) const;
    QString key(const Entry &entry, bool convertUnicode) const;
    QString value(const Entry &entry, bool convertUnicode) const;
    QString comment(const Entry &entry) const;
    // The white space between the start of the position's line and the position.
    QStringView indentationAt(qsizetype position) const;
    // Whether a comment spanning lines before the first entry would read as the header.
    bool firstCommentMayBeHeader() const
    {
        return m_fileHeader == StringsStatementParser::FileHeader::Detect && m_headerEnd < 0;
    }
    // Whether the entry's own comments would read otherwise were it the file's first
    // entry: one as the header (it spans lines in a file without one), or as the file's
    // own (a blank line parts it from the key).
    bool commentsChangeWhenFirst(const Entry &entry) const;
    // The same for an entry written as the text (its comments and statement).
    bool commentsChangeWhenFirst(const QString &entryText) const;
    // The entry's text from its first own comment to its semicolon.
    QString entryText(const Entry &entry) const { return m_text.mid(entry.start, entry.end - entry.start); }

private:
    void parse(StringsStatementParser::FileHeader fileHeader);
    void addEntry(const StringsStatement &statement);
    // The key as written between its quotes when it needs no unescaping, else null.
    QStringView rawKey(const Entry &entry) const;
    static bool commentsChangeWhenFirst(QStringView text, const Entry &entry, bool hasHeader);
    QStringView slice(qsizetype start, qsizetype end) const { return QStringView(m_text).sliced(start, end - start); }

    QString m_text;
    StringsStatementParser::FileHeader m_fileHeader;
    QList<Entry> m_entries;
    qsizetype m_headerEnd = -1;
    qsizetype m_prologueEnd = -1;
    QString m_lineEnd;
};
