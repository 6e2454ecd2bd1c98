#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// The memory of one store's objects, carved in the order they are made from blocks that
// go all at once: a project's million objects lie together instead of all over the heap,
// and closing the store frees a few dozen blocks rather than each object. The memory of
// an object destroyed before then is handed to the next object of its size.
//
// Under AddressSanitizer memory not handed out is poisoned, and that of a destroyed
// object is never handed out again, so that a use after free is still reported.
class ObjectArena
{
public:
    ObjectArena() = default;
    // Frees every block; the objects in them must have been destroyed.
    ~ObjectArena();
    ObjectArena(const ObjectArena &) = delete;
    ObjectArena &operator=(const ObjectArena &) = delete;

    // Room for an object of that size, aligned for any type.
    void *allocate(std::size_t size);
    // Takes back the room of a destroyed object, given the size it was allocated with.
    void release(void *memory, std::size_t size);

private:
    struct FreeSlot
    {
        FreeSlot *next;
    };
    struct FreeList
    {
        std::size_t size;
        FreeSlot *first;
    };
    static std::size_t roundedSize(std::size_t size);
    FreeList &freeListFor(std::size_t size);
    void *allocateFromNewBlock(std::size_t size);

    struct Block
    {
        std::unique_ptr<std::byte[]> memory;
        std::size_t size;
    };
    std::vector<Block> m_blocks;
    std::byte *m_next = nullptr;
    std::byte *m_end = nullptr;
    // One list per object size in use: a store has a handful of entities.
    std::vector<FreeList> m_freeLists;
    // The slots in all lists: while there are none, as during a load, none is looked for.
    std::size_t m_freeSlotCount = 0;
};
