#include "platform/CharacterSearch.h"

#include <QtGlobal>

#include <cstring>

namespace CharacterSearch {

qsizetype indexOfAscii(QStringView text, char16_t character, qsizetype from)
{
    Q_ASSERT(character > 0 && character < 0x80 && from >= 0);
    // The byte of a UTF-16 unit that holds an ASCII character; the other one is zero.
    constexpr qsizetype LowByte = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0 : 1;
    const auto *begin = reinterpret_cast<const char *>(text.utf16());
    const char *end = begin + text.size() * 2;
    const char *at = begin + from * 2;
    while (at < end) {
        at = static_cast<const char *>(std::memchr(at, int(character), std::size_t(end - at)));
        if (!at)
            return -1;
        const qsizetype offset = at - begin;
        const qsizetype otherByte = LowByte == 0 ? offset + 1 : offset - 1;
        // Else the byte belongs to another character, as 0x5c does to 尀 (U+5C00).
        if (offset % 2 == LowByte && begin[otherByte] == 0)
            return offset / 2;
        ++at;
    }
    return -1;
}

} // namespace CharacterSearch
