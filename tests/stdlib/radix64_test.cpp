// Radix-64 text: the worked values of l64a and a64l, where a64l stops, its
// sign rule, and round trips over the whole 32-bit range.
#include <stdint.h>
#include <stdlib.h>

#include "libc/stdlib/radix64.h"
#include "tests/harness/harness.h"

// Checks the conversion between longs and radix-64 text against tables, then by converting values
// to text and back. Both directions put the least significant digit first, six bits each, in an
// alphabet that begins with '.', '/' and '0'. l64a encodes only the low 32 bits, and a64l extends
// the sign from bit 31, so a round trip returns values from 2^31 up as negative numbers. l64a
// hands out one shared buffer, so its text must be used before the next call.
TEST(l64a_writes_the_low_32_bits_least_significant_digit_first)
{
    struct {
        long value;
        const char *text;
    } rows[] = {
        {0, ""},
        {1, "/"},
        {2, "0"},
        {11, "9"},
        {12, "A"},
        {37, "Z"},
        {38, "a"},
        {63, "z"},
        {64, "./"},
        {65, "//"},
        {4096, "../"},
        {0x7FFFFFFF, "zzzzz/"},
        {0x80000000L, ".....0"},
        {0xFFFFFFFFL, "zzzzz1"},
        {-1, "zzzzz1"},
        {0x100000000L, ""},
        {0x100000041L, "//"},
        {-64, ".zzzz1"},
    };
    for (const auto &row : rows) {
        th::set_case(row.value);
        CHECK_STR(l64a(row.value), row.text);
    }
}

TEST(l64a_returns_one_static_buffer_that_every_call_overwrites)
{
    char *first = l64a(0xFFFFFFFFL);
    CHECK(first == libc::l64a_buf);
    CHECK_STR(first, "zzzzz1");
    char *second = l64a(64);
    CHECK(second == first);
    // The first pointer now shows the second text; a caller that needs both must copy the first.
    CHECK_STR(first, "./");
    CHECK_EQ(th::calls_count(), 0);
}

TEST(a64l_reads_up_to_six_digits_and_stops_outside_the_alphabet)
{
    // The sixth digit starts at bit 30. In \".....2\" it is 4, giving 2^32 with bit 31 clear; in
    // \".....z\" it is 63, which sets bit 31, so the result is the low word 0xC0000000 read as
    // negative.
    struct {
        const char *text;
        long value;
    } rows[] = {
        {"", 0},
        {"/", 1},
        {".", 0},
        {"z", 63},
        {"./", 64},
        {"a!b", 38},
        {"0 1", 2},
        {"zzzzz1", -1},
        {"zzzzz/", 0x7FFFFFFF},
        {".....0", -0x80000000L},
        {"zzzzz1zz", -1},
        {"//////z", 0x41041041L},
        // Bit 31 set: everything above is set too.
        {"zzzzzz", -1},
        {".....z", -0x40000000L},
        {"zzzzzy", -0x40000001L},
        // Bit 31 clear: the sixth digit's bits 32 to 35 stay.
        {".....2", 0x100000000L},
        {"zzzzzx", 0xF7FFFFFFFL},
    };
    for (const auto &row : rows) {
        th::set_case(row.text);
        CHECK_EQ(a64l(row.text), row.value);
    }
    th::set_case("null");
    CHECK_EQ(a64l(nullptr), 0);
}

TEST(a64l_of_l64a_gives_back_every_32_bit_value_as_a_signed_32_bit_number)
{
    const uint64_t edges[] = {0, 1, 63, 64, 4095, 4096, 0x3FFFFFFF, 0x40000000, 0x7FFFFFFF,
                              0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};
    for (uint64_t v : edges) {
        th::set_case(static_cast<long>(v));
        // From 2^31 up the expected value is v - 2^32, so 0x80000000 becomes -2147483648.
        long expected = v < 0x80000000u ? static_cast<long>(v) : static_cast<long>(v) - 0x100000000L;
        CHECK_EQ(a64l(l64a(static_cast<long>(v))), expected);
    }
    // A stride prime to 2^32 visits values all over the range.
    uint32_t v = 0;
    for (long i = 0; i < 200000; ++i) {
        v += 0x9E3779B1u;
        long expected = v < 0x80000000u ? static_cast<long>(v) : static_cast<long>(v) - 0x100000000L;
        // The plain comparison keeps the loop cheap; the check runs only on a mismatch, and the
        // break then reports one failure instead of thousands.
        if (a64l(l64a(v)) != expected) {
            th::set_case(static_cast<long>(v));
            CHECK_EQ(a64l(l64a(v)), expected);
            break;
        }
    }
}
