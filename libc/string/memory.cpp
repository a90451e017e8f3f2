// Copying and filling memory.  Every access stays inside [p, p + n): an
// unaligned head and tail are covered by loads and stores that overlap
// each other within the range, never by wider ones that reach past it.
// memcpy on overlapping ranges keeps the result of a forward byte loop.
#include <string.h>
#include <strings.h>

#include <stdint.h>

namespace libc {

// Unaligned views of memory that may alias anything.
typedef unsigned short u16_any __attribute__((may_alias, aligned(1)));
typedef unsigned int u32_any __attribute__((may_alias, aligned(1)));
typedef unsigned long u64_any __attribute__((may_alias, aligned(1)));
typedef unsigned long block_t __attribute__((vector_size(16), may_alias));
typedef unsigned long block_any __attribute__((vector_size(16), may_alias, aligned(1)));

constexpr size_t BLOCK = 16;

// Each view has its own pair of functions: a template argument would drop
// the reduced alignment of the typedef.
static unsigned short load16(const unsigned char *p) { return *reinterpret_cast<const u16_any *>(p); }
static unsigned int load32(const unsigned char *p) { return *reinterpret_cast<const u32_any *>(p); }
static unsigned long load64(const unsigned char *p) { return *reinterpret_cast<const u64_any *>(p); }
static block_t load_block(const unsigned char *p) { return *reinterpret_cast<const block_any *>(p); }
static void store16(unsigned char *p, unsigned short v) { *reinterpret_cast<u16_any *>(p) = v; }
static void store32(unsigned char *p, unsigned int v) { *reinterpret_cast<u32_any *>(p) = v; }
static void store64(unsigned char *p, unsigned long v) { *reinterpret_cast<u64_any *>(p) = v; }
static void store_block(unsigned char *p, block_t v) { *reinterpret_cast<block_any *>(p) = v; }
// p must be 16-byte aligned.
static void store_aligned(unsigned char *p, block_t v) { *reinterpret_cast<block_t *>(p) = v; }

static void copy_byte_by_byte(unsigned char *d, const unsigned char *s, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        d[i] = s[i];
}

// Up to 64 bytes: everything is loaded before anything is stored, so the
// ranges may overlap in either direction.
static void copy_short(unsigned char *d, const unsigned char *s, size_t n)
{
    if (n >= 2 * BLOCK) {
        block_t a = load_block(s), b = load_block(s + BLOCK);
        block_t y = load_block(s + n - 2 * BLOCK), z = load_block(s + n - BLOCK);
        store_block(d, a);
        store_block(d + BLOCK, b);
        store_block(d + n - 2 * BLOCK, y);
        store_block(d + n - BLOCK, z);
    } else if (n >= BLOCK) {
        block_t a = load_block(s), z = load_block(s + n - BLOCK);
        store_block(d, a);
        store_block(d + n - BLOCK, z);
    } else if (n >= 8) {
        unsigned long a = load64(s), z = load64(s + n - 8);
        store64(d, a);
        store64(d + n - 8, z);
    } else if (n >= 4) {
        unsigned int a = load32(s), z = load32(s + n - 4);
        store32(d, a);
        store32(d + n - 4, z);
    } else if (n >= 2) {
        unsigned short a = load16(s), z = load16(s + n - 2);
        store16(d, a);
        store16(d + n - 2, z);
    } else if (n == 1) {
        d[0] = s[0];
    }
}

// More than 64 bytes, d below s or the ranges apart.  The first and last
// blocks are loaded before any store; each block of the loop is loaded
// before it is stored, and every earlier store lies below it in the
// source, so no source byte is overwritten before it is read.
static void copy_long_upwards(unsigned char *d, const unsigned char *s, size_t n)
{
    block_t head = load_block(s), tail = load_block(s + n - BLOCK);
    size_t i = BLOCK - (reinterpret_cast<uintptr_t>(d) & (BLOCK - 1));
    size_t last = n - BLOCK;  // the loop covers up to here, the tail the rest
    while (last - i > 4 * BLOCK && i < last) {
        block_t a = load_block(s + i), b = load_block(s + i + BLOCK);
        block_t c = load_block(s + i + 2 * BLOCK), e = load_block(s + i + 3 * BLOCK);
        store_aligned(d + i, a);
        store_aligned(d + i + BLOCK, b);
        store_aligned(d + i + 2 * BLOCK, c);
        store_aligned(d + i + 3 * BLOCK, e);
        i += 4 * BLOCK;
    }
    for (; i < last; i += BLOCK)
        store_aligned(d + i, load_block(s + i));
    store_block(d, head);
    store_block(d + last, tail);
}

// More than 64 bytes, d above s and inside [s, s + n): the mirror image,
// from the top down.
static void copy_long_downwards(unsigned char *d, const unsigned char *s, size_t n)
{
    block_t head = load_block(s), tail = load_block(s + n - BLOCK);
    // d + end is aligned and end lies in (n - 16, n]; blocks [i, i + 16)
    // go down from end until one starts within the head block.
    size_t end = n - (reinterpret_cast<uintptr_t>(d + n) & (BLOCK - 1));
    while (end > 5 * BLOCK) {
        block_t a = load_block(s + end - BLOCK), b = load_block(s + end - 2 * BLOCK);
        block_t c = load_block(s + end - 3 * BLOCK), e = load_block(s + end - 4 * BLOCK);
        store_aligned(d + end - BLOCK, a);
        store_aligned(d + end - 2 * BLOCK, b);
        store_aligned(d + end - 3 * BLOCK, c);
        store_aligned(d + end - 4 * BLOCK, e);
        end -= 4 * BLOCK;
    }
    while (end > BLOCK) {
        store_aligned(d + end - BLOCK, load_block(s + end - BLOCK));
        end -= BLOCK;
    }
    store_block(d + n - BLOCK, tail);
    store_block(d, head);
}

// From this length on, the processor's string copy and store (a forward
// byte loop in one instruction, run in wide steps by the hardware) beat the
// 16-byte loops.  Both use the direction flag clear, as every function
// finds it.
constexpr size_t STRING_COPY_FROM = 1024;

static void copy_as_string(unsigned char *d, const unsigned char *s, size_t n)
{
    asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
}

static void fill_as_string(unsigned char *d, unsigned char b, size_t n)
{
    asm volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(b) : "memory");
}

