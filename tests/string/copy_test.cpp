// Measuring, copying and appending: strlen, strnlen, strcpy, strncpy,
// stpcpy, stpncpy, strcat, strncat, strlcpy, strlcat and strxfrm.
#include <string.h>

#include "tests/harness/harness.h"
#include "tests/string/helpers.h"

TEST(strlen_and_strnlen_count_bytes_before_the_terminator)
{
    struct {
        const char *s;
        size_t len;
    } cases[] = {{"", 0}, {"a", 1}, {"hello", 5}, {"\xff\x80", 2}, {"ab\0cd", 2}};
    for (auto &c : cases) {
        th::set_case(c.s);
        CHECK_EQ(strlen(c.s), c.len);
        CHECK_EQ(strnlen(c.s, 100), c.len);
        CHECK_EQ(strnlen(c.s, c.len), c.len);
        if (c.len > 0)
            CHECK_EQ(strnlen(c.s, c.len - 1), c.len - 1);
        CHECK_EQ(strnlen(c.s, 0), 0u);
    }
}

TEST(strcpy_copies_the_terminator_and_nothing_more)
{
    char dst[8];
    st::fill(dst, '#', sizeof dst);
    CHECK(strcpy(dst, "abc") == dst);
    CHECK_MEM(dst, "abc\0####", 8);
    st::fill(dst, '#', sizeof dst);
    strcpy(dst, "");
    CHECK_MEM(dst, "\0#######", 8);
}

TEST(stpcpy_copies_the_terminator_and_returns_its_address)
{
    struct {
        const char *src;
        const char *after;  // 8 bytes of dst afterwards
    } cases[] = {{"abc", "abc\0####"}, {"", "\0#######"}, {"\xff\x80", "\xff\x80\0#####"}};
    for (auto &c : cases) {
        th::set_case(c.src);
        char dst[8];
        st::fill(dst, '#', sizeof dst);
        const char *src = st::guarded_text(c.src);
        CHECK(stpcpy(dst, src) == dst + th::length(c.src));
        CHECK_MEM(dst, c.after, 8);
    }
    // Chained, each copy starts at the previous one's terminator.
    char joined[8];
    stpcpy(stpcpy(stpcpy(joined, "ab"), ""), "cd");
    CHECK_STR(joined, "abcd");
}

TEST(strncpy_and_stpncpy_pad_with_zeros_or_leave_no_terminator)
{
    struct {
        const char *name;
        const char *src;
        size_t n;
        const char *after;  // 8 bytes of dst afterwards
        long end;           // stpncpy's result, from dst
    } cases[] = {
        {"pads", "ab", 5, "ab\0\0\0###", 2},
        {"no terminator", "abcdef", 3, "abc#####", 3},
        {"exactly fits", "abc", 3, "abc#####", 3},
        {"terminator fits", "abc", 4, "abc\0####", 3},
        {"empty source", "", 3, "\0\0\0#####", 0},
        {"n = 0", "abc", 0, "########", 0},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        char dst[8];
        st::fill(dst, '#', sizeof dst);
        CHECK(strncpy(dst, c.src, c.n) == dst);
        CHECK_MEM(dst, c.after, 8);
        st::fill(dst, '#', sizeof dst);
        CHECK_EQ(stpncpy(dst, c.src, c.n) - dst, c.end);
        CHECK_MEM(dst, c.after, 8);
    }
}

TEST(strcat_appends_over_the_terminator)
{
    char dst[10];
    st::fill(dst, '#', sizeof dst);
    st::put_bytes(dst, "ab", 3);
    CHECK(strcat(dst, "cde") == dst);
    CHECK_MEM(dst, "abcde\0####", 10);
    strcat(dst, "");
    CHECK_MEM(dst, "abcde\0####", 10);
}

TEST(strncat_appends_at_most_n_bytes_and_always_terminates)
{
    struct {
        const char *name;
        const char *src;
        size_t n;
        const char *after;  // 8 bytes of dst, which starts as "ab"
    } cases[] = {
        {"n = 0 leaves dst", "xyz", 0, "ab\0#####"},
        {"cut short", "xyz", 2, "abxy\0###"},
        {"exact", "xyz", 3, "abxyz\0##"},
        {"terminator first", "xyz", 5, "abxyz\0##"},
        {"empty source", "", 4, "ab\0#####"},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        char dst[8];
        st::fill(dst, '#', sizeof dst);
        st::put_bytes(dst, "ab", 3);
        CHECK(strncat(dst, c.src, c.n) == dst);
        CHECK_MEM(dst, c.after, 8);
    }
}

namespace {

struct bounded_copy_case {
    const char *name;
    const char *src;
    size_t size;
    size_t result;
    const char *after;  // 8 bytes of dst afterwards
};

const bounded_copy_case bounded_copy_cases[] = {
    {"cut short", "hello", 3, 5, "he\0#####"},
    {"size 0 writes nothing", "hello", 0, 5, "########"},
    {"size 1 writes the terminator", "hello", 1, 5, "\0#######"},
    {"exact fit", "hello", 6, 5, "hello\0##"},
    {"one short", "hello", 5, 5, "hell\0###"},
    {"room to spare", "abc", 8, 3, "abc\0####"},
    {"empty source", "", 4, 0, "\0#######"},
};

}  // namespace

TEST(strlcpy_returns_the_source_length_and_terminates_when_size_allows)
{
    for (auto &c : bounded_copy_cases) {
        th::set_case(c.name);
        char dst[8];
        st::fill(dst, '#', sizeof dst);
        CHECK_EQ(strlcpy(dst, c.src, c.size), c.result);
        CHECK_MEM(dst, c.after, 8);
    }
}

TEST(strxfrm_of_the_default_locale_copies_as_strlcpy)
{
    for (auto &c : bounded_copy_cases) {
        th::set_case(c.name);
        char dst[8];
        st::fill(dst, '#', sizeof dst);
        CHECK_EQ(strxfrm(dst, c.src, c.size), c.result);
        CHECK_MEM(dst, c.after, 8);
        st::fill(dst, '#', sizeof dst);
        CHECK_EQ(strxfrm_l(dst, c.src, c.size, nullptr), c.result);
        CHECK_MEM(dst, c.after, 8);
    }
}

TEST(strlcat_appends_within_size_and_reports_the_full_length)
{
    struct {
        const char *name;
        const char *dst;  // 8 bytes of dst before
        const char *src;
        size_t size;
        size_t result;
        const char *after;  // 8 bytes of dst afterwards
    } cases[] = {
        {"room", "ab\0#####", "cd", 8, 4, "abcd\0###"},
        {"exact fit", "ab\0#####", "cd", 5, 4, "abcd\0###"},
        {"cut short", "ab\0#####", "cd", 4, 4, "abc\0####"},
        {"room only for the terminator", "ab\0#####", "cd", 3, 4, "ab\0#####"},
        {"no terminator within size", "abcdef\0#", "xy", 3, 5, "abcdef\0#"},
        {"terminator at size", "ab\0#####", "cd", 2, 4, "ab\0#####"},
        {"size 0", "ab\0#####", "cd", 0, 2, "ab\0#####"},
        {"empty dst", "\0#######", "hello", 4, 5, "hel\0####"},
        {"empty src", "ab\0#####", "", 8, 2, "ab\0#####"},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        char dst[8];
        st::put_bytes(dst, c.dst, 8);
        CHECK_EQ(strlcat(dst, c.src, c.size), c.result);
        CHECK_MEM(dst, c.after, 8);
    }
}
