// Searches and comparisons by C's rules: the results are those of the
// library's own versions, but, as C allows, they read whole aligned 16-byte
// blocks (see blocks.h) and aligned 64-byte groups of four, and so bytes
// past what a result depends on, never in a page the object does not
// touch.  strlen and strchr look at one block at a time for about their
// first 272 bytes, then at whole groups, each block or group before the
// next is loaded, so the terminator ends the reading within its group;
// strcmp compares 16 bytes of each string at a time, four at once while
// neither string crosses a page; memchr looks at whole groups, two at once
// within a page, each in a page the range reaches with no match before it
// (a match ends memchr's object); memrchr and memcmp, whose objects hold
// all n bytes, read anywhere within them.
#include <string.h>

#include "libc/string/blocks.h"

namespace libc {

namespace {

const unsigned char *bytes(const void *p)
{
    return static_cast<const unsigned char *>(p);
}

// The bits of m from bit `from` on.
unsigned from_byte(unsigned m, size_t from)
{
    return m & (0xffffu << from);
}

// An aligned 64-byte group of four blocks lies within one page, as one
// aligned 64-byte vector does, so once a search has reached a block of the
// object it may read that block's whole group.
constexpr uintptr_t GROUP = 4 * BLOCK;

const unsigned char *group_of(const unsigned char *p)
{
    return reinterpret_cast<const unsigned char *>(reinterpret_cast<uintptr_t>(p) & ~(GROUP - 1));
}

unsigned lowest_bit64(uint64_t m)
{
    return static_cast<unsigned>(__builtin_ctzll(m));
}

// Bit i set where byte i of the aligned block at p is marked zero.
template <typename Mark>
unsigned zero_mask(const unsigned char *p, Mark mark)
{
    return equal_mask(mark(load_aligned(p)), block{});
}

// Whether any byte of the group at p is marked zero: the four blocks'
// marks are combined into one comparison.
template <typename Mark>
bool any_zero(const unsigned char *p, Mark mark)
{
    block low = minimum(minimum(mark(load_aligned(p)), mark(load_aligned(p + BLOCK))),
                        minimum(mark(load_aligned(p + 2 * BLOCK)), mark(load_aligned(p + 3 * BLOCK))));
    return equal_mask(low, block{}) != 0;
}

// The first byte of the group at p marked zero (there is one).  Out of
// line, so that the loop finding the group keeps no marks but their
// minimum, and loads them again here.
template <typename Mark>
[[gnu::noinline]] const unsigned char *first_zero_in(const unsigned char *p, Mark mark)
{
    uint64_t m = 0;
#pragma GCC unroll 4
    for (size_t k = 0; k < 4; ++k)
        m |= static_cast<uint64_t>(zero_mask(p + k * BLOCK, mark)) << (k * BLOCK);
    return p + lowest_bit64(m);
}

// How many blocks after the first one are looked at one by one: a stop
// found in a block costs least to locate, and most strings are short.
constexpr size_t SINGLE_BLOCKS = 16;

// The first byte from s on marked zero.  Blocks one at a time, each looked
// at before the next is loaded, for the first 272 bytes or so and up to a
// group's start, then whole groups.
template <typename Mark>
const unsigned char *first_marked(const unsigned char *s, Mark mark)
{
    const unsigned char *p = block_of(s);
    unsigned m = zero_mask(p, mark) >> (s - p);
    if (m)
        return s + lowest_bit(m);
    p += BLOCK;
#pragma GCC unroll 16
    for (size_t k = 0; k < SINGLE_BLOCKS; ++k)
        if ((m = zero_mask(p + k * BLOCK, mark)) != 0)
            return p + k * BLOCK + lowest_bit(m);
    for (p += SINGLE_BLOCKS * BLOCK; p != group_of(p); p += BLOCK)
        if ((m = zero_mask(p, mark)) != 0)
            return p + lowest_bit(m);
    for (;; p += GROUP)
        if (any_zero(p, mark))
            return first_zero_in(p, mark);
}

// strlen's mark: the block itself, zero at the terminator.
struct end {
    block operator()(block v) const { return v; }
};

// strchr's: zero where the byte is c or the terminator (v ^ want is zero
// where v is c).
struct char_or_end {
    block want;
    block operator()(block v) const { return minimum(v ^ want, v); }
};

// The aligned block at p, loaded into a register of its own, so that a
// comparison overwrites the block's copy rather than one of `want`.
block loaded(const unsigned char *p)
{
    block v = load_aligned(p);
    asm("" : "+x"(v));
    return v;
}

// Bit i set where byte i of the group at p equals want.
uint64_t equal_bits(const unsigned char *p, block want)
{
    uint64_t m = 0;
#pragma GCC unroll 4
    for (size_t k = 0; k < 4; ++k)
        m |= static_cast<uint64_t>(equal_mask(load_aligned(p + k * BLOCK), want)) << (k * BLOCK);
    return m;
}

// The byte of the first bit of m, where the range holds `left` bytes from
// p on; null when there is none there.
void *first_within(const unsigned char *p, uint64_t m, size_t left)
{
    if (m == 0 || lowest_bit64(m) >= left)
        return nullptr;
    return const_cast<unsigned char *>(p + lowest_bit64(m));
}

// Whether any byte of the `count` aligned blocks from p equals want.
// memchr loads each block into a register of its own (measured faster
// there), memrchr lets the comparisons read memory.
template <size_t count, block (*load)(const unsigned char *) = load_aligned>
bool any_of(const unsigned char *p, block want)
{
    block found = equal(load(p), want);
#pragma GCC unroll 8
    for (size_t k = 1; k < count; ++k)
        found |= equal(load(p + k * BLOCK), want);
    return mask_of(found) != 0;
}

}  // namespace

}  // namespace libc

