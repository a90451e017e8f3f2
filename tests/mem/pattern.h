// Byte patterns the allocator tests write into blocks and check later.
#ifndef TESTS_MEM_PATTERN_H
#define TESTS_MEM_PATTERN_H

#include <stddef.h>
#include <stdint.h>

inline bool multiple_of(const void *p, size_t align) { return reinterpret_cast<uintptr_t>(p) % align == 0; }

inline void fill_pattern(void *p, size_t n, unsigned char seed)
{
    unsigned char *b = static_cast<unsigned char *>(p);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(seed + i * 7);
}

inline bool holds_pattern(const void *p, size_t n, unsigned char seed)
{
    const unsigned char *b = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != static_cast<unsigned char>(seed + i * 7))
            return false;
    return true;
}

#endif
