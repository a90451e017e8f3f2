// Comparisons of memory and strings.  Every result is the difference of
// the first differing bytes as unsigned values (after folding where the
// function folds), first argument minus second; bcmp says only whether
// the bytes differ.
#include <string.h>
#include <strings.h>

#include "libc/string/bytes.h"

namespace libc {

// The comparisons read one pair of bytes at a time and stop at the first
// that decides the result, but eight pairs a round (the compiler repeats
// the inner loop's body), so the loop's own bookkeeping is paid once per
// eight.
static int compare_strings(const char *a, const char *b)
{
    auto *p = reinterpret_cast<const unsigned char *>(a);
    auto *q = reinterpret_cast<const unsigned char *>(b);
    for (;; p += 8, q += 8) {
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k)
            if (p[k] != q[k] || p[k] == 0)
                return p[k] - q[k];
    }
}

// The offset of the first differing pair among the n, or n.
static size_t first_difference(const unsigned char *p, const unsigned char *q, size_t n)
{
    size_t i = 0;
    for (; n - i >= 8; i += 8) {
#pragma GCC unroll 8
        for (size_t k = 0; k < 8; ++k)
            if (p[i + k] != q[i + k])
                return i + k;
    }
    for (; i < n; ++i)
        if (p[i] != q[i])
            return i;
    return n;
}

}  // namespace libc

extern "C" {

[[gnu::weak]] int memcmp(const void *a, const void *b, size_t n)
{
    auto *p = static_cast<const unsigned char *>(a);
    auto *q = static_cast<const unsigned char *>(b);
    size_t i = libc::first_difference(p, q, n);
    return i < n ? p[i] - q[i] : 0;
}

[[gnu::weak]] int bcmp(const void *a, const void *b, size_t n)
{
    auto *p = static_cast<const unsigned char *>(a);
    auto *q = static_cast<const unsigned char *>(b);
    return libc::first_difference(p, q, n) < n ? 1 : 0;
}

[[gnu::weak]] int strcmp(const char *a, const char *b)
{
    return libc::compare_strings(a, b);
}

[[gnu::weak]] int strncmp(const char *a, const char *b, size_t n)
{
    auto *p = reinterpret_cast<const unsigned char *>(a);
    auto *q = reinterpret_cast<const unsigned char *>(b);
    size_t i = 0;
    for (; n - i >= 8; i += 8) {
#pragma GCC unroll 8
        for (size_t k = 0; k < 8; ++k)
            if (p[i + k] != q[i + k] || p[i + k] == 0)
                return p[i + k] - q[i + k];
    }
    for (; i < n; ++i)
        if (p[i] != q[i] || p[i] == 0)
            return p[i] - q[i];
    return 0;
}

// With only the default locale, collation order is byte order.
[[gnu::weak]] int strcoll(const char *a, const char *b)
{
    return libc::compare_strings(a, b);
}

[[gnu::weak]] int strcoll_l(const char *a, const char *b, locale_t)
{
    return libc::compare_strings(a, b);
}

[[gnu::weak]] int strcasecmp(const char *a, const char *b)
{
    auto *p = reinterpret_cast<const unsigned char *>(a);
    auto *q = reinterpret_cast<const unsigned char *>(b);
    for (;; ++p, ++q) {
        unsigned char x = libc::fold_case(*p);
        unsigned char y = libc::fold_case(*q);
        if (x != y || x == 0)
            return x - y;
    }
}

[[gnu::weak]] int strncasecmp(const char *a, const char *b, size_t n)
{
    auto *p = reinterpret_cast<const unsigned char *>(a);
    auto *q = reinterpret_cast<const unsigned char *>(b);
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = libc::fold_case(p[i]);
        unsigned char y = libc::fold_case(q[i]);
        if (x != y || x == 0)
            return x - y;
    }
    return 0;
}

[[gnu::weak]] int strcasecmp_l(const char *a, const char *b, locale_t)
{
    return strcasecmp(a, b);
}

[[gnu::weak]] int strncasecmp_l(const char *a, const char *b, size_t n, locale_t)
{
    return strncasecmp(a, b, n);
}

}  // extern "C"
