/*
 * Decodes HTML character references in one left-to-right pass, escapes the three markup
 * characters, and percent-encodes query values. decodeHTMLEntities finds each "&", looks for a ";"
 * within LongestReference characters, and hands the text between them to referencedCharacter. That
 * picks numericCharacter for "#..." and namedCharacter otherwise; both answer NoCharacter for
 * anything they do not know, and the "&" is then copied as it stands. appendValue builds a query
 * from name=value pairs on top of urlencode.
 */
#include "platform/URLEncode.h"

#include <QUrl>

#include <algorithm>
#include <array>

namespace {

// The HTML 4 names of U+00A0 to U+00FF, in code point order.
constexpr std::array<const char16_t *, 96> Latin1Names = { u"nbsp", u"iexcl", u"cent", u"pound", u"curren", u"yen",
    u"brvbar", u"sect", u"uml", u"copy", u"ordf", u"laquo", u"not", u"shy", u"reg", u"macr", u"deg", u"plusmn", u"sup2",
    u"sup3", u"acute", u"micro", u"para", u"middot", u"cedil", u"sup1", u"ordm", u"raquo", u"frac14", u"frac12",
    u"frac34", u"iquest", u"Agrave", u"Aacute", u"Acirc", u"Atilde", u"Auml", u"Aring", u"AElig", u"Ccedil", u"Egrave",
    u"Eacute", u"Ecirc", u"Euml", u"Igrave", u"Iacute", u"Icirc", u"Iuml", u"ETH", u"Ntilde", u"Ograve", u"Oacute",
    u"Ocirc", u"Otilde", u"Ouml", u"times", u"Oslash", u"Ugrave", u"Uacute", u"Ucirc", u"Uuml", u"Yacute", u"THORN",
    u"szlig", u"agrave", u"aacute", u"acirc", u"atilde", u"auml", u"aring", u"aelig", u"ccedil", u"egrave", u"eacute",
    u"ecirc", u"euml", u"igrave", u"iacute", u"icirc", u"iuml", u"eth", u"ntilde", u"ograve", u"oacute", u"ocirc",
    u"otilde", u"ouml", u"divide", u"oslash", u"ugrave", u"uacute", u"ucirc", u"uuml", u"yacute", u"thorn", u"yuml" };

// Zero doubles as "no character", so "&#0;" and "&#x0;" are left as written.
constexpr char32_t NoCharacter = 0;
// Longer than any reference worth reading ("&#x0010FFFF;" with room for leading zeros):
// a text full of "&" and no ";" near them is read once, not once per "&".
constexpr qsizetype LongestReference = 32;

char32_t namedCharacter(QStringView name)
{
    if (name == u"amp")
        return u'&';
    if (name == u"lt")
        return u'<';
    if (name == u"gt")
        return u'>';
    if (name == u"quot")
        return u'"';
    // A linear search over the 96 names; the index is the offset from U+00A0, so "copy" at index 9
    // gives U+00A9.
    for (size_t i = 0; i < Latin1Names.size(); ++i) {
        if (name == QStringView(Latin1Names[i]))
            return char32_t(0xA0 + i);
    }
    return NoCharacter;
}

bool isDigitInBase(QChar character, int base)
{
    const char16_t unit = character.unicode();
    if (unit >= u'0' && unit <= u'9')
        return true;
    // Setting bit 0x20 folds 'A' to 'F' onto 'a' to 'f', so both cases pass in base 16; in base 10
    // only '0' to '9' pass.
    return base == 16 && (unit | 0x20) >= u'a' && (unit | 0x20) <= u'f';
}

char32_t numericCharacter(QStringView digits)
{
    int base = 10;
    // "x" or "X" right after "#" chooses hexadecimal: "&#xE9;" reaches here as "xE9" and is parsed
    // as "E9" in base 16.
    if (digits.startsWith(u'x') || digits.startsWith(u'X')) {
        base = 16;
        digits = digits.sliced(1);
    }
    // toUInt() alone would also take a sign or spaces.
    if (!std::all_of(digits.begin(), digits.end(), [base](QChar digit) { return isDigitInBase(digit, base); }))
        return NoCharacter;
    // An empty run of digits passes the check above but fails here, so "&#;" and "&#x;" stay as
    // written.
    bool ok = false;
    const uint codePoint = digits.toUInt(&ok, base);
    // Too many digits make ok false; "&#xD800;" names a surrogate and is refused like a code point
    // beyond U+10FFFF.
    if (!ok || codePoint > 0x10FFFF || QChar::isSurrogate(codePoint))
        return NoCharacter;
    return char32_t(codePoint);
}

// The character of the reference between "&" and ";".
char32_t referencedCharacter(QStringView reference)
{
    if (reference.startsWith(u'#'))
        return numericCharacter(reference.sliced(1));
    return namedCharacter(reference);
}

} // namespace

namespace URLEncode {

QString decodeHTMLEntities(QStringView text)
{
    QString decoded;
    decoded.reserve(text.size());
    qsizetype done = 0;
    // After a decoded reference the search resumes right after its ";" (ampersand becomes done -
    // 1, then the step searches from done), so decoded text is never read again.
    for (qsizetype ampersand = text.indexOf(u'&'); ampersand >= 0; ampersand = text.indexOf(u'&', ampersand + 1)) {
        // The window of at most 32 characters from the "&" keeps each search short; for "&amp;"
        // the ";" is at offset 4, so the reference passed on is "amp" (from ampersand + 1, 3
        // characters).
        const qsizetype semicolonOffset
            = text.sliced(ampersand, qMin(LongestReference, text.size() - ampersand)).indexOf(u';');
        if (semicolonOffset < 0)
            continue;
        const char32_t character = referencedCharacter(text.sliced(ampersand + 1, semicolonOffset - 1));
        if (character == NoCharacter)
            continue;
        // The text since the previous decoded reference, or since the start, is copied unchanged
        // before the character.
        decoded += text.sliced(done, ampersand - done);
        // fromUcs4 gives two UTF-16 units for a code point above U+FFFF.
        decoded += QStringView(QChar::fromUcs4(character));
        done = ampersand + semicolonOffset + 1;
        ampersand = done - 1;
    }
    // The tail after the last decoded reference, or the whole text when nothing was decoded.
    decoded += text.sliced(done);
    return decoded;
}

QString encodeHTMLEntities(QStringView text)
{
    QString encoded;
    encoded.reserve(text.size());
    for (QChar character : text) {
        switch (character.unicode()) {
        case u'&':
            encoded += QLatin1String("&amp;");
            break;
        case u'<':
            encoded += QLatin1String("&lt;");
            break;
        case u'>':
            encoded += QLatin1String("&gt;");
            break;
        default:
            encoded += character;
        }
    }
    return encoded;
}

QString urlencode(QStringView text)
{
    // toPercentEncoding works on the UTF-8 bytes and returns only ASCII, so fromLatin1 loses
    // nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text.toString()));
}

QString &appendValue(QString &query, QStringView value, QStringView name)
{
    // The separator goes only between pairs: appending a=1 and then b=2 to an empty query gives
    // "a=1&b=2".
    if (!query.isEmpty())
        query += u'&';
    query += name;
    query += u'=';
    query += urlencode(value);
    return query;
}

} // namespace URLEncode