extern "C" {

[[gnu::weak]] size_t strlen(const char *s)
{
    const unsigned char *p = libc::bytes(s);
    return static_cast<size_t>(libc::first_marked(p, libc::end{}) - p);
}

[[gnu::weak]] char *strchr(const char *s, int c)
{
    const libc::block want = libc::splat(static_cast<unsigned char>(c));
    const unsigned char *at = libc::first_marked(libc::bytes(s), libc::char_or_end{want});
    return *at == static_cast<unsigned char>(c) ? const_cast<char *>(reinterpret_cast<const char *>(at)) : nullptr;
}

[[gnu::weak]] void *memchr(const void *s, int c, size_t n)
{
    using namespace libc;
    if (n == 0)
        return nullptr;
    const block want = splat(static_cast<unsigned char>(c));
    const unsigned char *start = bytes(s), *p = group_of(start);
    // `left` bytes of the range from p on (a count beyond the address
    // space reads as one that never ends).
    const size_t before = static_cast<size_t>(start - p);
    size_t left = n > SIZE_MAX - GROUP ? SIZE_MAX : n + before;
    uint64_t m = any_of<4>(p, want) ? equal_bits(p, want) & (~uint64_t{0} << before) : 0;
    if (m != 0 || left <= GROUP)
        return first_within(p, m, left);
    p += GROUP;
    left -= GROUP;
    // A match ends the reading, so the object may end there: page by page,
    // the groups that hold bytes of the range, two at once within the page.
    for (;;) {
        const size_t in_page = left_in_page(p), span = left < in_page ? left : in_page;
        const size_t groups = (span + GROUP - 1) / GROUP;
        const unsigned char *from = p, *pairs_end = p + groups / 2 * (2 * GROUP);
        while (p != pairs_end && !any_of<8, loaded>(p, want))
            p += 2 * GROUP;
        if (p != pairs_end || groups % 2 != 0) {
            // A pair holding a match, or the page's odd last group.
            const size_t rest = left - static_cast<size_t>(p - from);
            if ((m = equal_bits(p, want)) != 0 || rest <= GROUP)
                return first_within(p, m, rest);
            if (p != pairs_end)
                return first_within(p + GROUP, equal_bits(p + GROUP, want), rest - GROUP);
            p += GROUP;
        }
        if (left <= in_page)
            return nullptr;
        left -= in_page;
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
    unsigned m = equal_mask(load_aligned(p), want) & (0xffffu >> (BLOCK - 1 - static_cast<size_t>(last - p)));
    for (;;) {
        if (p == first)
            m = from_byte(m, static_cast<size_t>(start - p));
        if (m)
            return const_cast<unsigned char *>(p + highest_bit(m));
        if (p == first)
            return nullptr;
        p -= BLOCK;
        // Eight, then four blocks after the first one at once, until a
        // group holds a match.
        while (static_cast<size_t>(p - first) >= 8 * BLOCK && !any_of<8>(p - 7 * BLOCK, want))
            p -= 8 * BLOCK;
        if (static_cast<size_t>(p - first) >= 4 * BLOCK && !any_of<4>(p - 3 * BLOCK, want))
            p -= 4 * BLOCK;
        m = equal_mask(load_aligned(p), want);
    }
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
    auto stops = [&](size_t at) {
        block x = load_unaligned(p + at);
        return minimum(x, equal(x, load_unaligned(q + at)));
    };
    auto stop_mask = [&](size_t at) { return equal_mask(stops(at), block{}); };
    size_t i = 0;
    for (;;) {
        // Blocks that stay within the page each string is in, four at once
        // (one comparison for the four), then one at a time.
        size_t room = left_in_page(p + i) < left_in_page(q + i) ? left_in_page(p + i) : left_in_page(q + i);
        unsigned m;
        for (; room >= 4 * BLOCK; room -= 4 * BLOCK, i += 4 * BLOCK) {
            block low = minimum(minimum(stops(i), stops(i + BLOCK)), minimum(stops(i + 2 * BLOCK), stops(i + 3 * BLOCK)));
            if (equal_mask(low, block{}) != 0)
                break;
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
