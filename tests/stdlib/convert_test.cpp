// Text to integer: white space, signs, bases and prefixes, where the scan
// ends, wrap-around without any report, and the forwarding entries.
#include <errno.h>
#include <inttypes.h>
#include <limits.h>
#include <stdlib.h>

#include "tests/harness/harness.h"

namespace {

struct row {
    const char *text;
    int base;
    long value;
    long end;  // offset of *endptr from the start of text
};

constexpr row rows[] = {
    // White space: tab, newline and space only.
    {" \t\n-42x", 10, -42, 6},
    {"\v5", 10, 0, 0},
    {"\f5", 10, 0, 0},
    {"\r5", 10, 0, 0},
    {"   ", 10, 0, 3},
    {"", 10, 0, 0},
    // Signs: one, directly before the digits.
    {"+17", 10, 17, 3},
    {"-0", 10, 0, 2},
    {" +z", 10, 0, 2},
    {"- 5", 10, 0, 1},
    {"--5", 10, 0, 1},
    {"+-5", 10, 0, 1},
    {"12abc", 10, 12, 2},
    {"010", 10, 10, 3},
    // Base 0 picks 16, 8 or 10 from the prefix.
    {"0x1A", 0, 26, 4},
    {"0X1a", 0, 26, 4},
    {"-0x10", 0, -16, 5},
    {"017", 0, 15, 3},
    {"08", 0, 0, 1},
    {"0", 0, 0, 1},
    {"0x", 0, 0, 2},
    {"0xg", 0, 0, 2},
    {"0b101", 0, 0, 1},
    {"90", 0, 90, 2},
    // Base 8 and 16; only 16 takes a prefix.
    {"777", 8, 511, 3},
    {"8", 8, 0, 0},
    {"0x10", 8, 0, 1},
    {"0x10", 10, 0, 1},
    {"ff", 16, 255, 2},
    {"0xFF", 16, 255, 4},
    {"0x", 16, 0, 2},
    {"0x8000000000000000", 16, LONG_MIN, 18},
    {"0x10000000000000000", 16, 0, 19},
    // Letters up to the base; the base itself is never checked.
    {"zz", 36, 1295, 2},
    {"ZZ", 36, 1295, 2},
    {"10", 36, 36, 2},
    {"0x", 36, 33, 2},
    {"Z", 35, 0, 0},
    {"1011", 2, 11, 4},
    {"0001", 1, 0, 3},
    {"123", -5, 0, 0},
    {"z", 40, 35, 1},
    {"zz", 37, 35 * 37 + 35, 2},
    // Out of range: the value wraps modulo 2^64.
    {"18446744073709551616", 10, 0, 20},
    {"9223372036854775808", 10, LONG_MIN, 19},
    {"-9223372036854775808", 10, LONG_MIN, 20},
    {"99999999999999999999", 10, 7766279631452241919, 20},
    {"-1", 10, -1, 2},
};

}  // namespace

TEST(strtol_and_strtoul_scan_every_row_alike)
{
    for (const row &r : rows) {
        th::set_case(r.text);
        errno = 12345;
        char *end = nullptr;
        CHECK_EQ(strtol(r.text, &end, r.base), r.value);
        CHECK_EQ(end - r.text, r.end);

        char *uend = nullptr;
        CHECK_EQ(strtoul(r.text, &uend, r.base), static_cast<unsigned long>(r.value));
        CHECK_EQ(uend, end);

        CHECK_EQ(strtol(r.text, nullptr, r.base), r.value);
        CHECK_EQ(errno, 12345);
    }
}

TEST(wider_forms_forward_to_strtol_and_strtoul)
{
    for (const row &r : rows) {
        th::set_case(r.text);
        char *e1 = nullptr, *e2 = nullptr, *e3 = nullptr, *e4 = nullptr;
        CHECK_EQ(strtoll(r.text, &e1, r.base), static_cast<long long>(r.value));
        CHECK_EQ(strtoimax(r.text, &e2, r.base), static_cast<intmax_t>(r.value));
        CHECK_EQ(strtoull(r.text, &e3, r.base), static_cast<unsigned long long>(r.value));
        CHECK_EQ(strtoumax(r.text, &e4, r.base), static_cast<uintmax_t>(r.value));
        char *ends[] = {e1, e2, e3, e4};
        for (char *e : ends)
            CHECK_EQ(e - r.text, r.end);
    }
}

TEST(strtoul_of_minus_one_is_the_largest_value)
{
    CHECK_EQ(strtoul("-1", nullptr, 10), ULONG_MAX);
    CHECK_EQ(strtoul("9223372036854775808", nullptr, 10), 9223372036854775808ul);
    CHECK_EQ(strtoull("-1", nullptr, 0), ULLONG_MAX);
}

TEST(atoi_family_is_decimal_strtol)
{
    struct {
        const char *text;
        int as_int;
        long as_long;
    } cases[] = {
        {"4294967297", 1, 4294967297},
        {"2147483648", INT_MIN, 2147483648},
        {" -12abc", -12, -12},
        {"010", 10, 10},
        {"0x10", 0, 0},
        {"\v7", 0, 0},
        {"-9223372036854775809", -1, LONG_MAX},
    };
    for (const auto &c : cases) {
        th::set_case(c.text);
        errno = 77;
        CHECK_EQ(atoi(c.text), c.as_int);
        CHECK_EQ(atol(c.text), c.as_long);
        CHECK_EQ(atoll(c.text), static_cast<long long>(c.as_long));
        CHECK_EQ(errno, 77);
    }
}
