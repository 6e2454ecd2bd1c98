/*
 * Copies the text one character at a time and appends "amp;" after each ampersand that is not
 * followed by a complete reference, so "&" becomes "&amp;". CDATA sections are copied untouched.
 * isReferenceAt accepts the numeric forms "&#65;" and "&#x41;" and named forms such as "&lt;".
 */
#include "formats/BareAmpersandRepair.h"

namespace {
bool isNameCharacter(QChar c, bool first)
{
    const char16_t u = c.unicode();
    // A loose name rule: every character from U+0080 upward counts as a name character.
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == ':' || u >= 0x80)
        return true;
    return !first && ((u >= '0' && u <= '9') || u == '.' || u == '-');
}

bool isDigit(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (hex && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')));
}

// Whether `data` holds a character or entity reference from `position` (just after an
// ampersand) to its semicolon.
bool isReferenceAt(QStringView data, qsizetype position)
{
    qsizetype i = position;
    if (i < data.size() && data[i] == '#') {
        // Only a lowercase x marks hex. In "&#X41;", X is neither a digit nor a hex marker, so no
        // digits are found and the ampersand is escaped.
        const bool hex = ++i < data.size() && data[i] == u'x';
        const qsizetype digitsStart = hex ? ++i : i;
        while (i < data.size() && isDigit(data[i], hex))
            ++i;
        // At least one digit must come before ';': "&#;" fails and "&#12;" passes.
        return i > digitsStart && i < data.size() && data[i] == ';';
    }
    // In "Tom & Jerry", the space after the ampersand is no name start, so the text becomes "Tom
    // &amp; Jerry".
    if (i >= data.size() || !isNameCharacter(data[i], true))
        return false;
    while (i < data.size() && isNameCharacter(data[i], false))
        ++i;
    // A name that no ';' closes, as in "&nbsp x", is escaped too.
    return i < data.size() && data[i] == ';';
}

} // namespace

QString BareAmpersandRepair::repaired(const QString &data)
{
    static const QString cdataStart = QStringLiteral("<![CDATA[");
    static const QString cdataEnd = QStringLiteral("]]>");
    const QStringView view(data);
    QString repaired;
    repaired.reserve(data.size() + 64);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] == '<' && view.sliced(i).startsWith(cdataStart)) {
            // A CDATA section without "]]>" copies the rest of the text verbatim.
            const qsizetype end = data.indexOf(cdataEnd, i + cdataStart.size());
            const qsizetype next = end < 0 ? data.size() : end + cdataEnd.size();
            repaired += view.sliced(i, next - i);
            // next - 1, because the loop's ++i then lands on next.
            i = next - 1;
            continue;
        }
        repaired += data[i];
        // The ampersand is already copied, so appending "amp;" completes "&amp;".
        if (data[i] == '&' && !isReferenceAt(data, i + 1))
            repaired += QStringLiteral("amp;");
    }
    return repaired;
}
