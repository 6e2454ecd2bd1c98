#include "formats/StringsFileLayout.h"

#include "formats/SimpleStringsFileTokenizer.h"
#include "formats/StringsTokenText.h"
#include "platform/Exception.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

using TokenType = SimpleStringsFileTokenizer::TokenType;

const QString LayoutErrorName = QStringLiteral("StringsFileLayoutError");

enum class State { ExpectKey, ExpectEquals, ExpectValue, ExpectSemicolon };

bool isComment(TokenType type)
{
    return type == TokenType::LineComment || type == TokenType::BlockComment;
}

bool isKeyOrValue(TokenType type)
{
    return type == TokenType::QuotedString || type == TokenType::BareWord;
}

bool spansLines(QStringView text)
{
    return std::any_of(text.begin(), text.end(), StringsTokenText::isLineBreak);
}

[[noreturn]] void raise(const char *reason, const QString &text, qsizetype position)
{
    throw Exception(LayoutErrorName,
        QCoreApplication::translate("StringsFileLayout", "%1 at line %2")
            .arg(QCoreApplication::translate("StringsFileLayout", reason))
            .arg(StringsTokenText::lineInFile(text, position) + 1));
}

} // namespace

StringsFileLayout::StringsFileLayout(QString text) : m_text(std::move(text))
{
    const qsizetype lineBreak
        = std::find_if(m_text.begin(), m_text.end(), StringsTokenText::isLineBreak) - m_text.begin();
    if (lineBreak < m_text.size() && m_text[lineBreak] == u'\r')
        m_lineEnd = m_text.mid(lineBreak, 2) == u"\r\n" ? QStringLiteral("\r\n") : QStringLiteral("\r");
    else
        m_lineEnd = QStringLiteral("\n");
    try {
        parse();
    } catch (const Exception &exception) {
        const QVariant position = exception.userInfo().value(SimpleStringsFileTokenizer::ErrorFilePositionKey);
        if (!position.isValid())
            throw;
        raise(QT_TRANSLATE_NOOP("StringsFileLayout", "unterminated string or comment"), m_text, position.toLongLong());
    }
}

void StringsFileLayout::parse()
{
    SimpleStringsFileTokenizer tokenizer(m_text);
    State state = State::ExpectKey;
    Entry entry;
    while (tokenizer.hasNextToken()) {
        const TokenType type = tokenizer.tokenType();
        const qsizetype start = tokenizer.scanLocation();
        const QStringView content = tokenizer.nextToken();
        const qsizetype end = tokenizer.scanLocation();
        if (isComment(type)) {
            if (m_entries.isEmpty() && m_headerEnd < 0 && spansLines(content)) {
                // Comments before the header stay where they are, as the header does.
                m_headerEnd = end;
                entry.commentStart = entry.commentEnd = -1;
                entry.commentSpansLines = false;
            } else if (state == State::ExpectKey) {
                entry.commentStart = entry.commentStart < 0 ? start : entry.commentStart;
                entry.commentEnd = end;
                entry.commentSpansLines = entry.commentSpansLines || spansLines(content);
            }
            continue;
        }
        switch (state) {
        case State::ExpectKey:
            if (!isKeyOrValue(type))
                raise(QT_TRANSLATE_NOOP("StringsFileLayout", "expected translation key"), m_text, start);
            entry.keyStart = start;
            entry.keyEnd = end;
            state = State::ExpectEquals;
            break;
        case State::ExpectEquals:
        case State::ExpectSemicolon: {
            const QStringView control = StringsTokenText::cleanStringView(content);
            if (state == State::ExpectEquals && control == u"=") {
                state = State::ExpectValue;
                break;
            }
            if (control != u";")
                raise(state == State::ExpectEquals ? QT_TRANSLATE_NOOP("StringsFileLayout", "expected '='")
                                                   : QT_TRANSLATE_NOOP("StringsFileLayout", "expected ';'"),
                    m_text, start);
            entry.start = entry.commentStart >= 0 ? entry.commentStart : entry.keyStart;
            entry.end = end;
            m_entries.append(entry);
            entry = Entry();
            state = State::ExpectKey;
            break;
        }
        case State::ExpectValue:
            if (!isKeyOrValue(type))
                raise(QT_TRANSLATE_NOOP("StringsFileLayout", "expected translated string"), m_text, start);
            entry.valueStart = start;
            entry.valueEnd = end;
            state = State::ExpectSemicolon;
            break;
        }
    }
    if (state != State::ExpectKey || tokenizer.tokenType() == TokenType::Undefined)
        raise(QT_TRANSLATE_NOOP("StringsFileLayout", "unexpected end of input"), m_text, tokenizer.scanLocation());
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
    if (entry.commentStart < 0)
        return {};
    // The reader's join: cleaned comments, one line each.
    SimpleStringsFileTokenizer tokenizer(slice(entry.commentStart, entry.commentEnd).toString());
    QString comment;
    while (tokenizer.hasNextToken()) {
        const QString line = StringsTokenText::cleanString(tokenizer.nextToken());
        if (!comment.isEmpty() && !line.isEmpty())
            comment += QLatin1Char('\n');
        comment += line;
    }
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
