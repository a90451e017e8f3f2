// Searches and comparisons by C's rules: the results are those of the
// library's own versions, but, as C allows, they read whole 16-byte blocks
// (see blocks.h), and so bytes past what a result depends on, never outside
// a page the object touches.  The terminator-bounded ones (strlen, strchr,
// strcmp) look at each block before loading the next, so the terminator
// ends the reading within its block.  memchr reads groups of blocks
// within its n bytes and within the page it has reached (a match ends its
// reading, so its object may end there); memrchr and memcmp, whose objects
// hold all n bytes, anywhere within them.
#include <string.h>

#include "libc/string/blocks.h"

namespace libc {

namespace {

const unsigned char *bytes(const void *p)
{
    return static_cast<const unsigned char *>(p);
}

// Bit i set where byte i of the aligned block at p is the terminator.
unsigned end_mask(const unsigned char *p)
{
    return equal_mask(load_aligned(p), block{});
}

// Bit i set where byte i of the aligned block at p is c or the terminator.
unsigned char_or_end_mask(const unsigned char *p, block want)
{
    block v = load_aligned(p);
    return mask_of(equal(v, want) | equal(v, block{}));
}

// The bits of m from bit `from` on.
unsigned from_byte(unsigned m, size_t from)
{
    return m & (0xffffu << from);
}

// The first byte from s on with a bit in `mask`'s results, looking at each
// aligned block before loading the next (eight a round, so the loop's own
// bookkeeping is paid once per eight).
template <typename Mask>
const unsigned char *first_marked(const unsigned char *s, Mask mask)
{
    const unsigned char *p = block_of(s);
    unsigned m = mask(p) >> (s - p);
    if (m)
        return s + lowest_bit(m);
    for (p += BLOCK;; p += 8 * BLOCK) {
#pragma GCC unroll 8
        for (size_t k = 0; k < 8; ++k)
            if ((m = mask(p + k * BLOCK)) != 0)
                return p + k * BLOCK + lowest_bit(m);
    }
}

// Whether any byte of the `count` aligned blocks from p equals want.
template <size_t count>
bool any_of(const unsigned char *p, block want)
{
    block found = equal(load_aligned(p), want);
#pragma GCC unroll 8
    for (size_t k = 1; k < count; ++k)
        found |= equal(load_aligned(p + k * BLOCK), want);
    return mask_of(found) != 0;
}

// Bit 16k + i set where byte i of the k-th of the `count` aligned blocks
// from p equals want.
template <size_t count>
uint64_t masks_of(const unsigned char *p, block want)
{
    uint64_t m = 0;
#pragma GCC unroll 4
    for (size_t k = 0; k < count; ++k)
        m |= static_cast<uint64_t>(equal_mask(load_aligned(p + k * BLOCK), want)) << (k * BLOCK);
    return m;
}

// The same for the one to four aligned blocks from p that hold `bytes`
// bytes (at most 64).
uint64_t masks_of_up_to_four(const unsigned char *p, size_t bytes, block want)
{
    uint64_t m = equal_mask(load_aligned(p), want);
    if (bytes > BLOCK)
        m |= static_cast<uint64_t>(equal_mask(load_aligned(p + BLOCK), want)) << BLOCK;
    if (bytes > 2 * BLOCK)
        m |= static_cast<uint64_t>(equal_mask(load_aligned(p + 2 * BLOCK), want)) << (2 * BLOCK);
    if (bytes > 3 * BLOCK)
        m |= static_cast<uint64_t>(equal_mask(load_aligned(p + 3 * BLOCK), want)) << (3 * BLOCK);
    return m;
}

// The bits below bit `count` (1 to 64), and from bit `count` (0 to 63) on.
uint64_t bits_below(size_t count)
{
    return ~uint64_t{0} >> (64 - count);
}

uint64_t bits_from(size_t count)
{
    return ~uint64_t{0} << count;
}

// How many blocks from an aligned address hold `count` bytes.
size_t blocks_holding(size_t count)
{
    return (count + BLOCK - 1) / BLOCK;
}

unsigned lowest_bit64(uint64_t m)
{
    return static_cast<unsigned>(__builtin_ctzll(m));
}

unsigned highest_bit64(uint64_t m)
{
    return 63u - static_cast<unsigned>(__builtin_clzll(m));
}

// The first and last bytes equal to want in four or eight aligned blocks
// from p, which hold at least one.  Out of line, so the loops that find
// the group keep only their combined comparison.
[[gnu::noinline]] const unsigned char *first_in_four(const unsigned char *p, block want)
{
    return p + lowest_bit64(masks_of<4>(p, want));
}

[[gnu::noinline]] const unsigned char *first_in_eight(const unsigned char *p, block want)
{
    return any_of<4>(p, want) ? first_in_four(p, want) : first_in_four(p + 4 * BLOCK, want);
}

[[gnu::noinline]] const unsigned char *last_in_four(const unsigned char *p, block want)
{
    return p + highest_bit64(masks_of<4>(p, want));
}

[[gnu::noinline]] const unsigned char *last_in_eight(const unsigned char *p, block want)
{
    return any_of<4>(p + 4 * BLOCK, want) ? last_in_four(p + 4 * BLOCK, want) : last_in_four(p, want);
}

// memchr's first match in [p, stop), fewer than four blocks' worth from
// the aligned p, in p's page, every whole block from first + BLOCK up to p
// seen already; stop is the range's end or, a whole block, the page's.
// The four blocks that end with stop's are looked at at once when they lie
// in this page after the first block, else the blocks from p.
const unsigned char *first_in_tail(const unsigned char *first, const unsigned char *p, const unsigned char *stop,
                                   block want)
{
    const unsigned char *q = p + blocks_holding(static_cast<size_t>(stop - p)) * BLOCK - 4 * BLOCK;
    uint64_t found;
    if (q > first && left_in_page(q) >= 4 * BLOCK) {
        found = masks_of<4>(q, want);
    } else {
        q = p;
        found = masks_of_up_to_four(p, static_cast<size_t>(stop - p), want);
    }
    found &= bits_below(static_cast<size_t>(stop - q));
    return found ? q + lowest_bit64(found) : nullptr;
}

}  // namespace

}  // namespace libc

