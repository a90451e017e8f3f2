// Every operand here ends right before an inaccessible page, so a function
// that reads or writes one byte past what its result depends on ends this
// program and fails the test.
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "tests/harness/harness.h"
#include "tests/string/helpers.h"

using st::guarded;
using st::guarded_text;

TEST(length_within_a_limit_reads_only_the_limit)
{
    char *g = guarded("abcdefgh", 8);  // no terminator
    CHECK_EQ(strnlen(g, 8), 8u);
    CHECK_EQ(strnlen(g + 5, 3), 3u);
    CHECK_EQ(strnlen(g, 4), 4u);
    char *t = guarded_text("abc");
    CHECK_EQ(strlen(t), 3u);
    CHECK_EQ(strnlen(t, 4), 3u);
}

// strlen reads eight bytes a round: every length ending at the page's end.
TEST(strlen_of_every_length_reads_only_up_to_the_terminator)
{
    char *page = static_cast<char *>(th::guard_buffer(4096));
    CHECK(page != nullptr);
    if (page == nullptr)
        return;
    for (size_t n = 0; n <= 200; ++n) {
        th::set_case(long(n));
        char *text = page + 4096 - 1 - n;
        st::fill(text, 'x', n);
        text[n] = '\0';
        CHECK_EQ(strlen(text), n);
    }
}

TEST(memory_searches_read_only_n_bytes)
{
    char *g = guarded("abcdefgz", 8);
    CHECK(memchr(g, 'q', 8) == nullptr);
    CHECK(memchr(g, 'z', 8) == g + 7);
    // A count past the buffer: the search stops at the byte it finds.
    CHECK(memchr(g, 'z', 4096) == g + 7);
    CHECK(memchr(g + 7, 'z', ~static_cast<size_t>(0)) == g + 7);
    CHECK(memrchr(g, 'q', 8) == nullptr);
    CHECK(memrchr(g, 'a', 8) == g);
    CHECK(memmem(g, 8, "gz", 2) == g + 6);
    CHECK(memmem(g, 8, "gq", 2) == nullptr);
    CHECK(memmem(g, 8, "abcdefgz", 8) == g);
    char *needle = guarded("fgz", 3);
    CHECK(memmem(g, 8, needle, 3) == g + 5);
    CHECK(memmem("xxfgq", 5, needle, 3) == nullptr);
}

TEST(memory_comparisons_stop_at_the_first_difference)
{
    const char *a = "abcdefghijklmnop";
    char *b = guarded("abz", 3);
    CHECK_EQ(memcmp(a, b, 16), 'c' - 'z');
    CHECK_EQ(memcmp(b, a, 16), 'z' - 'c');
    CHECK_EQ(bcmp(a, b, 16), 1);
    char *c = guarded("abz", 3);
    CHECK_EQ(memcmp(b, c, 3), 0);
    CHECK_EQ(bcmp(b, c, 3), 0);
}

TEST(string_comparisons_stop_at_a_difference_or_the_terminator)
{
    char *ab = guarded_text("ab");
    char *ab2 = guarded_text("ab");
    CHECK_EQ(strcmp(ab, ab2), 0);
    CHECK_EQ(strcmp(ab, "abcdef"), -'c');
    CHECK_EQ(strcmp("abcdef", ab), 'c');
    CHECK_EQ(strcoll(ab, ab2), 0);
    CHECK_EQ(strncmp(ab, ab2, 100), 0);
    CHECK_EQ(strncmp("abcdef", ab, 100), 'c');
    CHECK_EQ(strcasecmp(ab, "AB"), 0);
    CHECK_EQ(strcasecmp("ABCD", ab), 'c');
    CHECK_EQ(strncasecmp(ab, ab2, 100), 0);

    char *raw = guarded("abz", 3);  // no terminator
    char *raw2 = guarded("ABZ", 3);
    CHECK_EQ(strncmp("abcdef", raw, 100), 'c' - 'z');
    CHECK_EQ(strncmp(raw, "abzzzz", 3), 0);
    CHECK_EQ(strncasecmp(raw, raw2, 3), 0);
    CHECK_EQ(strncasecmp("ABCDEF", raw, 100), 'c' - 'z');
}

