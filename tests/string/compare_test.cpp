// Comparisons: memcmp, bcmp, strcmp, strncmp, the case-insensitive forms
// and the collation entries of the default locale.
#include <string.h>
#include <strings.h>

#include "tests/harness/harness.h"

namespace {

struct memory_case {
    const char *name;
    const char *a;
    const char *b;
    size_t n;
    int result;
};

const memory_case memory_cases[] = {
    {"high against low", "\x80", "\x01", 1, 127},
    {"low against high", "\x01", "\x80", 1, -127},
    {"0x00 against 0xff", "\x00", "\xff", 1, -255},
    {"0xff against 0x00", "\xff", "\x00", 1, 255},
    {"equal", "abc", "abc", 3, 0},
    {"n = 0", "a", "b", 0, 0},
    {"past a zero byte", "a\0b", "a\0c", 3, 'b' - 'c'},
    {"first difference counts", "azz", "baa", 3, 'a' - 'b'},
    {"difference beyond n", "abX", "abY", 2, 0},
};

struct string_case {
    const char *name;
    const char *a;
    const char *b;
    int result;
};

const string_case string_cases[] = {
    {"prefix first", "a", "ab", -98},
    {"prefix second", "ab", "a", 98},
    {"equal", "abc", "abc", 0},
    {"both empty", "", "", 0},
    {"empty first", "", "x", -'x'},
    {"last byte differs", "abc", "abd", -1},
    {"bytes are unsigned", "\x80", "a", 0x80 - 'a'},
    {"0xff against end", "\xff", "", 255},
    {"case matters", "ABC", "abc", 'A' - 'a'},
};

struct folded_case {
    const char *name;
    const char *a;
    const char *b;
    int result;
};

const folded_case folded_cases[] = {
    {"upper against lower", "ABC", "abc", 0},
    {"mixed", "HeLLo", "hEllO", 0},
    {"'[' is not folded", "[", "a", -6},
    {"'@' is not folded", "@", "`", '@' - '`'},
    {"'Z' folds", "Z", "z", 0},
    {"high bytes are not folded", "\xc0", "\xe0", 0xc0 - 0xe0},
    {"difference of folded bytes", "abc", "ABD", 'c' - 'd'},
    {"folded first argument", "B", "a", 'b' - 'a'},
    {"prefix", "a", "AB", -'b'},
    {"empty", "", "", 0},
};

}  // namespace

TEST(memcmp_returns_the_difference_of_the_first_differing_bytes)
{
    for (auto &c : memory_cases) {
        th::set_case(c.name);
        CHECK_EQ(memcmp(c.a, c.b, c.n), c.result);
    }
}

TEST(bcmp_returns_0_or_1)
{
    for (auto &c : memory_cases) {
        th::set_case(c.name);
        CHECK_EQ(bcmp(c.a, c.b, c.n), c.result == 0 ? 0 : 1);
    }
}

TEST(strcmp_returns_the_difference_of_the_first_differing_bytes)
{
    for (auto &c : string_cases) {
        th::set_case(c.name);
        CHECK_EQ(strcmp(c.a, c.b), c.result);
    }
}

TEST(strcoll_compares_as_strcmp)
{
    for (auto &c : string_cases) {
        th::set_case(c.name);
        CHECK_EQ(strcoll(c.a, c.b), c.result);
        CHECK_EQ(strcoll_l(c.a, c.b, nullptr), c.result);
    }
}

TEST(strncmp_compares_at_most_n_bytes)
{
    struct {
        const char *name;
        const char *a;
        const char *b;
        size_t n;
        int result;
    } cases[] = {
        {"n = 0", "a", "b", 0, 0},
        {"difference beyond n", "abc", "abd", 2, 0},
        {"difference at n", "abc", "abd", 3, -1},
        {"stops at the terminator", "ab\0x", "ab\0y", 5, 0},
        {"prefix", "a", "ab", 5, -98},
        {"unsigned", "\xfe", "\x01", 1, 0xfe - 1},
        {"n past both ends", "same", "same", 100, 0},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        CHECK_EQ(strncmp(c.a, c.b, c.n), c.result);
    }
    for (auto &c : string_cases) {
        th::set_case(c.name);
        CHECK_EQ(strncmp(c.a, c.b, 64), c.result);
    }
}

TEST(strcasecmp_folds_only_A_to_Z)
{
    for (auto &c : folded_cases) {
        th::set_case(c.name);
        CHECK_EQ(strcasecmp(c.a, c.b), c.result);
        CHECK_EQ(strcasecmp_l(c.a, c.b, nullptr), c.result);
        CHECK_EQ(strncasecmp(c.a, c.b, 64), c.result);
        CHECK_EQ(strncasecmp_l(c.a, c.b, 64, nullptr), c.result);
    }
}

TEST(strncasecmp_compares_at_most_n_folded_bytes)
{
    struct {
        const char *name;
        const char *a;
        const char *b;
        size_t n;
        int result;
    } cases[] = {
        {"n = 0", "a", "b", 0, 0},
        {"difference beyond n", "ABc", "abD", 2, 0},
        {"difference at n", "ABc", "abD", 3, 'c' - 'd'},
        {"stops at the terminator", "AB\0x", "ab\0y", 5, 0},
        {"'[' against 'a'", "x[", "Xa", 2, -6},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        CHECK_EQ(strncasecmp(c.a, c.b, c.n), c.result);
        CHECK_EQ(strncasecmp_l(c.a, c.b, c.n, nullptr), c.result);
    }
}
