/*
 * Folds UTF-16 text into case-folded UTF-8 in a buffer the caller sizes. Sixteen-unit blocks that
 * are all ASCII are lowered with plain arithmetic. Any other block is walked unit by unit: valid
 * surrogate pairs are joined, each code point is folded with QChar::toCaseFolded and encoded by
 * hand. folded() wraps this in a std::string sized for the worst case and trimmed afterwards.
 */
#include "platform/CaseFoldedText.h"

#include <QChar>

#include <algorithm>

namespace {
// Units folded at once while all of them are ASCII: the compiler turns the block into
// a few vector instructions.
constexpr qsizetype AsciiBlock = 16;

char foldedAscii(char16_t unit)
{
    // Units below 'A' make the difference negative, which becomes huge as unsigned, so one
    // comparison picks just 'A' to 'Z'. For example, 'C' gives 2 and becomes 'c', while '@' wraps
    // and stays as it is.
    return char(unit - u'A' < 26u ? unit + (u'a' - u'A') : unit);
}

bool isAsciiBlock(const char16_t *units)
{
    char16_t bits = 0;
    for (qsizetype offset = 0; offset < AsciiBlock; ++offset)
        bits |= units[offset];
    // The OR of all the units is below 0x80 only when every unit is.
    return bits < 0x80;
}

char *appendCodePoint(char *out, char32_t point)
{
    if (point < 0x80) {
        *out++ = char(point);
    } else if (point < 0x800) {
        *out++ = char(0xC0 | (point >> 6));
        *out++ = char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        *out++ = char(0xE0 | (point >> 12));
        *out++ = char(0x80 | ((point >> 6) & 0x3F));
        *out++ = char(0x80 | (point & 0x3F));
    } else {
        *out++ = char(0xF0 | (point >> 18));
        *out++ = char(0x80 | ((point >> 12) & 0x3F));
        *out++ = char(0x80 | ((point >> 6) & 0x3F));
        *out++ = char(0x80 | (point & 0x3F));
    }
    return out;
}
} // namespace

char *CaseFoldedText::fold(QStringView text, char *out)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    qsizetype position = 0;
    while (position < size) {
        if (size - position >= AsciiBlock && isAsciiBlock(units + position)) {
            for (qsizetype offset = 0; offset < AsciiBlock; ++offset)
                out[offset] = foldedAscii(units[position + offset]);
            out += AsciiBlock;
            position += AsciiBlock;
            continue;
        }
        // A block that is not all ASCII goes a unit at a time, and is looked at once only.
        for (const qsizetype blockEnd = std::min(size, position + AsciiBlock); position < blockEnd;) {
            const char16_t unit = units[position++];
            if (unit < 0x80) {
                *out++ = foldedAscii(unit);
                continue;
            }
            char32_t point = unit;
            // A high surrogate without a low one after it is folded alone, which gives the
            // three-byte form of its own value.
            if (QChar::isHighSurrogate(unit) && position < size && QChar::isLowSurrogate(units[position]))
                point = QChar::surrogateToUcs4(unit, units[position++]);
            out = appendCodePoint(out, QChar::toCaseFolded(point));
        }
    }
    return out;
}

std::string CaseFoldedText::folded(QStringView text)
{
    std::string folded(size_t(maximumSize(text.size())), '\0');
    char *end = fold(text, folded.data());
    folded.resize(size_t(end - folded.data()));
    return folded;
}
