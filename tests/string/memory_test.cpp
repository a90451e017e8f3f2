// Copying and filling memory: memcpy, memmove, bcopy, memset,
// memset_explicit, bzero and memccpy.
#include <string.h>
#include <strings.h>

#include "tests/harness/harness.h"
#include "tests/string/helpers.h"

TEST(memcpy_copies_exactly_n_bytes_and_returns_dst)
{
    const char src[] = "0123456789";
    for (size_t n = 0; n <= 10; ++n) {
        th::set_case(long(n));
        char dst[12];
        st::fill(dst, '#', sizeof dst);
        CHECK(memcpy(dst, src, n) == dst);
        CHECK_MEM(dst, src, n);
        for (size_t i = n; i < sizeof dst; ++i)
            CHECK_EQ(dst[i], '#');
    }
}

TEST(memcpy_copies_zero_and_high_bytes)
{
    const unsigned char src[] = {0, 0xff, 0x80, 0, 7};
    unsigned char dst[5] = {1, 1, 1, 1, 1};
    memcpy(dst, src, 5);
    CHECK_MEM(dst, src, 5);
}

TEST(memmove_handles_overlap_in_both_directions)
{
    struct {
        int dst, src, n;
        const char *after;
    } cases[] = {
        {1, 0, 5, "aabcdeghij"},   // dst = src + 1: copied backwards
        {0, 1, 5, "bcdeffghij"},   // dst = src - 1: copied forwards
        {2, 0, 8, "ababcdefgh"},
        {0, 2, 8, "cdefghijij"},
        {2, 2, 5, "abcdefghij"},   // dst = src
        {3, 0, 3, "abcabcghij"},   // dst = src + n: no overlap
        {5, 0, 5, "abcdeabcde"},
        {0, 3, 7, "defghijhij"},
        {4, 1, 0, "abcdefghij"},   // n = 0
        {9, 0, 1, "abcdefghia"},
    };
    for (auto &c : cases) {
        th::set_case(c.after);
        char buf[11] = "abcdefghij";
        CHECK(memmove(buf + c.dst, buf + c.src, size_t(c.n)) == buf + c.dst);
        CHECK_STR(buf, c.after);
    }
}

TEST(bcopy_takes_source_first_and_handles_overlap)
{
    char buf[11] = "abcdefghij";
    bcopy(buf, buf + 1, 5);
    CHECK_STR(buf, "aabcdeghij");
    char buf2[11] = "abcdefghij";
    bcopy(buf2 + 1, buf2, 5);
    CHECK_STR(buf2, "bcdeffghij");
    char dst[4] = "xyz";
    bcopy("ab", dst, 2);
    CHECK_STR(dst, "abz");
}

TEST(memset_family_stores_the_low_byte_into_n_bytes)
{
    struct {
        const char *name[2];  // for memset, memset_explicit
        int c;
        unsigned char stored;
    } cases[] = {
        {{"plain", "explicit plain"}, 'x', 'x'},
        {{"c + 256", "explicit c + 256"}, 'x' + 256, 'x'},
        {{"negative", "explicit negative"}, -1, 0xff},
        {{"0x1280", "explicit 0x1280"}, 0x1280, 0x80},
        {{"zero", "explicit zero"}, 0, 0},
    };
    for (auto &c : cases) {
        for (int form = 0; form < 2; ++form) {
            th::set_case(c.name[form]);
            unsigned char buf[8];
            st::fill(buf, '#', sizeof buf);
            void *r = form == 0 ? memset(buf + 1, c.c, 5) : memset_explicit(buf + 1, c.c, 5);
            CHECK(r == buf + 1);
            CHECK_EQ(buf[0], '#');
            for (int i = 1; i <= 5; ++i)
                CHECK_EQ(buf[i], c.stored);
            CHECK_EQ(buf[6], '#');
            CHECK_EQ(buf[7], '#');
        }
    }
}

TEST(memset_with_zero_length_writes_nothing)
{
    char buf[2] = {'a', 'b'};
    CHECK(memset(buf, 'z', 0) == buf);
    CHECK(memset_explicit(buf, 'z', 0) == buf);
    bzero(buf, 0);
    CHECK_EQ(buf[0], 'a');
    CHECK_EQ(buf[1], 'b');
}

TEST(bzero_stores_n_zero_bytes)
{
    unsigned char buf[6];
    st::fill(buf, 0xaa, sizeof buf);
    bzero(buf + 1, 4);
    const unsigned char expected[6] = {0xaa, 0, 0, 0, 0, 0xaa};
    CHECK_MEM(buf, expected, 6);
}

TEST(memccpy_stops_after_the_byte_or_copies_all)
{
    struct {
        const char *name;
        const char *src;
        int c;
        size_t n;
        long end;          // offset returned in dst, -1 for null
        size_t copied;     // bytes of dst that change
    } cases[] = {
        {"found in middle", "abcdef", 'c', 6, 3, 3},
        {"found first", "abcdef", 'a', 6, 1, 1},
        {"found at last byte", "abcdef", 'f', 6, 6, 6},
        {"beyond n", "abcdef", 'e', 3, -1, 3},
        {"absent", "abcdef", 'z', 6, -1, 6},
        {"zero byte is ordinary", "ab\0cd", 0, 5, 3, 3},
        {"c + 256", "abcdef", 'b' + 256, 6, 2, 2},
        {"high byte", "a\xe9z", -23, 3, 2, 2},
        {"n = 0", "abcdef", 'a', 0, -1, 0},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        char dst[8];
        st::fill(dst, '#', sizeof dst);
        void *r = memccpy(dst, c.src, c.c, c.n);
        CHECK(r == (c.end < 0 ? nullptr : dst + c.end));
        CHECK_MEM(dst, c.src, c.copied);
        for (size_t i = c.copied; i < sizeof dst; ++i)
            CHECK_EQ(dst[i], '#');
    }
}
