// memcpy, memmove, bcopy, memset, memset_explicit and bzero over every
// length from 0 to 300, a few long ones around the lengths where the
// method changes, and every alignment of source and destination
// within 16 bytes, against byte loops written here.  Guard bytes around
// the destination catch a store outside it; a source and a destination
// that end right before an inaccessible page catch any access past their
// end, and ones that start right after such a page catch any access
// before their start.  memcpy on overlapping ranges must give what a
// forward byte loop gives.
#include <string.h>
#include <strings.h>

#include "tests/harness/harness.h"
#include "tests/string/helpers.h"

namespace {

constexpr size_t MAX_LENGTH = 4100;
constexpr size_t LONG_LENGTHS[] = {511, 1000, 1023, 1024, 1025, 1041, 2061, 4095, 4096, 4100};
constexpr size_t LENGTHS = 301 + sizeof LONG_LENGTHS / sizeof LONG_LENGTHS[0];

// The k-th length tried: 0 to 300, then the long ones.
size_t length_at(size_t k)
{
    return k <= 300 ? k : LONG_LENGTHS[k - 301];
}
constexpr size_t ALIGNMENTS = 16;
constexpr size_t GUARD = 64;
constexpr unsigned char GUARD_BYTE = 0xa5;
constexpr size_t PAGE_SPAN = 8192;

// A pattern whose bytes differ from their neighbours and from the guard.
unsigned char pattern_byte(size_t i, size_t seed)
{
    return static_cast<unsigned char>((i * 7 + seed * 13 + 1) % 251);
}

void fill_pattern(unsigned char *p, size_t n, size_t seed)
{
    for (size_t i = 0; i < n; ++i)
        p[i] = pattern_byte(i, seed);
}

void forward_byte_loop(unsigned char *d, const unsigned char *s, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        d[i] = s[i];
}

// The source as it was, whatever the overlap.
void reference_move(unsigned char *d, const unsigned char *s, size_t n)
{
    unsigned char copy[MAX_LENGTH];
    forward_byte_loop(copy, s, n);
    forward_byte_loop(d, copy, n);
}

bool guard_intact(const unsigned char *p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] != GUARD_BYTE)
            return false;
    return true;
}

// A destination of n bytes at alignment `align` with GUARD bytes on both
// sides inside area.
struct guarded_destination {
    unsigned char area[GUARD + ALIGNMENTS + MAX_LENGTH + GUARD] alignas(16);
    unsigned char *at(size_t align)
    {
        st::fill(area, GUARD_BYTE, sizeof area);
        return area + GUARD + align;
    }
    bool guards_intact(const unsigned char *d, size_t n) const
    {
        size_t before = static_cast<size_t>(d - area);
        return guard_intact(area, before) && guard_intact(d + n, sizeof area - before - n);
    }
};

guarded_destination destination;
unsigned char source_area[ALIGNMENTS + MAX_LENGTH] alignas(16);

using copy_fn = void *(*)(void *, const void *, size_t);

void *call_bcopy(void *d, const void *s, size_t n)
{
    bcopy(s, d, n);
    return d;
}

struct copier {
    const char *name;
    copy_fn fn;
};

const copier disjoint_copiers[] = {
    {"memcpy", memcpy},
    {"memmove", memmove},
    {"bcopy", call_bcopy},
};

}  // namespace

TEST(copies_of_every_length_and_alignment_store_exactly_the_range)
{
    for (const copier &c : disjoint_copiers) {
        th::set_case(c.name);
        for (size_t k = 0; k < LENGTHS && !th::current_failed(); ++k) {
            size_t n = length_at(k);
            for (size_t sa = 0; sa < ALIGNMENTS; ++sa) {
                for (size_t da = 0; da < ALIGNMENTS; ++da) {
                    const unsigned char *s = source_area + sa;
                    fill_pattern(source_area + sa, n, n + sa);
                    unsigned char *d = destination.at(da);
                    void *r = c.fn(d, s, n);
                    if (r != d || !th::same_bytes(d, s, n) || !destination.guards_intact(d, n)) {
                        th::set_case(long(n * 1000 + sa * 16 + da));
                        CHECK(r == d);
                        CHECK_MEM(d, s, n);
                        CHECK(destination.guards_intact(d, n));
                        break;
                    }
                }
            }
        }
    }
}

