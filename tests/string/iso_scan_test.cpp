// The iso layer's searches and comparisons, which read whole 16-byte
// blocks: the same results as plain byte loops over every start alignment
// and many lengths and positions (bytes above 127 included, which compare
// as unsigned), and no read in a page the object does not touch (each
// object ends right before an inaccessible page).
#include <string.h>

#include "tests/harness/harness.h"
#include "tests/string/helpers.h"

namespace {

// The byte loops the results must equal.
size_t plain_strlen(const unsigned char *s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

const unsigned char *plain_strchr(const unsigned char *s, unsigned char c)
{
    for (;; ++s) {
        if (*s == c)
            return s;
        if (*s == 0)
            return nullptr;
    }
}

const unsigned char *plain_memchr(const unsigned char *s, unsigned char c, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (s[i] == c)
            return s + i;
    return nullptr;
}

const unsigned char *plain_memrchr(const unsigned char *s, unsigned char c, size_t n)
{
    for (size_t i = n; i > 0; --i)
        if (s[i - 1] == c)
            return s + i - 1;
    return nullptr;
}

int sign(int v) { return (v > 0) - (v < 0); }

int plain_memcmp(const unsigned char *a, const unsigned char *b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] - b[i];
    return 0;
}

int plain_strcmp(const unsigned char *a, const unsigned char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a - *b;
}

// A fixed-seed generator, so every run checks the same cases.
unsigned long state = 0x2545f4914f6cdd1dul;
unsigned next(unsigned bound)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<unsigned>(state % bound);
}

// Bytes 1..255 with some 0x80 and up, never the terminator.
unsigned char text_byte() { return static_cast<unsigned char>(1 + next(255)); }

alignas(64) unsigned char area[2][4096 + 256];

}  // namespace

TEST(searches_match_byte_loops_at_every_alignment)
{
    unsigned char *s = area[0];
    for (int round = 0; round < 3000; ++round) {
        th::set_case(round);
        size_t start = next(64), n = round < 600 ? static_cast<size_t>(round % 300) : next(4096);
        unsigned char *p = s + start;
        for (size_t i = 0; i < n; ++i)
            p[i] = text_byte();
        p[n] = 0;
        // A byte that occurs (or, one time in four, one that may not).
        unsigned char c = n > 0 && next(4) ? p[next(static_cast<unsigned>(n))] : text_byte();
        CHECK_EQ(strlen(reinterpret_cast<char *>(p)), plain_strlen(p));
        CHECK(reinterpret_cast<unsigned char *>(strchr(reinterpret_cast<char *>(p), c)) == plain_strchr(p, c));
        CHECK(reinterpret_cast<unsigned char *>(strchr(reinterpret_cast<char *>(p), 0)) == p + n);
        size_t len = n == 0 ? 0 : next(static_cast<unsigned>(n + 1));
        CHECK(memchr(p, c, len) == plain_memchr(p, c, len));
        CHECK(memrchr(p, c, len) == plain_memrchr(p, c, len));
        // Bits above the low 8 of c are not looked at.
        CHECK(memchr(p, c | 0x100, len) == plain_memchr(p, c, len));
    }
}

TEST(comparisons_match_byte_loops_at_every_alignment)
{
    for (int round = 0; round < 3000; ++round) {
        th::set_case(round);
        size_t a_start = next(64), b_start = next(64);
        size_t n = round < 600 ? static_cast<size_t>(round % 300) : next(4096);
        unsigned char *a = area[0] + a_start, *b = area[1] + b_start;
        for (size_t i = 0; i < n; ++i)
            a[i] = b[i] = text_byte();
        a[n] = b[n] = 0;
        // A difference (or, one time in four, none), anywhere.
        if (n > 0 && next(4)) {
            size_t at = next(static_cast<unsigned>(n));
            b[at] = next(8) == 0 ? 0 : text_byte();
        }
        CHECK_EQ(sign(memcmp(a, b, n)), sign(plain_memcmp(a, b, n)));
        if (memcmp(a, b, n) != 0)
            CHECK_EQ(memcmp(a, b, n), plain_memcmp(a, b, n));
        CHECK_EQ(strcmp(reinterpret_cast<char *>(a), reinterpret_cast<char *>(b)), plain_strcmp(a, b));
        CHECK_EQ(strcmp(reinterpret_cast<char *>(b), reinterpret_cast<char *>(a)), plain_strcmp(b, a));
    }
}

