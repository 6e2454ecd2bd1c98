/*
 * Numbers printf-style specifiers in their order of appearance. numbered scans the text with
 * specifierAt, which walks printf's grammar from one "%" and reports how far the specifier runs
 * and whether it is numbered already or takes an argument width. When at least two plain
 * specifiers were found, the text is rebuilt with "n$" inserted right after each specifier's "%";
 * in every other case the input comes back as it was.
 */
#include "platform/PositionalParameters.h"

#include <QList>

namespace {

// One specifier found in the text: percent is the index of its "%", and length runs from the "%"
// through the conversion character, so "%-5.2f" has length 6.
struct Specifier
{
    qsizetype percent = 0;
    qsizetype length = 0; // 0: the "%" starts no specifier
    bool isNumbered = false;
    bool takesArgumentWidth = false;
};

bool isDigitAt(QStringView text, qsizetype i)
{
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

bool isOneOf(QStringView text, qsizetype i, QStringView characters)
{
    return i < text.size() && characters.contains(text[i]);
}

qsizetype skipDigits(QStringView text, qsizetype i)
{
    while (isDigitAt(text, i))
        ++i;
    return i;
}

// printf's grammar as NSString reads it: %[n$][flags][width][.precision][length]conversion.
Specifier specifierAt(QStringView text, qsizetype percent)
{
    Specifier specifier { percent };
    qsizetype i = percent + 1;
    const qsizetype afterDigits = skipDigits(text, i);
    // Digits count as a position only when "$" follows them. In "%12d" they are a width, so i
    // stays just after the "%" and skipWidth reads the same digits again.
    if (afterDigits > i && isOneOf(text, afterDigits, u"$")) {
        specifier.isNumbered = true;
        i = afterDigits + 1;
    }
    while (isOneOf(text, i, u"-+ #0'"))
        ++i;
    const auto skipWidth = [&] {
        if (isOneOf(text, i, u"*")) {
            specifier.takesArgumentWidth = true;
            ++i;
        } else {
            i = skipDigits(text, i);
        }
    };
    skipWidth();
    if (isOneOf(text, i, u".")) {
        ++i;
        skipWidth();
    }
    while (isOneOf(text, i, u"hlqLztj"))
        ++i;
    // Without a known conversion character (for example "%k"), length stays 0 and the "%" is left
    // as plain text.
    if (isOneOf(text, i, u"@dDiuUxXoOfFeEgGaAcCsSpn"))
        specifier.length = i + 1 - percent;
    return specifier;
}

} // namespace

QString PositionalParameters::numbered(const QString &text)
{
    QList<Specifier> specifiers;
    qsizetype percent = text.indexOf(u'%');
    while (percent >= 0) {
        // "%%" is a literal percent sign; jumping past both characters keeps the second one from
        // being read as the start of a specifier.
        if (isOneOf(text, percent + 1, u"%")) {
            percent = text.indexOf(u'%', percent + 2);
            continue;
        }
        const Specifier specifier = specifierAt(text, percent);
        if (specifier.length > 0) {
            if (specifier.isNumbered || specifier.takesArgumentWidth)
                return text;
            specifiers.append(specifier);
        }
        // qMax makes the search move on by at least one character when the "%" started no
        // specifier.
        percent = text.indexOf(u'%', percent + qMax<qsizetype>(specifier.length, 1));
    }
    if (specifiers.size() < 2)
        return text;
    QString result;
    result.reserve(text.size() + 3 * specifiers.size());
    qsizetype done = 0;
    for (qsizetype n = 0; n < specifiers.size(); ++n) {
        const qsizetype afterPercent = specifiers[n].percent + 1;
        // Traced for "%@ of %d" (percents at 0 and 6): n=0 appends "%" and "1$", done=1; n=1
        // appends "@ of %" and "2$", done=7; the tail "d" then gives "%1$@ of %2$d".
        result.append(QStringView(text).sliced(done, afterPercent - done));
        result.append(QString::number(n + 1)).append(u'$');
        done = afterPercent;
    }
    result.append(QStringView(text).sliced(done));
    return result;
}
