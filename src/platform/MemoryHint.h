#pragma once

// Hints to the memory about what is read soon; without the compiler's builtin a hint is
// nothing, and the code runs the same, only without the head start.
namespace MemoryHint {

// Asks for the cache line that holds the address.
inline void prefetch([[maybe_unused]] const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#endif
}

// Asks for the cache line that holds the address, to be written soon.
inline void prefetchForWriting([[maybe_unused]] const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address, 1);
#endif
}

} // namespace MemoryHint
