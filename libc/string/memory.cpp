// Copying and filling memory, one byte at a time.
#include <string.h>
#include <strings.h>

#include <stdint.h>

namespace libc {

static void copy_forwards(unsigned char *d, const unsigned char *s, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        d[i] = s[i];
}

static void copy_backwards(unsigned char *d, const unsigned char *s, size_t n)
{
    for (size_t i = n; i > 0; --i)
        d[i - 1] = s[i - 1];
}

// Backwards only when dst starts inside [src, src + n), so that no source
// byte is overwritten before it is read.
static void move_bytes(void *dst, const void *src, size_t n)
{
    auto *d = static_cast<unsigned char *>(dst);
    auto *s = static_cast<const unsigned char *>(src);
    uintptr_t da = reinterpret_cast<uintptr_t>(d);
    uintptr_t sa = reinterpret_cast<uintptr_t>(s);
    if (da < sa || da - sa >= n)
        copy_forwards(d, s, n);
    else
        copy_backwards(d, s, n);
}

static void fill_bytes(void *s, int c, size_t n)
{
    auto *p = static_cast<unsigned char *>(s);
    unsigned char b = static_cast<unsigned char>(c);
    for (size_t i = 0; i < n; ++i)
        p[i] = b;
}

}  // namespace libc

extern "C" {

[[gnu::weak]] void *memcpy(void *dst, const void *src, size_t n)
{
    libc::copy_forwards(static_cast<unsigned char *>(dst), static_cast<const unsigned char *>(src), n);
    return dst;
}

[[gnu::weak]] void *memmove(void *dst, const void *src, size_t n)
{
    libc::move_bytes(dst, src, n);
    return dst;
}

[[gnu::weak]] void bcopy(const void *src, void *dst, size_t n)
{
    libc::move_bytes(dst, src, n);
}

[[gnu::weak]] void *memset(void *s, int c, size_t n)
{
    libc::fill_bytes(s, c, n);
    return s;
}

// As memset, but the stores stay even when the memory is never read again
// (clearing secrets): the barrier makes the compiler assume s is used.
[[gnu::weak]] void *memset_explicit(void *s, int c, size_t n)
{
    libc::fill_bytes(s, c, n);
    asm volatile("" : : "r"(s) : "memory");
    return s;
}

[[gnu::weak]] void bzero(void *s, size_t n)
{
    libc::fill_bytes(s, 0, n);
}

}  // extern "C"
