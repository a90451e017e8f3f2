// Small byte helpers for the string tests, independent of the library
// under test.
#ifndef TESTS_STRING_HELPERS_H
#define TESTS_STRING_HELPERS_H

#include <stddef.h>

#include "tests/harness/harness.h"

namespace st {

inline void fill(void *p, unsigned char b, size_t n)
{
    auto *q = static_cast<unsigned char *>(p);
    for (size_t i = 0; i < n; ++i)
        q[i] = b;
}

inline void put_bytes(void *dst, const void *src, size_t n)
{
    auto *d = static_cast<unsigned char *>(dst);
    auto *s = static_cast<const unsigned char *>(src);
    for (size_t i = 0; i < n; ++i)
        d[i] = s[i];
}

// n bytes holding bytes[0..n) that end right before an inaccessible page:
// any read or write past them ends the test program.
inline char *guarded(const void *bytes, size_t n)
{
    char *p = static_cast<char *>(th::guard_buffer(n));
    if (p == nullptr) {
        th::fail(__FILE__, __LINE__, "guard_buffer");
        return nullptr;
    }
    put_bytes(p, bytes, n);
    return p;
}

// A guarded copy of text with its terminator as the last usable byte.
inline char *guarded_text(const char *text)
{
    return guarded(text, th::length(text) + 1);
}

}  // namespace st

#endif
