#pragma once

#include "formats/StringsStatement.h"
#include "formats/StringsStatementParser.h"

#include <QList>
#include <QString>
#include <QStringView>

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
        bool commentSpansLines = false; // one of them would read as a header when first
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
    // The line break the file uses first: CR LF, CR or LF (also for a file without one).
    const QString &lineEnd() const { return m_lineEnd; }
    // Line breaks between the last two statements, at least one; two (an empty line)
    // when the file has fewer than two statements.
    int lineBreaksBetweenEntries() const;

    // The entry's key, value and comments as the reader takes them.
    QString key(const Entry &entry, bool convertUnicode) const;
    QString value(const Entry &entry, bool convertUnicode) const;
    QString comment(const Entry &entry) const;
    // The white space between the start of the position's line and the position.
    QStringView indentationAt(qsizetype position) const;

private:
    void parse(StringsStatementParser::FileHeader fileHeader);
    void addEntry(const StringsStatement &statement);
    QStringView slice(qsizetype start, qsizetype end) const { return QStringView(m_text).sliced(start, end - start); }

    QString m_text;
    QList<Entry> m_entries;
    qsizetype m_headerEnd = -1;
    qsizetype m_prologueEnd = -1;
    QString m_lineEnd;
};
