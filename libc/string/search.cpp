// Searching memory and strings for bytes, sets of bytes and sub-strings.
// A search for a character compares with the low 8 bits of c.
#include <string.h>
#include <strings.h>

#include "libc/string/bytes.h"

namespace libc {

// The searches read one byte at a time and never past the byte that
// decides the result, but eight bytes a round (the compiler repeats the
// inner loop's body), so the loop's own bookkeeping is paid once per eight.
static char *find_first(const char *s, int c)
{
    auto *p = reinterpret_cast<const unsigned char *>(s);
    unsigned char want = static_cast<unsigned char>(c);
    for (;; p += 8) {
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            if (p[k] == want)
                return reinterpret_cast<char *>(const_cast<unsigned char *>(p + k));
            if (p[k] == 0)
                return nullptr;
        }
    }
}

static char *find_last(const char *s, int c)
{
    auto *p = reinterpret_cast<const unsigned char *>(s);
    unsigned char want = static_cast<unsigned char>(c);
    const unsigned char *last = nullptr;
    for (;; p += 8) {
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            if (p[k] == want)
                last = p + k;
            if (p[k] == 0)
                return reinterpret_cast<char *>(const_cast<unsigned char *>(last));
        }
    }
}

// Tries each start position from the left.  When the haystack ends in the
// middle of a comparison no later position can match, so the search stops
// there instead of reading on.
static char *find_substring(const char *haystack, const char *needle, bool fold)
{
    auto *h = reinterpret_cast<const unsigned char *>(haystack);
    auto *n = reinterpret_cast<const unsigned char *>(needle);
    if (*n == 0)
        return const_cast<char *>(haystack);
    for (; *h; ++h) {
        size_t i = 0;
        for (;; ++i) {
            if (n[i] == 0)
                return reinterpret_cast<char *>(const_cast<unsigned char *>(h));
            if (h[i] == 0)
                return nullptr;
            unsigned char x = fold ? fold_case(h[i]) : h[i];
            unsigned char y = fold ? fold_case(n[i]) : n[i];
            if (x != y)
                break;
        }
    }
    return nullptr;
}

// The number of leading bytes of s whose membership in set is `member`.
static size_t span(const char *s, const char *set, bool member)
{
    auto *p = reinterpret_cast<const unsigned char *>(s);
    size_t n = 0;
    while (p[n] && in_set(p[n], set) == member)
        ++n;
    return n;
}

}  // namespace libc

extern "C" {

[[gnu::weak]] void *memchr(const void *s, int c, size_t n)
{
    auto *p = static_cast<const unsigned char *>(s);
    unsigned char want = static_cast<unsigned char>(c);
    size_t i = 0;
    for (; n - i >= 8; i += 8) {
#pragma GCC unroll 8
        for (size_t k = 0; k < 8; ++k)
            if (p[i + k] == want)
                return const_cast<unsigned char *>(p + i + k);
    }
    for (; i < n; ++i)
        if (p[i] == want)
            return const_cast<unsigned char *>(p + i);
    return nullptr;
}

[[gnu::weak]] void *memrchr(const void *s, int c, size_t n)
{
    auto *p = static_cast<const unsigned char *>(s);
    unsigned char want = static_cast<unsigned char>(c);
    size_t i = n;
    for (; i >= 8; i -= 8) {
#pragma GCC unroll 8
        for (size_t k = 1; k <= 8; ++k)
            if (p[i - k] == want)
                return const_cast<unsigned char *>(p + i - k);
    }
    for (; i > 0; --i)
        if (p[i - 1] == want)
            return const_cast<unsigned char *>(p + i - 1);
    return nullptr;
}

[[gnu::weak]] void *memmem(const void *haystack, size_t haystacklen, const void *needle, size_t needlelen)
{
    auto *h = static_cast<const unsigned char *>(haystack);
    auto *n = static_cast<const unsigned char *>(needle);
    if (needlelen == 0)
        return const_cast<void *>(haystack);
    if (needlelen > haystacklen)
        return nullptr;
    for (size_t i = 0; i <= haystacklen - needlelen; ++i) {
        size_t j = 0;
        while (j < needlelen && h[i + j] == n[j])
            ++j;
        if (j == needlelen)
            return const_cast<unsigned char *>(h + i);
    }
    return nullptr;
}

[[gnu::weak]] char *strchr(const char *s, int c)
{
    return libc::find_first(s, c);
}

[[gnu::weak]] char *index(const char *s, int c)
{
    return libc::find_first(s, c);
}

[[gnu::weak]] char *strrchr(const char *s, int c)
{
    return libc::find_last(s, c);
}

[[gnu::weak]] char *rindex(const char *s, int c)
{
    return libc::find_last(s, c);
}

[[gnu::weak]] char *strstr(const char *haystack, const char *needle)
{
    return libc::find_substring(haystack, needle, false);
}

[[gnu::weak]] char *strcasestr(const char *haystack, const char *needle)
{
    return libc::find_substring(haystack, needle, true);
}

[[gnu::weak]] char *strpbrk(const char *s, const char *set)
{
    size_t n = libc::span(s, set, false);
    return s[n] ? const_cast<char *>(s + n) : nullptr;
}

[[gnu::weak]] size_t strspn(const char *s, const char *set)
{
    return libc::span(s, set, true);
}

[[gnu::weak]] size_t strcspn(const char *s, const char *set)
{
    return libc::span(s, set, false);
}

}  // extern "C"
