/*
 * Searches with the GCC and clang vector extensions where they exist, and with
 * std::string_view::find elsewhere. One-byte terms go to memchr. Longer terms test sixteen start
 * positions per step for the first and last bytes, compare the middle only where both match, and
 * then check the remaining tail positions one at a time.
 */
#include "platform/ByteSearch.h"

#include <cstdint>
#include <cstring>

#if defined(__GNUC__)
namespace {
constexpr size_t Lanes = 16;
using Bytes = uint8_t __attribute__((vector_size(Lanes)));

Bytes loadBytes(const char *data)
{
    Bytes bytes;
    std::memcpy(&bytes, data, Lanes);
    return bytes;
}

bool anyLane(Bytes bytes)
{
    uint64_t words[Lanes / sizeof(uint64_t)];
    std::memcpy(words, &bytes, Lanes);
    return (words[0] | words[1]) != 0;
}
} // namespace

size_t ByteSearch::find(std::string_view text, size_t from, std::string_view term)
{
    // Also rejects a term longer than what remains: a 10-byte text searched from 8 for a 3-byte
    // term gives npos.
    if (from >= text.size() || term.size() > text.size() - from)
        return std::string_view::npos;
    const char *data = text.data();
    if (term.size() == 1) {
        const void *hit = std::memchr(data + from, term.front(), text.size() - from);
        return hit ? size_t(static_cast<const char *>(hit) - data) : std::string_view::npos;
    }
    const size_t last = term.size() - 1;
    const Bytes first = Bytes {} + uint8_t(term.front());
    const Bytes lastByte = Bytes {} + uint8_t(term.back());
    size_t position = from;
    // Runs only while both sixteen-byte loads stay inside the text. With a 40-byte text and a
    // 4-byte term, blocks start at 0 and 16, and the tail loop takes over at 32.
    for (; position + last + Lanes <= text.size(); position += Lanes) {
        const auto candidates
            = Bytes((loadBytes(data + position) == first) & (loadBytes(data + position + last) == lastByte));
        if (!anyLane(candidates))
            continue;
        for (size_t lane = 0; lane < Lanes; ++lane) {
            if (candidates[lane] && std::memcmp(data + position + lane + 1, term.data() + 1, last - 1) == 0)
                return position + lane;
        }
    }
    for (; position + last < text.size(); ++position) {
        if (data[position] == term.front() && std::memcmp(data + position + 1, term.data() + 1, last) == 0)
            return position;
    }
    return std::string_view::npos;
}
#else
size_t ByteSearch::find(std::string_view text, size_t from, std::string_view term)
{
    return text.find(term, from);
}
#endif
