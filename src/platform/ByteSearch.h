#pragma once

#include <cstddef>
#include <string_view>

// Finds a string of bytes in a long text several times faster than memmem does for the
// short terms typed into a search field: sixteen places at a time are tested for the
// term's first and last bytes at once, and only those that have both are compared in full.
class ByteSearch
{
public:
    // The first place of term in text at or after from; npos when there is none. The
    // term is not empty.
    static size_t find(std::string_view text, size_t from, std::string_view term);
};
