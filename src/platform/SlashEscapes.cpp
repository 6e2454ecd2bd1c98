#include "platform/SlashEscapes.h"

#include <QChar>

namespace {

enum class Mode { Escapes, EscapesAndUnicode, UnicodeOnly };

constexpr char16_t Backslash = u'\\';

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// A \U or \u with 1 to 4 hex digits starting at `at`; length 0 when there is none.
struct UnicodeSequence
{
    qsizetype length = 0;
    char16_t unit = 0;
};

UnicodeSequence unicodeSequenceAt(QStringView text, qsizetype at)
{
    if (at + 2 >= text.size() || text[at] != Backslash || (text[at + 1] != u'U' && text[at + 1] != u'u'))
        return {};
    UnicodeSequence sequence;
    qsizetype i = at + 2;
    for (; i < text.size() && i < at + 6; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0)
            break;
        sequence.unit = char16_t(sequence.unit * 16 + digit);
    }
    if (i > at + 2)
        sequence.length = i - at;
    return sequence;
}

// Appends the character(s) of a \U sequence at `at`; returns the length consumed, or 0
// when there is no sequence or it names a lone surrogate.
qsizetype appendUnicodeSequence(QStringView text, qsizetype at, QString &out)
{
    const UnicodeSequence first = unicodeSequenceAt(text, at);
    if (first.length == 0 || QChar::isLowSurrogate(first.unit))
        return 0;
    if (!QChar::isHighSurrogate(first.unit)) {
        out.append(QChar(first.unit));
        return first.length;
    }
    const UnicodeSequence second = unicodeSequenceAt(text, at + first.length);
    if (second.length == 0 || !QChar::isLowSurrogate(second.unit))
        return 0;
    out.append(QChar(first.unit));
    out.append(QChar(second.unit));
    return first.length + second.length;
}

char16_t simpleEscape(char16_t c)
{
    switch (c) {
    case u'\\':
    case u'"':
    case u'\'':
        return c;
    case u'n':
        return u'\n';
    case u't':
        return u'\t';
    case u'r':
        return u'\r';
    case u'a':
        return u'\a';
    case u'b':
        return u'\b';
    case u'f':
        return u'\f';
    case u'v':
        return u'\v';
    default:
        return 0;
    }
}

bool isOctalDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'7';
}

// Resolves the escape whose backslash is at `at`; returns the length consumed.
qsizetype appendEscape(QStringView text, qsizetype at, Mode mode, QString &out)
{
    if (at + 1 == text.size()) {
        out.append(QChar(Backslash));
        return 1;
    }
    const QChar c = text[at + 1];
    if (mode != Mode::Escapes) {
        if (const qsizetype length = appendUnicodeSequence(text, at, out))
            return length;
    }
    if (mode == Mode::UnicodeOnly || unicodeSequenceAt(text, at).length > 0) {
        out.append(text.sliced(at, 2));
        return 2;
    }
    if (const char16_t resolved = simpleEscape(c.unicode())) {
        out.append(QChar(resolved));
        return 2;
    }
    if (isOctalDigit(c)) {
        qsizetype i = at + 1;
        char16_t value = 0;
        for (; i < text.size() && i < at + 4 && isOctalDigit(text[i]); ++i)
            value = char16_t(value * 8 + (text[i].unicode() - u'0'));
        out.append(QChar(value));
        return i - at;
    }
    out.append(c);
    return 2;
}

QString resolve(QStringView text, Mode mode)
{
    qsizetype next = text.indexOf(QChar(Backslash));
    if (next < 0)
        return text.toString();
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    while (next >= 0) {
        result.append(text.sliced(done, next - done));
        done = next + appendEscape(text, next, mode, result);
        next = text.indexOf(QChar(Backslash), done);
    }
    result.append(text.sliced(done));
    return result;
}

// The letter that follows the backslash when `c` is written escaped; 0 if it is not.
char16_t escapeLetter(char16_t c)
{
    switch (c) {
    case u'\a':
        return u'a';
    case u'\b':
        return u'b';
    case u'\t':
        return u't';
    case u'\n':
        return u'n';
    case u'\v':
        return u'v';
    case u'\f':
        return u'f';
    case u'\r':
        return u'r';
    case u'"':
    case u'\\':
        return c;
    default:
        return 0;
    }
}

} // namespace

namespace SlashEscapes {

QString stringByReplacingSlashEscapes(QStringView text, bool decodeUnicodeSequences)
{
    return resolve(text, decodeUnicodeSequences ? Mode::EscapesAndUnicode : Mode::Escapes);
}

QString stringByDecodingUnicodeSequences(QStringView text)
{
    return resolve(text, Mode::UnicodeOnly);
}

QString stringByAddingSlashEscapesForStringsFile(QStringView text, bool unicodeSequencesDecoded)
{
    qsizetype first = 0;
    while (first < text.size() && escapeLetter(text[first].unicode()) == 0)
        ++first;
    if (first == text.size())
        return text.toString();

    QString result;
    result.reserve(text.size() + 8);
    result.append(text.first(first));
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t letter = escapeLetter(c);
        const bool keptSequence = c == Backslash && !unicodeSequencesDecoded && unicodeSequenceAt(text, i).length > 0;
        if (letter != 0 && !keptSequence)
            result.append(QChar(Backslash)).append(QChar(letter));
        else
            result.append(QChar(c));
    }
    return result;
}

} // namespace SlashEscapes