TEST(nothing_is_read_in_a_page_the_object_does_not_touch)
{
    // Each object ends right before an inaccessible page: every length up
    // to 300 and every offset of its start from a block's.
    char *page = static_cast<char *>(th::guard_buffer(4096));
    char *other = static_cast<char *>(th::guard_buffer(4096));
    CHECK(page != nullptr && other != nullptr);
    if (page == nullptr || other == nullptr)
        return;
    for (size_t n = 0; n <= 300; ++n) {
        th::set_case(long(n));
        char *text = page + 4096 - 1 - n;
        st::fill(text, 'x', n);
        text[n] = '\0';
        CHECK_EQ(strlen(text), n);
        CHECK(strchr(text, 'q') == nullptr);
        CHECK(strchr(text, 0) == text + n);
        char *bytes = page + 4096 - n;
        st::fill(bytes, 'y', n);
        CHECK(memchr(bytes, 'q', n) == nullptr);
        CHECK(memrchr(bytes, 'q', n) == nullptr);
        // A count past the object: the match ends the search.
        if (n > 0) {
            bytes[n - 1] = 'z';
            CHECK(memchr(bytes, 'z', n + 5000) == bytes + n - 1);
            CHECK(memchr(bytes, 'z', ~static_cast<size_t>(0)) == bytes + n - 1);
        }
        // Two strings ending before inaccessible pages at different
        // offsets, equal and not.
        static const size_t shifts[] = {0, 1, 7, 15, 16, 33};
        for (size_t shift : shifts) {
            if (shift > n)
                continue;
            char *a = page + 4096 - 1 - n;
            char *b = other + 4096 - 1 - (n - shift);
            st::fill(a, 'x', n);
            a[n] = '\0';
            st::fill(b, 'x', n - shift);
            b[n - shift] = '\0';
            CHECK_EQ(strcmp(a, b), shift == 0 ? 0 : 'x');
            CHECK_EQ(strcmp(b, a), shift == 0 ? 0 : -'x');
            CHECK_EQ(memcmp(page + 4096 - (n - shift), other + 4096 - (n - shift), n - shift),
                     plain_memcmp(reinterpret_cast<unsigned char *>(page) + 4096 - (n - shift),
                                  reinterpret_cast<unsigned char *>(other) + 4096 - (n - shift), n - shift));
        }
    }
}

TEST(memchr_reads_nothing_past_a_match_before_an_inaccessible_page)
{
    // The object runs from `start` to its match and ends right before an
    // inaccessible page; the count reaches past it.  Starts in the page
    // before the last one and in the last one, the match anywhere in the
    // last 200 bytes, so every way of ending a group, a page and a tail
    // meets the inaccessible page.
    unsigned char *area = static_cast<unsigned char *>(th::guard_buffer(2 * 4096));
    CHECK(area != nullptr);
    if (area == nullptr)
        return;
    unsigned char *end = area + 2 * 4096;
    static const size_t starts[] = {4096 + 300, 4096 + 200, 4096 + 67, 4096 + 64, 4096 + 1, 4096, 4095, 4033, 3000};
    for (size_t from_end : starts) {
        unsigned char *start = end - from_end;
        for (size_t gap = 1; gap <= 200 && gap <= from_end; ++gap) {
            th::set_case(long(from_end * 1000 + gap));
            st::fill(reinterpret_cast<char *>(start), 'y', from_end);
            unsigned char *match = end - gap;
            *match = 'z';
            size_t len = static_cast<size_t>(match - start) + 1;
            CHECK(memchr(start, 'z', len) == match);
            CHECK(memchr(start, 'z', len + 63) == match);
            CHECK(memchr(start, 'z', len + 4096) == match);
            CHECK(memchr(start, 'z', ~static_cast<size_t>(0)) == match);
            CHECK(memrchr(start, 'z', from_end) == match);
            CHECK(memrchr(start, 'y', from_end) == (gap == 1 ? match - 1 : end - 1));
        }
    }
}

