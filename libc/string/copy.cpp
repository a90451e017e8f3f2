// Measuring, copying and appending strings, and memccpy.  A copy reads
// the source only as far as its terminator or its limit.  The stp forms
// return the end of what they wrote instead of its start.
#include <string.h>

namespace libc {

// Still one byte at a time, never past the terminator, but eight bytes a
// round so the loop's own bookkeeping is paid once per eight.
static size_t length_of(const char *s)
{
    size_t n = 0;
    for (;; n += 8) {
        if (!s[n])
            return n;
        if (!s[n + 1])
            return n + 1;
        if (!s[n + 2])
            return n + 2;
        if (!s[n + 3])
            return n + 3;
        if (!s[n + 4])
            return n + 4;
        if (!s[n + 5])
            return n + 5;
        if (!s[n + 6])
            return n + 6;
        if (!s[n + 7])
            return n + 7;
    }
}

static size_t length_within(const char *s, size_t max)
{
    size_t n = 0;
    for (; max - n >= 8; n += 8) {
#pragma GCC unroll 8
        for (size_t k = 0; k < 8; ++k)
            if (!s[n + k])
                return n + k;
    }
    while (n < max && s[n])
        ++n;
    return n;
}

// Copies min(strlen(src), size - 1) bytes and a terminator when size is
// not 0; the result is strlen(src) either way.
static size_t copy_bounded(char *dst, const char *src, size_t size)
{
    size_t i = 0;
    if (size > 0) {
        while (i + 1 < size && src[i]) {
            dst[i] = src[i];
            ++i;
        }
        dst[i] = 0;
    }
    return i + length_of(src + i);
}

// Copies src with its terminator; returns the address of the terminator
// written in dst.
static char *copy_terminated(char *dst, const char *src)
{
    size_t i = 0;
    for (; src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return dst + i;
}

// Copies src up to its terminator or n bytes and fills the rest of the n
// bytes with zeros.  Returns the address of the first zero byte written,
// or dst + n when the source filled all n bytes.
static char *copy_padded(char *dst, const char *src, size_t n)
{
    size_t i = 0;
    for (; i < n && src[i]; ++i)
        dst[i] = src[i];
    char *end = dst + i;
    for (; i < n; ++i)
        dst[i] = 0;
    return end;
}

}  // namespace libc

extern "C" {

[[gnu::weak]] size_t strlen(const char *s)
{
    return libc::length_of(s);
}

[[gnu::weak]] size_t strnlen(const char *s, size_t max)
{
    return libc::length_within(s, max);
}

[[gnu::weak]] char *strcpy(char *dst, const char *src)
{
    libc::copy_terminated(dst, src);
    return dst;
}

[[gnu::weak]] char *strncpy(char *dst, const char *src, size_t n)
{
    libc::copy_padded(dst, src, n);
    return dst;
}

[[gnu::weak]] char *stpcpy(char *dst, const char *src)
{
    return libc::copy_terminated(dst, src);
}

[[gnu::weak]] char *stpncpy(char *dst, const char *src, size_t n)
{
    return libc::copy_padded(dst, src, n);
}

[[gnu::weak]] char *strcat(char *dst, const char *src)
{
    strcpy(dst + libc::length_of(dst), src);
    return dst;
}

[[gnu::weak]] char *strncat(char *dst, const char *src, size_t n)
{
    char *end = dst + libc::length_of(dst);
    size_t i = 0;
    for (; i < n && src[i]; ++i)
        end[i] = src[i];
    end[i] = 0;
    return dst;
}

[[gnu::weak]] size_t strlcpy(char *dst, const char *src, size_t size)
{
    return libc::copy_bounded(dst, src, size);
}

// With only the default locale, the transformed text is the text itself.
[[gnu::weak]] size_t strxfrm(char *dst, const char *src, size_t n)
{
    return libc::copy_bounded(dst, src, n);
}

[[gnu::weak]] size_t strxfrm_l(char *dst, const char *src, size_t n, locale_t)
{
    return libc::copy_bounded(dst, src, n);
}

[[gnu::weak]] size_t strlcat(char *dst, const char *src, size_t size)
{
    size_t d = libc::length_within(dst, size);
    if (d == size)
        return size + libc::length_of(src);
    return d + libc::copy_bounded(dst + d, src, size - d);
}

[[gnu::weak]] void *memccpy(void *dst, const void *src, int c, size_t n)
{
    auto *d = static_cast<unsigned char *>(dst);
    auto *s = static_cast<const unsigned char *>(src);
    unsigned char stop = static_cast<unsigned char>(c);
    for (size_t i = 0; i < n; ++i) {
        d[i] = s[i];
        if (s[i] == stop)
            return d + i + 1;
    }
    return nullptr;
}

}  // extern "C"