// Both the source and the destination end where the mapping ends: a load
// or a store past the last byte ends the test program.
TEST(copies_touch_nothing_past_the_end_of_source_or_destination)
{
    auto *src_page = static_cast<unsigned char *>(th::guard_buffer(PAGE_SPAN));
    auto *dst_page = static_cast<unsigned char *>(th::guard_buffer(PAGE_SPAN));
    CHECK(src_page != nullptr && dst_page != nullptr);
    if (src_page == nullptr || dst_page == nullptr)
        return;
    for (const copier &c : disjoint_copiers) {
        th::set_case(c.name);
        for (size_t k = 0; k < LENGTHS && !th::current_failed(); ++k) {
            size_t n = length_at(k);
            for (size_t shift = 0; shift < ALIGNMENTS; ++shift) {
                // One side ends at its page's end, the other `shift`
                // bytes before it, so the alignments differ too.
                unsigned char *s = src_page + PAGE_SPAN - n;
                unsigned char *d = dst_page + PAGE_SPAN - n - shift;
                fill_pattern(s, n, n + shift);
                c.fn(d, s, n);
                CHECK_MEM(d, s, n);
                s = src_page + PAGE_SPAN - n - shift;
                d = dst_page + PAGE_SPAN - n;
                fill_pattern(s, n, n + shift + 1);
                c.fn(d, s, n);
                CHECK_MEM(d, s, n);
            }
        }
    }
}

// Overlapping copies of every length, at each of deltas from the source
// and from 16 source alignments.  The buffer and the expected bytes start
// as one pattern (seeded by the length plus salt); model writes the
// expected result, copy the buffer's, and the first difference is reported.
template <size_t N, class Copy>
void sweep_overlaps(const long (&deltas)[N], size_t salt,
                    void (*model)(unsigned char *, const unsigned char *, size_t), Copy copy)
{
    static unsigned char buf[MAX_LENGTH + 2 * 80 + ALIGNMENTS] alignas(16);
    static unsigned char expected[sizeof buf];
    for (size_t k = 0; k < LENGTHS && !th::current_failed(); ++k) {
        size_t n = length_at(k);
        size_t span = n + 2 * 80 + ALIGNMENTS;  // all that may change
        for (long delta : deltas) {
            for (size_t sa = 0; sa < ALIGNMENTS; ++sa) {
                unsigned char *s = buf + 80 + sa;
                unsigned char *d = s + delta;
                fill_pattern(buf, span, n + salt);
                fill_pattern(expected, span, n + salt);
                model(expected + (d - buf), expected + (s - buf), n);
                copy(d, s, n);
                if (!th::same_bytes(buf, expected, span)) {
                    th::set_case(long(n * 1000 + (delta + 100) * 16 + long(sa)));
                    CHECK_MEM(buf, expected, span);
                    break;
                }
            }
        }
    }
}

TEST(memmove_and_bcopy_on_overlapping_ranges_copy_the_source_as_it_was)
{
    const long deltas[] = {-65, -64, -33, -32, -17, -16, -15, -9, -8, -7, -4, -3, -2, -1,
                           1,   2,   3,   4,   7,   8,   9,   15,  16,  17,  32,  33,  64, 65};
    th::set_case("memmove");
    sweep_overlaps(deltas, 0, reference_move,
                   [](unsigned char *d, const unsigned char *s, size_t n) {
                       CHECK(memmove(d, s, n) == d);
                   });
    th::set_case("bcopy");
    sweep_overlaps(deltas, 0, reference_move,
                   [](unsigned char *d, const unsigned char *s, size_t n) { bcopy(s, d, n); });
}

// The result a forward byte loop gives, repeating the bytes when the
// destination starts inside the source.
TEST(memcpy_on_overlapping_ranges_gives_the_forward_byte_loop_result)
{
    const long deltas[] = {-65, -17, -16, -8, -3, -1, 0, 1, 2, 3, 4, 7, 8, 15, 16, 17, 31, 64, 65};
    sweep_overlaps(deltas, 3, forward_byte_loop,
                   [](unsigned char *d, const unsigned char *s, size_t n) {
                       CHECK(memcpy(d, s, n) == d);
                   });
    // A destination one byte above the source repeats the first byte.
    unsigned char smear[10] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};
    memcpy(smear + 1, smear, 8);
    CHECK_MEM(smear, "aaaaaaaaaj", 10);
}

// Ranges that share one byte, half their bytes, or none but touch: the
// edges of the overlap test.
TEST(copies_whose_ranges_just_touch_or_just_overlap)
{
    static unsigned char buf[3 * MAX_LENGTH + ALIGNMENTS] alignas(16);
    static unsigned char expected[sizeof buf];
    for (size_t k = 1; k < LENGTHS && !th::current_failed(); ++k) {
        size_t n = length_at(k);
        const long deltas[] = {long(n) + 1, long(n), long(n) - 1, long(n / 2), -long(n / 2),
                               1 - long(n),  -long(n), -long(n) - 1};
        for (long delta : deltas) {
            for (int form = 0; form < 2; ++form) {
                unsigned char *s = buf + MAX_LENGTH + 3 * (n % 5);
                unsigned char *d = s + delta;
                fill_pattern(buf, sizeof buf, n);
                fill_pattern(expected, sizeof buf, n);
                if (form == 0) {
                    forward_byte_loop(expected + (d - buf), expected + (s - buf), n);
                    CHECK(memcpy(d, s, n) == d);
                } else {
                    reference_move(expected + (d - buf), expected + (s - buf), n);
                    CHECK(memmove(d, s, n) == d);
                }
                if (!th::same_bytes(buf, expected, sizeof buf)) {
                    th::set_case(long(form * 1000000000 + n * 100000 + (delta + 50000)));
                    CHECK_MEM(buf, expected, sizeof buf);
                    break;
                }
            }
        }
    }
}

