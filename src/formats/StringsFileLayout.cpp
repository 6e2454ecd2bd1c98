/*
 * Parses a .strings text once in the constructor and records the spans of each statement's key,
 * value and comments. Every later query reads m_text through these stored positions and never
 * parses again. key, value and comment turn spans into what the reader sees, while
 * entriesWithKeys, rawKey and indentationAt let a writer find and patch entries in place. The
 * commentsChangeWhenFirst overloads judge whether an entry's comments would read as the file's own
 * if nothing stood before it.
 */
#include "formats/StringsFileLayout.h"

#include "formats/StringsStatementParser.h"
#include "formats/StringsTokenText.h"
#include "platform/Exception.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

const QString LayoutErrorName = QStringLiteral("StringsFileLayoutError");

} // namespace

StringsFileLayout::StringsFileLayout(QString text, StringsStatementParser::FileHeader fileHeader)
    : m_text(std::move(text)), m_fileHeader(fileHeader)
{
    try {
        parse(fileHeader);
    } catch (const Exception &exception) {
        const qsizetype position
            = exception.userInfo().value(SimpleStringsFileTokenizer::ErrorFilePositionKey).toLongLong();
        throw Exception(LayoutErrorName,
            QCoreApplication::translate("StringsFileLayout", "%1 at line %2")
                .arg(exception.reason())
                .arg(StringsTokenText::lineInFile(m_text, position) + 1));
    }
}

void StringsFileLayout::parse(StringsStatementParser::FileHeader fileHeader)
{
    StringsStatementParser parser(m_text, fileHeader);
    while (parser.next())
        addEntry(parser.statement());
    if (parser.header())
        m_headerEnd = parser.header()->span.end;
    if (!parser.prologue().isEmpty())
        m_prologueEnd = parser.prologue().last().span.end;
    // A file without statements gets a default Entry here, whose positions are all -1.
    const Entry first = m_entries.value(0);
    m_lineEnd = StringsTokenText::lineEndOf(m_text, first.keyStart, first.end);
}

void StringsFileLayout::addEntry(const StringsStatement &statement)
{
    Entry entry;
    entry.start = statement.start();
    // Without own comments, commentStart and commentEnd stay -1, which patching code tests to
    // choose insert over replace.
    if (!statement.comments.isEmpty()) {
        entry.commentStart = statement.comments.first().span.start;
        entry.commentEnd = statement.comments.last().span.end;
    }
    entry.ownComments = statement.comments;
    entry.innerComments = statement.innerComments;
    entry.keyStart = statement.key.start;
    entry.keyEnd = statement.key.end;
    entry.valueStart = statement.value.start;
    entry.valueEnd = statement.value.end;
    entry.end = statement.end();
    m_entries.append(entry);
}

int StringsFileLayout::lineBreaksBetweenEntries() const
{
    if (m_entries.size() < 2)
        return 2;
    // Counts the line breaks in the white space behind the second-to-last entry. Example: `"a" =
    // "b";\n\n"c" = "d";` gives 2. The minimum of 1 keeps appended entries on their own lines even
    // when the last two entries share a line.
    const qsizetype from = m_entries[m_entries.size() - 2].end;
    qsizetype to = from;
    while (to < m_text.size() && m_text[to].isSpace())
        ++to;
    return int(std::max<qsizetype>(StringsTokenText::linebreaksInRange(m_text, from, to - from), 1));
}

qsizetype StringsFileLayout::whiteSpaceEnd(qsizetype position) const
{
    while (position < m_text.size() && m_text[position].isSpace())
        ++position;
    return position;
}

StringsEntry StringsFileLayout::entry(qsizetype index, bool convertUnicode) const
{
    const Entry &entry = m_entries.at(index);
    return { key(entry, convertUnicode), value(entry, convertUnicode), comment(entry) };
}

QList<StringsEntry> StringsFileLayout::allEntries(bool convertUnicode) const
{
    QList<StringsEntry> entries;
    entries.reserve(m_entries.size());
    for (qsizetype index = 0; index < m_entries.size(); ++index)
        entries.append(entry(index, convertUnicode));
    return entries;
}

QString StringsFileLayout::key(const Entry &entry, bool convertUnicode) const
{
    return StringsTokenText::cleanToken(slice(entry.keyStart, entry.keyEnd), convertUnicode);
}

QString StringsFileLayout::value(const Entry &entry, bool convertUnicode) const
{
    // A key standing alone reads as its own value.
    if (entry.valueStart < 0)
        return key(entry, convertUnicode);
    return StringsTokenText::cleanTranslation(slice(entry.valueStart, entry.valueEnd), convertUnicode);
}

