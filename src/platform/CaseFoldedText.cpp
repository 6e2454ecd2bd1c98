#include "platform/CaseFoldedText.h"

#include <QChar>

namespace {
void appendCodePoint(std::string &folded, char32_t point)
{
    if (point < 0x80) {
        folded.push_back(char(point));
    } else if (point < 0x800) {
        folded.push_back(char(0xC0 | (point >> 6)));
        folded.push_back(char(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        folded.push_back(char(0xE0 | (point >> 12)));
        folded.push_back(char(0x80 | ((point >> 6) & 0x3F)));
        folded.push_back(char(0x80 | (point & 0x3F)));
    } else {
        folded.push_back(char(0xF0 | (point >> 18)));
        folded.push_back(char(0x80 | ((point >> 12) & 0x3F)));
        folded.push_back(char(0x80 | ((point >> 6) & 0x3F)));
        folded.push_back(char(0x80 | (point & 0x3F)));
    }
}
} // namespace

void CaseFoldedText::append(std::string &folded, QStringView text)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype position = 0; position < size; ++position) {
        const char16_t unit = units[position];
        if (unit < 0x80) {
            // Most texts are mostly ASCII: fold it without the Unicode tables.
            folded.push_back(char(unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit));
            continue;
        }
        char32_t point = unit;
        if (QChar::isHighSurrogate(unit) && position + 1 < size && QChar::isLowSurrogate(units[position + 1]))
            point = QChar::surrogateToUcs4(unit, units[++position]);
        appendCodePoint(folded, QChar::toCaseFolded(point));
    }
}

std::string CaseFoldedText::folded(QStringView text)
{
    std::string folded;
    folded.reserve(size_t(text.size()));
    append(folded, text);
    return folded;
}
