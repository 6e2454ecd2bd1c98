#include "platform/SlashEscapes.h"

#include "platform/CharacterSearch.h"

#include <QChar>

#include <algorithm>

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

// Writes the character(s) of a \U sequence at `at`; returns the length consumed, or 0
// when there is no sequence or it names a lone surrogate.
qsizetype writeUnicodeSequence(QStringView text, qsizetype at, QChar *&out)
{
    const UnicodeSequence first = unicodeSequenceAt(text, at);
    if (first.length == 0 || QChar::isLowSurrogate(first.unit))
        return 0;
    if (!QChar::isHighSurrogate(first.unit)) {
        *out++ = QChar(first.unit);
        return first.length;
    }
    const UnicodeSequence second = unicodeSequenceAt(text, at + first.length);
    if (second.length == 0 || !QChar::isLowSurrogate(second.unit))
        return 0;
    *out++ = QChar(first.unit);
    *out++ = QChar(second.unit);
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
qsizetype writeEscape(QStringView text, qsizetype at, Mode mode, QChar *&out)
{
    if (at + 1 == text.size()) {
        *out++ = QChar(Backslash);
        return 1;
    }
    const QChar c = text[at + 1];
    if (mode != Mode::Escapes) {
        if (const qsizetype length = writeUnicodeSequence(text, at, out))
            return length;
    }
    if (mode == Mode::UnicodeOnly || unicodeSequenceAt(text, at).length > 0) {
        *out++ = QChar(Backslash);
        *out++ = c;
        return 2;
    }
    if (const char16_t resolved = simpleEscape(c.unicode())) {
        *out++ = QChar(resolved);
        return 2;
    }
    if (isOctalDigit(c)) {
        qsizetype i = at + 1;
        char16_t value = 0;
        for (; i < text.size() && i < at + 4 && isOctalDigit(text[i]); ++i)
            value = char16_t(value * 8 + (text[i].unicode() - u'0'));
        *out++ = QChar(value);
        return i - at;
    }
    *out++ = c;
    return 2;
}

// Writes into `result`, whose buffer is reused when it is not shared; `text` must not
// view into it.
void resolveInto(QStringView text, Mode mode, QString &result)
{
    // No escape resolves to more characters than it takes: the result is written into a
    // buffer of the text's size, then cut to length. A new buffer has exactly that size
    // (resize() would add room to grow, which every kept text would carry).
    if (result.isDetached() && result.capacity() >= text.size())
        result.resize(text.size());
    else
        result = QString(text.size(), Qt::Uninitialized);
    const qsizetype first = CharacterSearch::indexOfAscii(text, Backslash);
    QChar *out = std::copy_n(text.begin(), first < 0 ? text.size() : first, result.data());
    if (first < 0)
        return;
    // From escape to escape: the runs between them are copied whole.
    for (qsizetype i = first; i < text.size();) {
        i += writeEscape(text, i, mode, out);
        qsizetype next = CharacterSearch::indexOfAscii(text, Backslash, i);
        if (next < 0)
            next = text.size();
        out = std::copy(text.begin() + i, text.begin() + next, out);
        i = next;
    }
    result.truncate(out - result.constData());
}

QString resolve(QStringView text, Mode mode)
{
    QString result;
    resolveInto(text, mode, result);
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

// The few characters that may take a backslash; asked inline for every character.
bool mayTakeEscape(char16_t c)
{
    return c < 0x20 || c == u'"' || c == Backslash;
}

// The letter written after an added backslash for the character at `at`; 0 when the
// character is written as it stands.
char16_t addedEscapeLetterAt(QStringView text, qsizetype at, bool unicodeSequencesDecoded)
{
    const char16_t c = text[at].unicode();
    if (c == Backslash && !unicodeSequencesDecoded && unicodeSequenceAt(text, at).length > 0)
        return 0;
    return escapeLetter(c);
}

} // namespace

namespace SlashEscapes {

QString stringByReplacingSlashEscapes(QStringView text, bool decodeUnicodeSequences)
{
    return resolve(text, decodeUnicodeSequences ? Mode::EscapesAndUnicode : Mode::Escapes);
}

void replaceSlashEscapes(QStringView text, bool decodeUnicodeSequences, QString &into)
{
    resolveInto(text, decodeUnicodeSequences ? Mode::EscapesAndUnicode : Mode::Escapes, into);
}

QString stringByDecodingUnicodeSequences(QStringView text)
{
    return resolve(text, Mode::UnicodeOnly);
}

QString stringByAddingSlashEscapesForStringsFile(QStringView text, bool unicodeSequencesDecoded)
{
    qsizetype escapes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (mayTakeEscape(text[i].unicode()) && addedEscapeLetterAt(text, i, unicodeSequencesDecoded) != 0)
            ++escapes;
    }
    if (escapes == 0)
        return text.toString();

    QString result(text.size() + escapes, Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (const char16_t letter = mayTakeEscape(c) ? addedEscapeLetterAt(text, i, unicodeSequencesDecoded) : 0) {
            *out++ = QChar(Backslash);
            *out++ = QChar(letter);
        } else {
            *out++ = text[i];
        }
    }
    return result;
}

} // namespace SlashEscapes
