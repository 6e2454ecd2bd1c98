/*
 * Converts a small Markdown subset to HTML one line at a time. body sorts each line into blank,
 * heading, list item or other, and feeds it to BlockWriter. BlockWriter buffers either a
 * paragraph's lines or a list's items and emits them when flushed. A blank line, a heading, or a
 * switch between paragraph and list forces a flush. Every emitted text passes through inlineHtml,
 * which encodes entities and turns `code` and **strong** spans into tags. page wraps the body in a
 * document titled after the first level-1 heading.
 */
#include "MarkdownToHtml.h"

#include "platform/URLEncode.h"

#include <QStringList>

namespace {

// The blocks being gathered: a paragraph's lines or a list's items.
class BlockWriter
{
public:
    explicit BlockWriter(QString &html) : m_html(html) { }

    void heading(int level, QStringView text)
    {
        flush();
        m_html += QStringLiteral("<h%1>%2</h%1>\n").arg(level).arg(MarkdownToHtml::inlineHtml(text));
    }

    void listItem(QStringView text)
    {
        // A paragraph in progress is closed before the list starts; later items join the same
        // list.
        if (!m_paragraph.isEmpty())
            flush();
        m_items.append(text.toString());
    }

    void line(QStringView text, bool indented)
    {
        // An indented line after list items continues the last item, joined by a space; an
        // unindented line ends the list.
        if (indented && !m_items.isEmpty()) {
            m_items.last() += u' ' + text.toString();
            return;
        }
        if (!m_items.isEmpty())
            flush();
        m_paragraph.append(text.toString());
    }

    void flush()
    {
        // Paragraph lines are joined with spaces, so line breaks inside a paragraph disappear.
        if (!m_paragraph.isEmpty())
            m_html += QStringLiteral("<p>%1</p>\n").arg(MarkdownToHtml::inlineHtml(m_paragraph.join(u' ')));
        if (!m_items.isEmpty()) {
            m_html += QStringLiteral("<ul>\n");
            for (const QString &item : std::as_const(m_items))
                m_html += QStringLiteral("<li>%1</li>\n").arg(MarkdownToHtml::inlineHtml(item));
            m_html += QStringLiteral("</ul>\n");
        }
        m_paragraph.clear();
        m_items.clear();
    }

private:
    QString &m_html;
    QStringList m_paragraph;
    QStringList m_items;
};

// "#" to "###" and a space: the level, else 0.
int headingLevel(QStringView line)
{
    int level = 0;
    while (level < line.size() && line[level] == u'#')
        ++level;
    // "## A" gives 2; "#A" gives 0 because no space follows, and "####" gives 0 because it has
    // more than three hashes.
    return level >= 1 && level <= 3 && level < line.size() && line[level] == u' ' ? level : 0;
}

QString titleOf(QStringView markdown)
{
    for (QStringView line : markdown.split(u'\n')) {
        // sliced(2) drops the "# " that a level-1 heading is known to start with.
        if (headingLevel(line.trimmed()) == 1)
            return line.trimmed().sliced(2).trimmed().toString();
    }
    return {};
}

} // namespace

QString MarkdownToHtml::page(QStringView markdown)
{
    // The title is encoded here because it is inserted as it stands, while the body is already
    // HTML.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                          "<style>\nbody { font-family: sans-serif; max-width: 46em; margin: 2em auto; padding: 0 1em; "
                          "line-height: 1.45; }\ncode { background: #f0f0f0; padding: 0 0.2em; }\n</style>\n"
                          "</head>\n<body>\n%2</body>\n</html>\n")
        .arg(URLEncode::encodeHTMLEntities(titleOf(markdown)), body(markdown));
}

QString MarkdownToHtml::body(QStringView markdown)
{
    QString html;
    BlockWriter blocks(html);
    for (QStringView line : markdown.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            blocks.flush();
        else if (const int level = headingLevel(trimmed))
            blocks.heading(level, trimmed.sliced(level + 1).trimmed());
        else if (trimmed.startsWith(u"- ") && !line.startsWith(u' '))
            blocks.listItem(trimmed.sliced(2).trimmed());
        else
            blocks.line(trimmed, line.startsWith(u' '));
    }
    blocks.flush();
    return html;
}

QString MarkdownToHtml::inlineHtml(QStringView text)
{
    QString html;
    qsizetype done = 0;
    const auto appendText
        = [&](qsizetype end) { html += URLEncode::encodeHTMLEntities(text.sliced(done, end - done)); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'`') {
            // With no closing backtick, the loop stops, and the rest of the text, this backtick
            // included, is appended as plain text.
            const qsizetype close = text.indexOf(u'`', i + 1);
            if (close < 0)
                break;
            appendText(i);
            html += QStringLiteral("<code>%1</code>")
                        .arg(URLEncode::encodeHTMLEntities(text.sliced(i + 1, close - i - 1)));
            done = close + 1;
            // Setting i to the closing backtick lets the loop's increment resume just after it.
            i = close;
        } else if (text.sliced(i).startsWith(u"**")) {
            const qsizetype close = text.indexOf(u"**", i + 2);
            // An unmatched "**" stays as text, and scanning goes on with the next character.
            if (close < 0)
                continue;
            appendText(i);
            // Strong text is converted recursively: "a **b `c`** d" gives "a <strong>b
            // <code>c</code></strong> d", with done = 11 after the closing stars.
            html += QStringLiteral("<strong>%1</strong>").arg(inlineHtml(text.sliced(i + 2, close - i - 2)));
            done = close + 2;
            i = close + 1;
        }
    }
    appendText(text.size());
    return html;
}
