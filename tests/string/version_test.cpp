// strverscmp: digit runs compare as numbers, runs with leading zeros as
// fractions, everything else byte by byte.
#include <string.h>

#include "tests/harness/harness.h"

namespace {

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

TEST(strverscmp_follows_the_documented_order_of_digit_runs)
{
    // Each entry comes strictly before the next; every pair is checked both
    // ways and against itself.
    const char *const order[] = {"000", "00", "01", "010", "09", "0", "1", "9", "10", "99", "100"};
    const int count = sizeof order / sizeof order[0];
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            th::set_case(i * 100 + j);
            int want = i < j ? -1 : i > j ? 1 : 0;
            CHECK_EQ(sign(strverscmp(order[i], order[j])), want);
        }
    }
}

TEST(strverscmp_orders_versions_and_falls_back_on_bytes)
{
    struct {
        const char *a;
        const char *b;
        int sign;
    } cases[] = {
        {"", "", 0},
        {"1.2.3", "1.2.3", 0},
        {"1.9", "1.10", -1},
        {"2.6.9", "2.6.10", -1},
        {"file9.txt", "file10.txt", -1},
        {"a12", "a1b", 1},       // a longer digit run wins over a letter
        {"a1", "a1b", -1},       // same numbers: the bytes decide
        {"1.01", "1.1", -1},     // fraction below integer
        {"1.001", "1.01", -1},   // more leading zeros, smaller
        {"1.010", "1.09", -1},   // fractions compare digit by digit
        {"abc", "abd", -1},
        {"b", "a10", 1},
        {"\xe9", "a", 1},        // bytes as unsigned values
        {"x", "", 1},
    };
    for (auto &c : cases) {
        th::set_case(c.a);
        CHECK_EQ(sign(strverscmp(c.a, c.b)), c.sign);
        CHECK_EQ(sign(strverscmp(c.b, c.a)), -c.sign);
    }
}