TEST(objects_ending_anywhere_in_the_last_64_bytes_before_an_inaccessible_page)
{
    // The searches read whole aligned groups of 64 bytes: an object whose
    // last byte lies `gap` bytes before an inaccessible page (every gap of
    // a group), of many lengths, so that it starts at every offset of a
    // block and group and, for the long ones, in the page before.  The
    // bytes between the object and the page are the byte searched for,
    // which must not be found there.
    unsigned char *area = static_cast<unsigned char *>(th::guard_buffer(2 * 4096));
    unsigned char *other = static_cast<unsigned char *>(th::guard_buffer(2 * 4096));
    CHECK(area != nullptr && other != nullptr);
    if (area == nullptr || other == nullptr)
        return;
    unsigned char *const end = area + 2 * 4096, *const other_end = other + 2 * 4096;
    static const size_t long_lengths[] = {191, 192, 193, 255, 256, 257, 300, 1000, 4031, 4032, 4095, 4096, 4097, 8000};
    for (size_t gap = 0; gap < 64; ++gap) {
        for (size_t i = 0; i < 131 + sizeof long_lengths / sizeof long_lengths[0]; ++i) {
            const size_t len = i < 131 ? i : long_lengths[i - 131];
            th::set_case(long(gap * 10000 + len));
            // A string of len bytes (a to p) and its terminator, `gap`
            // bytes before the page's end, and its copy in `other`.
            unsigned char *s = end - gap - 1 - len, *t = other_end - gap - 1 - len;
            for (size_t k = 0; k < len; ++k)
                s[k] = t[k] = static_cast<unsigned char>('a' + k % 16);
            s[len] = t[len] = 0;
            st::fill(s + len + 1, 'q', gap);
            st::fill(t + len + 1, 'q', gap);
            char *text = reinterpret_cast<char *>(s), *copy = reinterpret_cast<char *>(t);
            CHECK_EQ(strlen(text), len);
            CHECK(strchr(text, 'q') == nullptr);
            CHECK(strchr(text, 0) == text + len);
            CHECK_EQ(strcmp(text, copy), 0);
            if (len > 0) {
                // A match and a difference just before the terminator.
                s[len - 1] = 'z';
                CHECK(strchr(text, 'z') == text + len - 1);
                CHECK(reinterpret_cast<unsigned char *>(strchr(text, 'z')) == plain_strchr(s, 'z'));
                CHECK_EQ(strcmp(text, copy), plain_strcmp(s, t));
                CHECK_EQ(strcmp(copy, text), plain_strcmp(t, s));
            }
            // A range of len bytes ending `gap` bytes before the page's end.
            unsigned char *r = end - gap - len, *u = other_end - gap - len;
            for (size_t k = 0; k < len; ++k)
                r[k] = u[k] = static_cast<unsigned char>('a' + k % 16);
            st::fill(r + len, 'q', gap);
            st::fill(u + len, 'q', gap);
            CHECK(memchr(r, 'q', len) == nullptr);
            CHECK(memrchr(r, 'q', len) == nullptr);
            CHECK_EQ(memcmp(r, u, len), 0);
            if (len > 0) {
                r[len - 1] = 'z';
                CHECK(memchr(r, 'z', len) == r + len - 1);
                CHECK(memrchr(r, 'z', len) == r + len - 1);
                CHECK_EQ(memcmp(r, u, len), plain_memcmp(r, u, len));
                // The match ends the object: a count past it reads nothing
                // beyond the match's page.
                CHECK(memchr(r, 'z', len + gap + 4096) == r + len - 1);
                CHECK(memchr(r, 'z', ~static_cast<size_t>(0)) == r + len - 1);
            }
        }
    }
}