TEST(bounded_copies_read_and_write_only_what_they_may)
{
    // strncpy: a source of n bytes without a terminator, a destination of n.
    char *src = guarded("abcd", 4);
    char *dst = guarded("####", 4);
    CHECK(strncpy(dst, src, 4) == dst);
    CHECK_MEM(dst, "abcd", 4);
    // Padding runs to the last byte of the destination and no further.
    char *pad = guarded("######", 6);
    strncpy(pad, "ab", 6);
    CHECK_MEM(pad, "ab\0\0\0\0", 6);

    // strncat reads at most n bytes of its source.
    char buf[8] = "xy";
    strncat(buf, src, 4);
    CHECK_STR(buf, "xyabcd");

    // strlcpy into a destination of exactly size bytes.
    char *small = guarded("###", 3);
    CHECK_EQ(strlcpy(small, "hello", 3), 5u);
    CHECK_MEM(small, "he", 3);
    char *text = guarded_text("hello");
    char *exact = guarded("######", 6);
    CHECK_EQ(strlcpy(exact, text, 6), 5u);
    CHECK_STR(exact, "hello");
    CHECK_EQ(strxfrm(small, text, 3), 5u);
    CHECK_MEM(small, "he", 3);

    // memccpy: the byte is absent, or it is the last of the n.
    char *out = guarded("????", 4);
    CHECK(memccpy(out, src, 'q', 4) == nullptr);
    CHECK_MEM(out, "abcd", 4);
    CHECK(memccpy(out, src, 'd', 4) == out + 4);
    // A count past both buffers: copying stops after the byte.
    char *to = guarded("??", 2);
    CHECK(memccpy(to, src + 2, 'd', 4096) == to + 2);
    CHECK_MEM(to, "cd", 2);
}

TEST(strlcat_reads_only_the_first_size_bytes_of_dst)
{
    char *full = guarded("abcdef", 6);  // no zero byte within size
    CHECK_EQ(strlcat(full, "xy", 6), 8u);
    CHECK_MEM(full, "abcdef", 6);
    char *dst = guarded("ab\0##", 5);
    char *src = guarded_text("cdef");
    CHECK_EQ(strlcat(dst, src, 5), 6u);
    CHECK_MEM(dst, "abcd", 5);
}

TEST(copies_and_fills_of_exactly_n_bytes)
{
    char *g = guarded("abcdefgh", 8);
    memmove(g + 1, g, 7);  // backwards, up to the last byte
    CHECK_MEM(g, "aabcdefg", 8);
    memmove(g, g + 1, 7);  // forwards, reading the last byte
    CHECK_MEM(g, "abcdefgg", 8);
    memcpy(g, "01234567", 8);
    CHECK_MEM(g, "01234567", 8);
    memset(g, 'z', 8);
    CHECK_MEM(g, "zzzzzzzz", 8);
    bzero(g, 8);
    CHECK_MEM(g, "\0\0\0\0\0\0\0\0", 8);
    char *t = guarded_text("abc");
    char *d = guarded("????", 4);
    CHECK(strcpy(d, t) == d);
    CHECK_STR(d, "abc");
}

TEST(character_and_set_searches_stop_at_the_terminator)
{
    char *s = guarded_text("abcab");
    CHECK(strchr(s, 'z') == nullptr);
    CHECK(strchr(s, 0) == s + 5);
    CHECK(strrchr(s, 'b') == s + 4);
    CHECK(strrchr(s, 'z') == nullptr);
    char *set = guarded_text("ba");
    CHECK_EQ(strspn(s, set), 2u);
    CHECK_EQ(strcspn(s, set), 0u);
    CHECK_EQ(strcspn(s, "z"), 5u);
    CHECK(strpbrk(s, "z") == nullptr);
    CHECK(strpbrk(s, "c") == s + 2);
}

TEST(substring_searches_stop_at_either_end)
{
    char *h = guarded_text("xxab");
    CHECK(strstr(h, "abc") == nullptr);  // a partial match at the end
    CHECK(strstr(h, "ab") == h + 2);
    CHECK(strcasestr(h, "ABC") == nullptr);
    CHECK(strcasestr(h, "XA") == h + 1);
    char *n = guarded_text("abc");
    CHECK(strstr("xabq", n) == nullptr);
    char hay[] = "xxabc";
    CHECK(strstr(hay, n) == hay + 2);
    CHECK(strcasestr(hay, n) == hay + 2);
}

TEST(tokenisers_stop_at_the_terminator)
{
    char *s = guarded_text("a,b,");
    CHECK_STR(strtok(s, ","), "a");
    CHECK_STR(strtok(nullptr, ","), "b");
    CHECK(strtok(nullptr, ",") == nullptr);

    char *r = guarded_text(",,x");
    char *save = nullptr;
    CHECK_STR(strtok_r(r, ",", &save), "x");
    CHECK(strtok_r(nullptr, ",", &save) == nullptr);

    char *p = guarded_text("a,");
    CHECK_STR(strsep(&p, ","), "a");
    CHECK_STR(strsep(&p, ","), "");
    CHECK(p == nullptr);

    char *o = guarded_text("k=v");
    char *const tokens[] = {const_cast<char *>("k"), nullptr};
    char *value = nullptr;
    CHECK_EQ(getsubopt(&o, tokens, &value), 0);
    CHECK_STR(value, "v");
    CHECK_EQ(getsubopt(&o, tokens, &value), -1);
}