extern "C" {

[[gnu::weak]] size_t strlen(const char *s)
{
    const unsigned char *p = libc::bytes(s);
    return static_cast<size_t>(libc::first_marked(p, libc::end_mask) - p);
}

[[gnu::weak]] char *strchr(const char *s, int c)
{
    const libc::block want = libc::splat(static_cast<unsigned char>(c));
    const unsigned char *at =
        libc::first_marked(libc::bytes(s), [want](const unsigned char *p) { return libc::char_or_end_mask(p, want); });
    return *at == static_cast<unsigned char>(c) ? const_cast<char *>(reinterpret_cast<const char *>(at)) : nullptr;
}

[[gnu::weak]] void *memchr(const void *s, int c, size_t n)
{
    using namespace libc;
    if (n == 0)
        return nullptr;
    const block want = splat(static_cast<unsigned char>(c));
    const unsigned char *start = bytes(s), *first = block_of(start);
    const size_t skip = static_cast<size_t>(start - first);
    // Bytes of the range from its first block on (a count reaching past
    // the address space means: until a match).
    const size_t span = n < SIZE_MAX - skip ? n + skip : SIZE_MAX;
    unsigned m = from_byte(equal_mask(load_aligned(first), want), skip);
    if (span <= BLOCK)
        m &= 0xffffu >> (BLOCK - span);
    if (m || span <= BLOCK)
        return m ? const_cast<unsigned char *>(first + lowest_bit(m)) : nullptr;
    const unsigned char *p = first + BLOCK;
    size_t left = span - BLOCK;
    // A match ends memchr's reading, so the object may end there, before
    // the range does: a page at a time, groups of eight and four blocks,
    // then what is left of the range or the page.
    for (;;) {
        size_t room = left < left_in_page(p) ? left : left_in_page(p);
        const unsigned char *stop = p + room;
        for (; stop - p >= 8 * static_cast<ptrdiff_t>(BLOCK); p += 8 * BLOCK)
            if (any_of<8>(p, want))
                return const_cast<unsigned char *>(first_in_eight(p, want));
        for (; stop - p >= 4 * static_cast<ptrdiff_t>(BLOCK); p += 4 * BLOCK)
            if (any_of<4>(p, want))
                return const_cast<unsigned char *>(first_in_four(p, want));
        if (p != stop) {
            const unsigned char *found = first_in_tail(first, p, stop, want);
            if (found)
                return const_cast<unsigned char *>(found);
        }
        if (room == left)
            return nullptr;
        left -= room;
        p = stop;
    }
}

[[gnu::weak]] void *memrchr(const void *s, int c, size_t n)
{
    using namespace libc;
    if (n == 0)
        return nullptr;
    const block want = splat(static_cast<unsigned char>(c));
    const unsigned char *start = bytes(s), *last = start + (n - 1);
    const unsigned char *first = block_of(start), *p = block_of(last);
    const size_t skip = static_cast<size_t>(start - first);
    unsigned m = equal_mask(load_aligned(p), want) & (0xffffu >> (BLOCK - 1 - static_cast<size_t>(last - p)));
    if (p == first)
        m = from_byte(m, skip);
    if (m || p == first)
        return m ? const_cast<unsigned char *>(p + highest_bit(m)) : nullptr;
    // The object holds all n bytes, so any block of the range may be read:
    // whole groups below p and above the first block, eight, then four at
    // a time, until one holds a match; then the one to four blocks from
    // the first one up to p, as the first four blocks of the range when
    // it has as many (those from p on are seen already).
    const bool four_blocks = p - first >= 3 * static_cast<ptrdiff_t>(BLOCK);
    for (; p - first > 8 * static_cast<ptrdiff_t>(BLOCK); p -= 8 * BLOCK)
        if (any_of<8>(p - 8 * BLOCK, want))
            return const_cast<unsigned char *>(last_in_eight(p - 8 * BLOCK, want));
    for (; p - first > 4 * static_cast<ptrdiff_t>(BLOCK); p -= 4 * BLOCK)
        if (any_of<4>(p - 4 * BLOCK, want))
            return const_cast<unsigned char *>(last_in_four(p - 4 * BLOCK, want));
    const size_t below = static_cast<size_t>(p - first);
    uint64_t found = four_blocks ? masks_of<4>(first, want) & bits_below(below)
                                 : masks_of_up_to_four(first, below, want);
    found &= bits_from(skip);
    return found ? const_cast<unsigned char *>(first + highest_bit64(found)) : nullptr;
}

[[gnu::weak]] int memcmp(const void *a, const void *b, size_t n)
{
    using namespace libc;
    const unsigned char *p = bytes(a), *q = bytes(b);
    size_t i = 0;
    // Eight blocks at once within the n bytes, then one at a time, the
    // last one overlapping the one before it.
    for (; n >= 8 * BLOCK && i <= n - 8 * BLOCK; i += 8 * BLOCK) {
        block same = equal(load_unaligned(p + i), load_unaligned(q + i));
#pragma GCC unroll 7
        for (size_t k = 1; k < 8; ++k)
            same &= equal(load_unaligned(p + i + k * BLOCK), load_unaligned(q + i + k * BLOCK));
        if (mask_of(same) != 0xffffu)
            break;
    }
    if (n >= BLOCK) {
        for (;; i += BLOCK) {
            if (i > n - BLOCK)
                i = n - BLOCK;
            unsigned differ = equal_mask(load_unaligned(p + i), load_unaligned(q + i)) ^ 0xffffu;
            if (differ) {
                size_t at = i + lowest_bit(differ);
                return p[at] - q[at];
            }
            if (i == n - BLOCK)
                return 0;
        }
    }
    for (; i < n; ++i)
        if (p[i] != q[i])
            return p[i] - q[i];
    return 0;
}

[[gnu::weak]] int strcmp(const char *a, const char *b)
{
    using namespace libc;
    const unsigned char *p = bytes(a), *q = bytes(b);
    // A byte is marked where the strings differ or the first one ends:
    // equal gives zero where they differ, so the minimum is zero there and
    // at the terminator.
    auto stop_mask = [&](size_t at) {
        block x = load_unaligned(p + at);
        return equal_mask(minimum(x, equal(x, load_unaligned(q + at))), block{});
    };
    size_t i = 0;
    for (;;) {
        // Blocks that stay within the page each string is in, four a round.
        size_t room = left_in_page(p + i) < left_in_page(q + i) ? left_in_page(p + i) : left_in_page(q + i);
        unsigned m;
        for (; room >= 4 * BLOCK; room -= 4 * BLOCK, i += 4 * BLOCK) {
#pragma GCC unroll 4
            for (size_t k = 0; k < 4; ++k)
                if ((m = stop_mask(i + k * BLOCK)) != 0)
                    return p[i + k * BLOCK + lowest_bit(m)] - q[i + k * BLOCK + lowest_bit(m)];
        }
        for (; room >= BLOCK; room -= BLOCK, i += BLOCK)
            if ((m = stop_mask(i)) != 0)
                return p[i + lowest_bit(m)] - q[i + lowest_bit(m)];
        // Up to the nearer page's end byte by byte.
        for (; room > 0; --room, ++i)
            if (p[i] != q[i] || p[i] == 0)
                return p[i] - q[i];
    }
}

}  // extern "C"