QString StringsFileLayout::comment(const Entry &entry) const
{
    // Own comments come before inner ones. The joined text is then set to the file's line end, so
    // the result matches what the reader produces.
    QString comment;
    for (const StringsComment &part : entry.ownComments)
        StringsTokenText::appendCommentLine(comment, part.content(m_text));
    for (const StringsComment &part : entry.innerComments)
        StringsTokenText::appendCommentLine(comment, part.content(m_text));
    StringsCommentText::withLineFeeds(comment, m_lineEnd);
    return comment;
}

bool StringsFileLayout::commentsChangeWhenFirst(const Entry &entry) const
{
    // Only a file whose header is found among its first comments sets comments apart there.
    return m_fileHeader == StringsStatementParser::FileHeader::Detect
        && commentsChangeWhenFirst(m_text, entry, m_headerEnd >= 0);
}

bool StringsFileLayout::commentsChangeWhenFirst(const QString &entryText) const
{
    if (m_fileHeader != StringsStatementParser::FileHeader::Detect)
        return false;
    // The entry text is parsed alone with no header detection. Anything other than exactly one
    // entry counts as changing.
    const StringsFileLayout alone(entryText, StringsStatementParser::FileHeader::Ignore);
    return alone.entries().size() != 1
        || commentsChangeWhenFirst(alone.text(), alone.entries().first(), m_headerEnd >= 0);
}

bool StringsFileLayout::commentsChangeWhenFirst(QStringView text, const Entry &entry, bool hasHeader)
{
    const QList<StringsComment> &comments = entry.ownComments;
    for (qsizetype i = 0; i < comments.size(); ++i) {
        // The gap checked for each comment runs to the next comment, or to the key for the last
        // one.
        const qsizetype next = i + 1 < comments.size() ? comments[i + 1].span.start : entry.keyStart;
        // Without a header, a comment spanning lines would be taken as the header. Two or more
        // line breaks form a blank line, which moves the comment into the prologue.
        if ((!hasHeader && StringsCommentText::spansLines(comments[i].content(text)))
            || StringsTokenText::linebreaksInRange(text, comments[i].span.end, next - comments[i].span.end) >= 2)
            return true;
    }
    return false;
}

QHash<QString, QList<qsizetype>> StringsFileLayout::entriesWithKeys(
    const QSet<QString> &keys, bool convertUnicode) const
{
    // Length and first character turn most other keys away without unescaping or hashing them.
    const auto fingerprint
        = [](QStringView key) { return quint64(key.size()) << 16 | (key.isEmpty() ? 0 : key[0].unicode()); };
    QSet<quint64> fingerprints;
    for (const QString &key : keys)
        fingerprints.insert(fingerprint(key));
    QHash<QString, QList<qsizetype>> found;
    // Stops at once when no keys are wanted.
    for (qsizetype index = 0; index < m_entries.size() && !keys.isEmpty(); ++index) {
        const QStringView raw = rawKey(m_entries[index]);
        if (!raw.isNull() && !fingerprints.contains(fingerprint(raw)))
            continue;
        // Most keys need no unescaping: they are looked up without a copy.
        const QString key
            = raw.isNull() ? this->key(m_entries[index], convertUnicode) : QString::fromRawData(raw.data(), raw.size());
        const auto wanted = keys.constFind(key);
        if (wanted != keys.cend())
            found[*wanted].append(index);
    }
    return found;
}

QStringView StringsFileLayout::rawKey(const Entry &entry) const
{
    const QStringView raw = slice(entry.keyStart, entry.keyEnd);
    const bool quoted = raw.size() >= 2 && raw.front() == u'"' && raw.back() == u'"';
    // A backslash may start an escape, so only quoted keys without one are used as written.
    if (!quoted || raw.contains(u'\\'))
        return {};
    return raw.sliced(1, raw.size() - 2);
}

QStringView StringsFileLayout::indentationAt(qsizetype position) const
{
    qsizetype lineStart = position;
    // Walks back over spaces and tabs but stops at a line break. A position preceded by other text
    // on its line gets a null view, not a partial indentation.
    while (lineStart > 0 && m_text[lineStart - 1].isSpace() && !StringsTokenText::isLineBreak(m_text[lineStart - 1]))
        --lineStart;
    const bool atLineStart = lineStart == 0 || StringsTokenText::isLineBreak(m_text[lineStart - 1]);
    return atLineStart ? slice(lineStart, position) : QStringView();
}
