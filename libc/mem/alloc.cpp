// The allocation interfaces over the bump arena.  Each has its own rules for
// zero sizes, overflow and errno; a failed call leaves heap_used as it was.
#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "libc/mem/heap.h"

namespace libc {

constinit size_t heap_used = 0;

void *heap_carve(size_t n)
{
    // heap_used and the arena's size are multiples of 16, so n fits exactly
    // when its rounded size does; comparing before rounding cannot overflow.
    if (n > heap_size() - heap_used)
        return nullptr;
    void *block = heap_arena + heap_used;
    heap_used += (n + 15) & ~static_cast<size_t>(15);
    return block;
}

}  // namespace libc

using libc::heap_carve;

namespace {

bool is_power_of_two(size_t v) { return v != 0 && (v & (v - 1)) == 0; }

void *round_up(void *p, size_t align)
{
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    return reinterpret_cast<void *>((a + align - 1) & ~(static_cast<uintptr_t>(align) - 1));
}

// A block of n bytes whose start is a multiple of align (a power of two):
// n + align bytes are carved and the start is rounded up inside them.
// Null on overflow or when the arena is full; errno untouched.
void *carve_aligned(size_t align, size_t n)
{
    if (n == 0)
        n = 1;
    size_t total;
    if (__builtin_add_overflow(n, align, &total))
        return nullptr;
    void *block = heap_carve(total);
    return block == nullptr ? nullptr : round_up(block, align);
}

// The shared body of memalign and aligned_alloc.
void *aligned_block(size_t align, size_t n)
{
    if (!is_power_of_two(align)) {
        errno = EINVAL;
        return nullptr;
    }
    void *p = carve_aligned(align, n);
    if (p == nullptr)
        errno = ENOMEM;
    return p;
}

// The shared body of valloc and pvalloc: n bytes at a page boundary of the
// address space, n rounded up to whole pages for pvalloc.
void *page_block(size_t n, bool whole_pages)
{
    if (n > 0xFFFFFFFFFFFFEFFFUL) {
        errno = ENOMEM;
        return nullptr;
    }
    if (n == 0)
        n = 1;
    if (whole_pages)
        n = (n + PAGE_SIZE - 1) & ~(PAGE_SIZE - 1);
    void *p = carve_aligned(PAGE_SIZE, n);
    if (p == nullptr)
        errno = ENOMEM;
    return p;
}

// A fresh block of n bytes (n > 0) holding the n bytes that start at p.
// The new block lies after p, so when it grows past the gap the two ranges
// overlap; memmove copies them as they were before the call.
void *move_to_new_block(void *p, size_t n)
{
    void *block = heap_carve(n);
    if (block == nullptr)
        return nullptr;
    memmove(block, p, n);
    return block;
}

}  // namespace

[[gnu::weak]] void *malloc(size_t n) { return heap_carve(n == 0 ? 1 : n); }

[[gnu::weak]] void *calloc(size_t count, size_t size)
{
    size_t product;
    if (__builtin_mul_overflow(count, size, &product))
        return nullptr;
    void *block = heap_carve(product);
    if (block != nullptr)
        memset(block, 0, product);
    return block;
}

[[gnu::weak]] void *realloc(void *p, size_t n)
{
    if (p == nullptr)
        return malloc(n);
    if (n == 0)
        return nullptr;
    return move_to_new_block(p, n);
}

[[gnu::weak]] void *reallocarray(void *p, size_t count, size_t size)
{
    if (count == 0)
        return p == nullptr ? malloc(0) : nullptr;
    size_t product;
    if (__builtin_mul_overflow(count, size, &product)) {
        errno = ENOMEM;
        return nullptr;
    }
    if (p == nullptr)
        return malloc(product);
    if (product == 0)
        return nullptr;
    return move_to_new_block(p, product);
}

[[gnu::weak]] void free(void *) {}

[[gnu::weak]] void *memalign(size_t align, size_t n) { return aligned_block(align, n); }

[[gnu::weak]] void *aligned_alloc(size_t align, size_t n) { return aligned_block(align, n); }

[[gnu::weak]] int posix_memalign(void **out, size_t align, size_t n)
{
    if (out == nullptr || align == 0 || (align & ((align - 1) | 7)) != 0)
        return EINVAL;
    void *p = carve_aligned(align, n);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

[[gnu::weak]] void *valloc(size_t n) { return page_block(n, false); }

[[gnu::weak]] void *pvalloc(size_t n) { return page_block(n, true); }
