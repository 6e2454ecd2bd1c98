#include "platform/StringsCommentText.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace StringsCommentText {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'\n' && u <= u'\r') || u == u'\u0085' || u == u'\u2028' || u == u'\u2029';
}

bool spansLines(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isLineBreak);
}

QString withCommentEndsBroken(QStringView text)
{
    return text.toString().replace(QLatin1String("*/"), QLatin1String("* /"));
}

QString bodyText(QStringView comment)
{
    return withCommentEndsBroken(comment.trimmed());
}

namespace {

// A comment that opens with "@" would read as a block header of a translation file
// ("@FILE ..."): it goes between quotes, which the reader takes off again.
QString enclosed(QStringView body)
{
    if (body.startsWith(u'@'))
        return QStringLiteral("/*\"") + body.toString() + QStringLiteral("\"*/");
    return QStringLiteral("/* ") + body.toString() + QStringLiteral(" */");
}

// One comment per line, when those read back as the body: the reader trims each and
// joins them with line feeds, so every line break must be one, and no line empty or
// indented.
std::optional<QString> commentPerLine(QStringView body, QStringView lineEnd, QStringView indentation)
{
    QStringList comments;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i <= body.size(); ++i) {
        if (i < body.size() && !isLineBreak(body[i]))
            continue;
        const QStringView line = body.sliced(lineStart, i - lineStart);
        if ((i < body.size() && body[i] != u'\n') || line.isEmpty() || line.trimmed() != line)
            return std::nullopt;
        comments.append(enclosed(line));
        lineStart = i + 1;
    }
    return comments.join(lineEnd.toString() + indentation.toString());
}

} // namespace

QString inLineEnds(QString text, QStringView lineEnd)
{
    if (lineEnd != u"\n")
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), lineEnd.toString());
    return text;
}

void withLineFeeds(QString &comment, QStringView lineEnd)
{
    if (lineEnd == u"\r\n")
        comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    else if (lineEnd == u"\r")
        comment.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString keyComment(QStringView comment, QStringView lineEnd)
{
    const QString body = bodyText(comment);
    if (body.isEmpty())
        return {};
    return enclosed(inLineEnds(body, lineEnd));
}

FirstKeyComment firstKeyComment(QStringView comment, QStringView lineEnd, QStringView indentation)
{
    const QString body = bodyText(comment);
    if (body.isEmpty())
        return {};
    if (!spansLines(body))
        return { enclosed(body), {} };
    if (std::optional<QString> perLine = commentPerLine(body, lineEnd, indentation))
        return { *perLine, {} };
    return { {}, u' ' + enclosed(inLineEnds(body, lineEnd)) };
}

QString headerComment(QStringView header, QStringView lineEnd)
{
    const QString body = bodyText(header);
    if (body.isEmpty())
        return {};
    if (spansLines(body))
        return QStringLiteral("/* ") + body + QStringLiteral(" */");
    return QStringLiteral("/* ") + body + lineEnd.toString() + QStringLiteral(" */");
}

} // namespace StringsCommentText
