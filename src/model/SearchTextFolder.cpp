/*
 * Folds the texts of many tokens into one byte buffer. Each text is case-folded by CaseFoldedText
 * at the buffer's end and followed by a separator, unless the same folded bytes were already
 * written for the current token; in that case the write is given up. Repeats are found by a small
 * open-addressing table of slots, reset per token. The buffer offset after each token is recorded
 * as that token's end. fold runs beginToken, addText and endToken per token, then hands everything
 * over with take.
 */
#include "model/SearchTextFolder.h"

#include "platform/CaseFoldedText.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace {
// Room for the texts of a key in many languages before the slots grow.
constexpr size_t InitialSlots = 256;
// 1 << 16 is 65,536 bytes, the least the buffer grows to.
constexpr size_t InitialBuffer = size_t(1) << 16;
} // namespace

void SearchTextFolder::beginToken()
{
    // Only the slots used by the last token are reset, so clearing costs its number of texts, not
    // the table size.
    for (const uint32_t slot : m_usedSlots)
        m_slots[slot].used = false;
    m_usedSlots.clear();
    // Sized on first use; InitialSlots is a power of two, as the masks need.
    if (m_slots.empty())
        m_slots.resize(InitialSlots);
}

void SearchTextFolder::addText(QStringView text)
{
    const size_t start = m_size;
    // Room for the longest possible fold plus the separator; nothing counts as written until
    // m_size moves.
    char *folded = room(size_t(CaseFoldedText::maximumSize(text.size())) + 1);
    char *end = CaseFoldedText::fold(text, folded);
    const auto length = uint32_t(end - folded);
    // A repeat leaves m_size at start, so the next text overwrites the bytes just folded.
    if (isRepeated(uint32_t(start), length))
        return;
    *end = CaseFoldedText::Separator;
    m_size = start + length + 1;
}

void SearchTextFolder::endToken()
{
    // Each end is the buffer size after the token: folded texts of 2 and 1 bytes from offset 0 end
    // at 5, each with its separator.
    m_tokenEnds.push_back(uint32_t(m_size));
}

FoldedTokenTexts SearchTextFolder::take()
{
    // Copies only the used bytes; the buffer and slot table stay for the next fold.
    FoldedTokenTexts folded { std::string(m_buffer.get(), m_size), std::move(m_tokenEnds) };
    m_size = 0;
    m_tokenEnds = {};
    return folded;
}

FoldedTokenTexts SearchTextFolder::fold(const TokenTextsCopy &copy)
{
    size_t text = 0;
    // tokenEnds are running indexes into texts: ends 2 and 5 give texts 0–1 to the first token and
    // 2–4 to the second.
    for (const uint32_t end : copy.tokenEnds) {
        beginToken();
        for (; text < end; ++text)
            addText(copy.texts[text]);
        endToken();
    }
    return take();
}

char *SearchTextFolder::room(size_t bytes)
{
    if (m_size + bytes > m_capacity) {
        // Growing at least twofold keeps the copying cost per byte bounded.
        const size_t capacity = std::max({ 2 * m_capacity, m_size + bytes, InitialBuffer });
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0)
            std::memcpy(grown.get(), m_buffer.get(), m_size);
        m_buffer = std::move(grown);
        m_capacity = capacity;
    }
    return m_buffer.get() + m_size;
}

bool SearchTextFolder::isRepeated(uint32_t start, uint32_t length)
{
    const std::string_view bytes(m_buffer.get() + start, length);
    // The hash is cut to 32 bits to fit the slot; a match still needs equal length and equal
    // bytes.
    const auto hash = uint32_t(std::hash<std::string_view>()(bytes));
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        Slot &candidate = m_slots[slot];
        if (!candidate.used) {
            candidate = { start, length, hash, true };
            m_usedSlots.push_back(uint32_t(slot));
            // At most half full, so that a probe ends soon.
            if (2 * m_usedSlots.size() > m_slots.size())
                growSlots();
            return false;
        }
        if (candidate.hash == hash && candidate.length == length
            && std::memcmp(m_buffer.get() + candidate.start, bytes.data(), length) == 0)
            return true;
    }
}

void SearchTextFolder::growSlots()
{
    std::vector<Slot> kept;
    kept.reserve(m_usedSlots.size());
    for (const uint32_t slot : m_usedSlots)
        kept.push_back(m_slots[slot]);
    // Slots hold buffer offsets, so doubling the table and re-placing them moves no text.
    m_slots.assign(2 * m_slots.size(), Slot());
    m_usedSlots.clear();
    const size_t mask = m_slots.size() - 1;
    for (const Slot &slot : kept) {
        size_t place = slot.hash & mask;
        while (m_slots[place].used)
            place = (place + 1) & mask;
        m_slots[place] = slot;
        m_usedSlots.push_back(uint32_t(place));
    }
}