// Whether [d, d + n) and [s, s + n) share a byte.
static bool ranges_overlap(const void *d, const void *s, size_t n)
{
    uintptr_t da = reinterpret_cast<uintptr_t>(d);
    uintptr_t sa = reinterpret_cast<uintptr_t>(s);
    return da - sa < n || sa - da < n;
}

static void copy_bytes(void *dst, const void *src, size_t n)
{
    auto *d = static_cast<unsigned char *>(dst);
    auto *s = static_cast<const unsigned char *>(src);
    if (ranges_overlap(d, s, n))
        copy_byte_by_byte(d, s, n);
    else if (n <= 4 * BLOCK)
        copy_short(d, s, n);
    else if (n >= STRING_COPY_FROM)
        copy_as_string(d, s, n);
    else
        copy_long_upwards(d, s, n);
}

// Upwards when d lies below s or at or beyond s + n, downwards otherwise;
// either gives the source as it was before the copy.
static void move_bytes(void *dst, const void *src, size_t n)
{
    auto *d = static_cast<unsigned char *>(dst);
    auto *s = static_cast<const unsigned char *>(src);
    if (d == s)
        return;
    if (n <= 4 * BLOCK)
        copy_short(d, s, n);
    else if (n >= STRING_COPY_FROM && !ranges_overlap(d, s, n))
        copy_as_string(d, s, n);
    else if (reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(s) >= n)
        copy_long_upwards(d, s, n);
    else
        copy_long_downwards(d, s, n);
}

static void fill_bytes(void *s, int c, size_t n)
{
    auto *p = static_cast<unsigned char *>(s);
    unsigned long w = 0x0101010101010101ul * static_cast<unsigned char>(c);
    block_t v = {w, w};
    if (n >= STRING_COPY_FROM) {
        fill_as_string(p, static_cast<unsigned char>(c), n);
    } else if (n > 4 * BLOCK) {
        store_block(p, v);
        size_t i = BLOCK - (reinterpret_cast<uintptr_t>(p) & (BLOCK - 1));
        size_t last = n - BLOCK;
        while (last - i > 4 * BLOCK && i < last) {
            store_aligned(p + i, v);
            store_aligned(p + i + BLOCK, v);
            store_aligned(p + i + 2 * BLOCK, v);
            store_aligned(p + i + 3 * BLOCK, v);
            i += 4 * BLOCK;
        }
        for (; i < last; i += BLOCK)
            store_aligned(p + i, v);
        store_block(p + last, v);
    } else if (n >= 2 * BLOCK) {
        store_block(p, v);
        store_block(p + BLOCK, v);
        store_block(p + n - 2 * BLOCK, v);
        store_block(p + n - BLOCK, v);
    } else if (n >= BLOCK) {
        store_block(p, v);
        store_block(p + n - BLOCK, v);
    } else if (n >= 8) {
        store64(p, w);
        store64(p + n - 8, w);
    } else if (n >= 4) {
        store32(p, static_cast<unsigned int>(w));
        store32(p + n - 4, static_cast<unsigned int>(w));
    } else if (n >= 2) {
        store16(p, static_cast<unsigned short>(w));
        store16(p + n - 2, static_cast<unsigned short>(w));
    } else if (n == 1) {
        p[0] = static_cast<unsigned char>(w);
    }
}

}  // namespace libc

extern "C" {

[[gnu::weak]] void *memcpy(void *dst, const void *src, size_t n)
{
    libc::copy_bytes(dst, src, n);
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