TEST(fills_of_every_length_and_alignment_store_exactly_the_range)
{
    const char *names[] = {"memset", "memset_explicit", "bzero"};
    for (int form = 0; form < 3; ++form) {
        th::set_case(names[form]);
        for (size_t k = 0; k < LENGTHS && !th::current_failed(); ++k) {
            size_t n = length_at(k);
            for (size_t da = 0; da < ALIGNMENTS; ++da) {
                int c = form == 2 ? 0 : int(0x100 + n % 250);
                unsigned char b = static_cast<unsigned char>(c);
                unsigned char *d = destination.at(da);
                void *r = d;
                if (form == 0)
                    r = memset(d, c, n);
                else if (form == 1)
                    r = memset_explicit(d, c, n);
                else
                    bzero(d, n);
                bool stored = true;
                for (size_t i = 0; i < n; ++i)
                    stored = stored && d[i] == b;
                if (r != d || !stored || !destination.guards_intact(d, n)) {
                    th::set_case(long(n * 100 + da));
                    CHECK(r == d);
                    CHECK(stored);
                    CHECK(destination.guards_intact(d, n));
                    break;
                }
            }
        }
    }
}

TEST(fills_touch_nothing_past_the_end)
{
    auto *page = static_cast<unsigned char *>(th::guard_buffer(PAGE_SPAN));
    CHECK(page != nullptr);
    if (page == nullptr)
        return;
    for (size_t k = 0; k < LENGTHS; ++k) {
        size_t n = length_at(k);
        th::set_case(long(n));
        unsigned char *d = page + PAGE_SPAN - n;
        memset(d, 'm', n);
        bool stored = true;
        for (size_t i = 0; i < n; ++i)
            stored = stored && d[i] == 'm';
        CHECK(stored);
        bzero(d, n);
        memset_explicit(d, 0, n);
    }
}

namespace {

// A PAGE_SPAN buffer with an inaccessible page on both sides: guard
// buffers end at a guard page and new mappings go below earlier ones, so
// one buffer's guard page usually lies right before the next buffer.
unsigned char *guarded_on_both_sides()
{
    unsigned char *above = static_cast<unsigned char *>(th::guard_buffer(PAGE_SPAN));
    for (int tries = 0; tries < 4 && above != nullptr; ++tries) {
        auto *below = static_cast<unsigned char *>(th::guard_buffer(PAGE_SPAN));
        if (below != nullptr && below + PAGE_SPAN + 4096 == above)
            return above;
        above = below;
    }
    return nullptr;
}

}  // namespace

// Copies, moves and fills that start where a mapping starts: a load or a
// store before the first byte ends the test program.
TEST(copies_moves_and_fills_touch_nothing_before_the_start)
{
    unsigned char *low = guarded_on_both_sides();
    unsigned char *other = guarded_on_both_sides();
    CHECK(low != nullptr && other != nullptr);
    if (low == nullptr || other == nullptr)
        return;
    static unsigned char expected[PAGE_SPAN];
    for (size_t k = 0; k < LENGTHS && !th::current_failed(); ++k) {
        size_t n = length_at(k);
        th::set_case(long(n));
        for (size_t shift = 0; shift < ALIGNMENTS; ++shift) {
            for (const copier &c : disjoint_copiers) {
                // Source at the start, then destination at the start.
                fill_pattern(low, n, n + shift);
                c.fn(other + shift, low, n);
                CHECK_MEM(other + shift, low, n);
                fill_pattern(other + shift, n, n + shift + 1);
                c.fn(low, other + shift, n);
                CHECK_MEM(low, other + shift, n);
            }
            // Overlapping moves at the start, in both directions.
            for (size_t delta = 1; delta <= 2 * ALIGNMENTS + 1; delta += 4) {
                if (n + delta + shift > PAGE_SPAN)
                    continue;
                for (int up = 0; up < 2; ++up) {
                    unsigned char *s = up ? low + shift + delta : low + shift;
                    unsigned char *d = up ? low + shift : low + shift + delta;
                    fill_pattern(low, n + delta + shift, n + delta);
                    fill_pattern(expected, n + delta + shift, n + delta);
                    reference_move(expected + (d - low), expected + (s - low), n);
                    memmove(d, s, n);
                    CHECK_MEM(low, expected, n + delta + shift);
                }
            }
            memset(low + shift, 'm', n);
            bzero(low, n);
            memset_explicit(low, 0, n);
        }
    }
}
