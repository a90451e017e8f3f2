// Searches and comparisons by C's rules: the results are those of the
// library's own versions, but, as C allows, they read whole 16-byte blocks
// (see blocks.h), and so bytes past what a result depends on, never outside
// a page the object touches.  The terminator-bounded ones (strlen, strchr,
// strcmp) look at each block before loading the next, so the terminator
// ends the reading within its block, and so does a match memchr's; memchr
// also reads groups of blocks within its n bytes and one page, memrchr and
// memcmp, whose objects hold all n bytes, anywhere within them.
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
    const unsigned char *start = bytes(s), *p = block_of(start);
    unsigned m = from_byte(equal_mask(load_aligned(p), want), static_cast<size_t>(start - p));
    if (m) {
        size_t at = lowest_bit(m) - static_cast<size_t>(start - p);
        return at < n ? const_cast<unsigned char *>(start + at) : nullptr;
    }
    size_t seen = BLOCK - static_cast<size_t>(start - p);
    if (n <= seen)
        return nullptr;
    // `left` bytes of the range from p on.  A match ends memchr's reading,
    // so the object may end there, before the range does: groups of eight
    // or four blocks are looked at at once only within the range and
    // within p's page; single blocks where no group fits (near a page's or
    // the range's end; the last block may reach past the range) and from
    // a group that holds a match on.
    size_t left = n - seen;
    p += BLOCK;
    bool groups = true;
    for (;;) {
        if (groups) {
            size_t room = left < left_in_page(p) ? left : left_in_page(p);
            const unsigned char *before = p, *groups_end = p + room / (8 * BLOCK) * (8 * BLOCK);
            while (p != groups_end && !any_of<8>(p, want))
                p += 8 * BLOCK;
            left -= static_cast<size_t>(p - before);
            if (p != groups_end || left < 4 * BLOCK) {
                groups = false;
            } else if (left_in_page(p) >= 4 * BLOCK) {
                if (!any_of<4>(p, want)) {
                    p += 4 * BLOCK;
                    left -= 4 * BLOCK;
                    continue;
                }
                groups = false;
            }
        }
        if (left == 0)
            return nullptr;
        if ((m = equal_mask(load_aligned(p), want)) != 0)
            return lowest_bit(m) < left ? const_cast<unsigned char *>(p + lowest_bit(m)) : nullptr;
        if (left <= BLOCK)
            return nullptr;
        p += BLOCK;
        left -= BLOCK;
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
