#include "platform/ObjectArena.h"

#include "platform/AddressSanitizer.h"

#include <algorithm>

#ifdef XR_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define POISON(memory, size) ASAN_POISON_MEMORY_REGION(memory, size)
#define UNPOISON(memory, size) ASAN_UNPOISON_MEMORY_REGION(memory, size)
#else
#define POISON(memory, size) ((void)(memory), (void)(size))
#define UNPOISON(memory, size) ((void)(memory), (void)(size))
#endif

namespace {

constexpr std::size_t Alignment = alignof(std::max_align_t);
// Blocks grow from a small first one (a store of a few objects, as in a unit test or a
// writer's private store) to a size whose allocation is rare among a million objects.
constexpr std::size_t FirstBlockSize = 64 * 1024;
constexpr std::size_t LargestBlockSize = 1024 * 1024;

} // namespace

ObjectArena::~ObjectArena()
{
    // Handed back as the heap gave them, so that its own checks take over.
    for (const Block &block : m_blocks)
        UNPOISON(block.memory.get(), block.size);
}

std::size_t ObjectArena::roundedSize(std::size_t size)
{
    return (std::max(size, sizeof(FreeSlot)) + Alignment - 1) / Alignment * Alignment;
}

void *ObjectArena::allocate(std::size_t size)
{
    size = roundedSize(size);
    if (m_freeSlotCount > 0) {
        FreeList &free = freeListFor(size);
        if (FreeSlot *slot = free.first) {
            UNPOISON(slot, size);
            free.first = slot->next;
            --m_freeSlotCount;
            return slot;
        }
    }
    if (std::size_t(m_end - m_next) < size)
        return allocateFromNewBlock(size);
    void *memory = m_next;
    m_next += size;
    UNPOISON(memory, size);
    return memory;
}

void *ObjectArena::allocateFromNewBlock(std::size_t size)
{
    const std::size_t doublings = std::min<std::size_t>(m_blocks.size(), 4);
    const std::size_t blockSize = std::max(size, std::min(FirstBlockSize << doublings, LargestBlockSize));
    // Not value-initialised: every object initialises its own memory.
    m_blocks.push_back(Block { std::unique_ptr<std::byte[]>(new std::byte[blockSize]), blockSize });
    std::byte *block = m_blocks.back().memory.get();
    POISON(block, blockSize);
    m_next = block + size;
    m_end = block + blockSize;
    UNPOISON(block, size);
    return block;
}

void ObjectArena::release(void *memory, std::size_t size)
{
    size = roundedSize(size);
    POISON(memory, size);
#ifndef XR_ADDRESS_SANITIZER
    FreeList &free = freeListFor(size);
    auto *slot = static_cast<FreeSlot *>(memory);
    slot->next = free.first;
    free.first = slot;
    ++m_freeSlotCount;
#endif
}

ObjectArena::FreeList &ObjectArena::freeListFor(std::size_t size)
{
    for (FreeList &list : m_freeLists) {
        if (list.size == size)
            return list;
    }
    return m_freeLists.emplace_back(FreeList { size, nullptr });
}
