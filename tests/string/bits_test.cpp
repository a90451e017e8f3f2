// The lowest set bit: ffs, ffsl and ffsll.
#include <limits.h>
#include <strings.h>

#include "tests/harness/harness.h"

TEST(ffs_gives_one_more_than_the_lowest_set_bit)
{
    struct {
        int v;
        int result;
    } cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 1}, {8, 4}, {12, 3}, {0x10000, 17},
        {-1, 1}, {INT_MIN, 32}, {INT_MAX, 1}, {0x40000000, 31},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        CHECK_EQ(ffs(cases[i].v), cases[i].result);
        CHECK_EQ(ffsl(cases[i].v), cases[i].result);
        CHECK_EQ(ffsll(cases[i].v), cases[i].result);
    }
}

TEST(ffsl_and_ffsll_cover_64_bits)
{
    struct {
        long long v;
        int result;
    } cases[] = {
        {0, 0},
        {1LL << 32, 33},
        {1LL << 40, 41},
        {LLONG_MIN, 64},
        {LLONG_MIN | (1LL << 62), 63},
        {-2, 2},
        {0x0000010000000000LL | (1LL << 50), 41},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        CHECK_EQ(ffsl(long(cases[i].v)), cases[i].result);
        CHECK_EQ(ffsll(cases[i].v), cases[i].result);
    }
    CHECK_EQ(ffsl(LONG_MIN), 64);
}
