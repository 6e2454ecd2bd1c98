#include "platform/TextArena.h"

#include "platform/AddressSanitizer.h"

#include <algorithm>

namespace {

// 64 KB: a few hundred texts of a usual length per allocation.
constexpr qsizetype BlockCapacity = 32 * 1024;
// Longer texts would leave too much of a block unused when they do not fit.
constexpr qsizetype LongestPackedText = BlockCapacity / 16;

} // namespace

QString TextArena::copy(QStringView text)
{
#ifdef XR_ADDRESS_SANITIZER
    constexpr bool packs = false;
#else
    constexpr bool packs = true;
#endif
    if (!packs || text.isEmpty() || text.size() > LongestPackedText)
        return text.toString();
    // Each text ends in a null character, as every QString's data does.
    if (!m_block.d_ptr() || m_used + text.size() + 1 > BlockCapacity)
        startBlock();
    char16_t *start = m_block.data() + m_used;
    std::copy_n(text.utf16(), text.size(), start);
    start[text.size()] = u'\0';
    m_used += text.size() + 1;
    m_block.d_ptr()->ref();
    return QString(QString::DataPointer(m_block.d_ptr(), start, text.size()));
}

void TextArena::startBlock()
{
    auto [header, data] = QTypedArrayData<char16_t>::allocate(BlockCapacity);
    Q_CHECK_PTR(header);
    // The last block lives on as long as a text in it does.
    m_block = QString::DataPointer(header, data, 0);
    m_used = 0;
}
