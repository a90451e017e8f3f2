// abs and div families at the extremes of each width, and system.
#include <errno.h>
#include <inttypes.h>
#include <limits.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "tests/harness/harness.h"

// Calls the abs and div families with operands at the edges of their types, compares the results
// with literals, and checks that system refuses without a system call. The assertions pin the
// result structs at compile time, with the remainder straight after the quotient, because code
// already built against them relies on those offsets.
static_assert(sizeof(div_t) == 8 && offsetof(div_t, quot) == 0 && offsetof(div_t, rem) == 4);
static_assert(sizeof(ldiv_t) == 16 && offsetof(ldiv_t, rem) == 8);
static_assert(sizeof(lldiv_t) == 16 && offsetof(lldiv_t, rem) == 8);
static_assert(sizeof(imaxdiv_t) == 16 && offsetof(imaxdiv_t, rem) == 8);

TEST(abs_family_keeps_the_most_negative_value)
{
    struct {
        long long v, expect;
    } rows[] = {{0, 0}, {5, 5}, {-5, 5}, {INT_MAX, INT_MAX}, {-INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
    for (const auto &r : rows) {
        th::set_case(r.v);
        CHECK_EQ(abs(static_cast<int>(r.v)), static_cast<int>(r.expect));
    }
    // In two's complement LONG_MIN has no positive counterpart, so it comes back unchanged.
    CHECK_EQ(labs(LONG_MIN), LONG_MIN);
    CHECK_EQ(labs(-LONG_MAX), LONG_MAX);
    // Widened to long, INT_MIN does have a positive counterpart.
    CHECK_EQ(labs(INT_MIN), 2147483648l);
    CHECK_EQ(llabs(LLONG_MIN), LLONG_MIN);
    CHECK_EQ(llabs(-3), 3ll);
    CHECK_EQ(imaxabs(INTMAX_MIN), INTMAX_MIN);
    CHECK_EQ(imaxabs(-INTMAX_MAX), INTMAX_MAX);
}

TEST(div_truncates_toward_zero_with_the_remainder_signed_like_the_numerator)
{
    struct {
        // Each row satisfies quot * d + rem == n: -7 is -3 * 2 - 1, where rounding down would give
        // -4 and 1.
        int n, d, quot, rem;
    } rows[] = {
        {-7, 2, -3, -1},          {7, -2, -3, 1},
        {-7, -2, 3, -1},          {7, 2, 3, 1},
        {0, -5, 0, 0},            {INT_MIN, 1, INT_MIN, 0},
        {INT_MIN, -2, 1073741824, 0}, {INT_MIN, INT_MAX, -1, -1},
        {INT_MAX, INT_MIN, 0, INT_MAX}, {INT_MAX, -1, -INT_MAX, 0},
    };
    for (const auto &r : rows) {
        // The label is computed in long because INT_MIN * 100 overflows int.
        th::set_case(long(r.n) * 100 + r.d);
        div_t q = div(r.n, r.d);
        CHECK_EQ(q.quot, r.quot);
        CHECK_EQ(q.rem, r.rem);
    }
}

TEST(wide_divisions_use_their_full_width)
{
    ldiv_t l = ldiv(LONG_MIN, 10);
    CHECK_EQ(l.quot, -922337203685477580l);
    CHECK_EQ(l.rem, -8l);
    l = ldiv(LONG_MAX, -3);
    CHECK_EQ(l.quot, -3074457345618258602l);
    CHECK_EQ(l.rem, 1l);

    lldiv_t ll = lldiv(LLONG_MIN, LLONG_MAX);
    CHECK_EQ(ll.quot, -1ll);
    CHECK_EQ(ll.rem, -1ll);
    // Cut to 32 bits the numerator would be -5 and the quotient 0.
    ll = lldiv(-(1ll << 40) - 5, 1ll << 20);
    CHECK_EQ(ll.quot, -(1ll << 20));
    CHECK_EQ(ll.rem, -5ll);

    imaxdiv_t m = imaxdiv(INTMAX_MIN, 7);
    CHECK_EQ(m.quot, INTMAX_MIN / 7);
    CHECK_EQ(m.rem, -1l);
    CHECK_EQ(m.quot * 7 + m.rem, INTMAX_MIN);
}

TEST(system_has_no_command_processor)
{
    // system returns -1 here without setting errno, so the marker 42 must survive.
    errno = 42;
    th::calls_reset();
    CHECK_EQ(system(nullptr), 0);
    CHECK_EQ(system("ls"), -1);
    CHECK_EQ(system(""), -1);
    CHECK_EQ(errno, 42);
    CHECK_EQ(th::calls_count(), 0);
}
