#include "formats/StringsFileLayout.h"

#include "formats/StringsStatementParser.h"
#include "formats/StringsTokenText.h"
#include "platform/Exception.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

const QString LayoutErrorName = QStringLiteral("StringsFileLayoutError");

bool spansLines(QStringView text)
{
    return std::any_of(text.begin(), text.end(), StringsTokenText::isLineBreak);
}

} // namespace

StringsFileLayout::StringsFileLayout(QString text, StringsStatementParser::FileHeader fileHeader)
    : m_text(std::move(text))
{
    const qsizetype lineBreak
        = std::find_if(m_text.begin(), m_text.end(), StringsTokenText::isLineBreak) - m_text.begin();
    if (lineBreak < m_text.size() && m_text[lineBreak] == u'\r')
        m_lineEnd = m_text.mid(lineBreak, 2) == u"\r\n" ? QStringLiteral("\r\n") : QStringLiteral("\r");
    else
        m_lineEnd = QStringLiteral("\n");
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
}

void StringsFileLayout::addEntry(const StringsStatement &statement)
{
    Entry entry;
    entry.start = statement.start();
    if (!statement.comments.isEmpty()) {
        entry.commentStart = statement.comments.first().span.start;
        entry.commentEnd = statement.comments.last().span.end;
    }
    entry.ownComments = statement.comments;
    entry.innerComments = statement.innerComments;
    const auto spanning = [this](const StringsComment &comment) { return spansLines(comment.content(m_text)); };
    entry.commentSpansLines = std::any_of(entry.ownComments.cbegin(), entry.ownComments.cend(), spanning)
        || std::any_of(entry.innerComments.cbegin(), entry.innerComments.cend(), spanning);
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
    const qsizetype from = m_entries[m_entries.size() - 2].end;
    qsizetype to = from;
    while (to < m_text.size() && m_text[to].isSpace())
        ++to;
    return int(std::max<qsizetype>(StringsTokenText::linebreaksInRange(m_text, from, to - from), 1));
}

QString StringsFileLayout::key(const Entry &entry, bool convertUnicode) const
{
    return StringsTokenText::cleanToken(slice(entry.keyStart, entry.keyEnd), convertUnicode);
}

QString StringsFileLayout::value(const Entry &entry, bool convertUnicode) const
{
    if (entry.valueStart < 0)
        return key(entry, convertUnicode);
    return StringsTokenText::cleanTranslation(slice(entry.valueStart, entry.valueEnd), convertUnicode);
}

QString StringsFileLayout::comment(const Entry &entry) const
{
    QString comment;
    for (const StringsComment &part : entry.ownComments)
        StringsTokenText::appendCommentLine(comment, part.content(m_text));
    for (const StringsComment &part : entry.innerComments)
        StringsTokenText::appendCommentLine(comment, part.content(m_text));
    return comment;
}

QStringView StringsFileLayout::indentationAt(qsizetype position) const
{
    qsizetype lineStart = position;
    while (lineStart > 0 && m_text[lineStart - 1].isSpace() && !StringsTokenText::isLineBreak(m_text[lineStart - 1]))
        --lineStart;
    const bool atLineStart = lineStart == 0 || StringsTokenText::isLineBreak(m_text[lineStart - 1]);
    return atLineStart ? slice(lineStart, position) : QStringView();
}
