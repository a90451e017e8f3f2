// The arc4random family: what reaches getrandom, how kernel bytes fold into
// the entropy state, and the fallback generator for whatever the kernel
// does not supply (driven by fault rules).
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "libc/stdlib/generators.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"
#include "tests/stdlib/random_model.h"

using libc::entropy_state;
using libc::SYS_getrandom;

namespace {

// Drives the arc4random calls while the harness records getrandom and, under an injected rule,
// answers it, then compares buffer, call log and entropy_state with values computed here. fold
// models how kernel bytes enter the state, model::xorshift models the fallback's steps, and put_le
// turns a 32-bit value back into the bytes it occupies in a request. A test that predicts the
// state or the fallback's output sets entropy_state first, because every such prediction starts
// from it.
uint32_t fold(uint32_t s, const unsigned char *p, size_t n)
{
    // The rotation comes before the xor, so the order of the bytes matters: 0x01020304 with a zero
    // byte becomes 0x02030401.
    for (size_t i = 0; i < n; ++i)
        s = ((s << 8) | (s >> 24)) ^ p[i];
    // Xorshift maps zero to zero, and a zero state makes the fallback start from its fixed first
    // value, so a fold never leaves zero behind.
    return s == 0 ? 0xDEADBEEF : s;
}

void fill_pattern(unsigned char *p, size_t n, unsigned char first)
{
    // Steps of 7 make neighbouring bytes differ (0x40, 0x47, 0x4E), so a byte written to the wrong
    // place shows up.
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<unsigned char>(first + 7 * i);
}

// n may be below 4 for a cut-off last word but not above it, since a shift by 32 is undefined.
void put_le(unsigned char *p, uint32_t v, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Checks getrandom call nth: (buf, n, 0) with the given result.
void expect_call(long nth, const void *buf, long n, long result)
{
    hk_call_record seen;
    th::set_case(nth);
    // nth counts from 0, whereas when= in a rule counts from 1: the rule with when=2 answers the
    // call looked up as 1.
    CHECK(th::find_call(SYS_getrandom, nth, seen));
    CHECK_EQ(seen.args[0], reinterpret_cast<long>(buf));
    CHECK_EQ(seen.args[1], n);
    CHECK_EQ(seen.args[2], 0);
    CHECK_EQ(seen.result, result);
}

}  // namespace

TEST(a_full_fill_is_one_call_and_folds_every_byte)
{
    unsigned char buf[32] = {};
    entropy_state = 0x01020304;
    arc4random_buf(buf, sizeof buf);
    CHECK_EQ(th::count_calls(SYS_getrandom), 1);
    expect_call(0, buf, 32, 32);
    // The expected state is folded from whatever bytes arrived, so random data still gives an
    // exact check.
    CHECK_EQ(entropy_state, fold(0x01020304, buf, sizeof buf));

    uint32_t before = entropy_state;
    uint32_t v = arc4random();
    unsigned char le[4];
    // The returned value is the four kernel bytes read as a little-endian word; splitting it again
    // gives them in the order they were folded.
    put_le(le, v, 4);
    CHECK_EQ(th::count_calls(SYS_getrandom), 2);
    CHECK_EQ(entropy_state, fold(before, le, 4));
}

TEST(nothing_to_fill_makes_no_call)
{
    unsigned char buf[4] = {1, 2, 3, 4};
    arc4random_buf(nullptr, 8);
    arc4random_buf(buf, 0);
    // With a bound of 0 or 1 the result can only be 0, so no draw is spent.
    CHECK_EQ(arc4random_uniform(0), 0u);
    CHECK_EQ(arc4random_uniform(1), 0u);
    CHECK_EQ(th::calls_count(), 0);
    CHECK_EQ(buf[0], 1);
}

TEST(a_short_fill_asks_again_for_the_rest)
{
    // retval= answers without writing, so the first bytes keep the pattern.
    CHECK(th::inject("getrandom:retval=3:when=1"));
    // Progress is 3 bytes, then 4, so the third call, which no rule matches, is asked for the last
    // 4.
    CHECK(th::inject("getrandom:retval=1:when=2"));
    unsigned char buf[8];
    fill_pattern(buf, sizeof buf, 0x40);
    unsigned char pattern[8];
    memcpy(pattern, buf, sizeof buf);
    entropy_state = 0xA5A5A5A5;
    arc4random_buf(buf, sizeof buf);
    CHECK_EQ(th::count_calls(SYS_getrandom), 3);
    expect_call(0, buf, 8, 3);
    expect_call(1, buf + 3, 5, 1);
    expect_call(2, buf + 4, 4, 4);
    CHECK_MEM(buf, pattern, 4);
    // The fold takes in all eight bytes, including the four that the rules only claimed to
    // deliver.
    CHECK_EQ(entropy_state, fold(0xA5A5A5A5, buf, sizeof buf));
}

TEST(a_failure_after_kernel_bytes_continues_from_their_fold)
{
    CHECK(th::inject("getrandom:retval=4:when=1"));
    CHECK(th::inject("getrandom:error=EIO:when=2"));
    unsigned char buf[11];
    fill_pattern(buf, sizeof buf, 0x11);
    unsigned char expect[11];
    memcpy(expect, buf, sizeof buf);
    entropy_state = 0x12345678;
    // The four claimed bytes are folded before the fallback takes its first step, so its output
    // depends on them.
    uint32_t s = fold(0x12345678, buf, 4);
    uint32_t s1 = model::xorshift(s);
    uint32_t s2 = model::xorshift(s1);
    put_le(expect + 4, s1, 4);
    // Seven bytes are missing: s1 fills offsets 4 to 7 and the low three bytes of s2 fill 8 to 10,
    // yet the state keeps s2 whole.
    put_le(expect + 8, s2, 3);

    errno = 0;
    arc4random_buf(buf, sizeof buf);
    CHECK_EQ(errno, EIO);
    CHECK_EQ(th::count_calls(SYS_getrandom), 2);
    expect_call(0, buf, 11, 4);
    expect_call(1, buf + 4, 7, -EIO);
    CHECK_MEM(buf, expect, sizeof buf);
    CHECK_EQ(entropy_state, s2);

    // The next request asks the kernel again.
    th::inject_clear();
    // Emptying the log makes the next request call 0 again.
    th::calls_reset();
    arc4random_buf(buf, 5);
    CHECK_EQ(th::count_calls(SYS_getrandom), 1);
    expect_call(0, buf, 5, 5);
}

TEST(the_fallback_writes_each_state_least_significant_byte_first)
{
    // Without when= the rule applies to every call, so the single call counted below shows that
    // one failure ends the asking for that request.
    CHECK(th::inject("getrandom:error=ENOSYS"));
    entropy_state = 0;
    unsigned char buf[7];
    arc4random_buf(buf, sizeof buf);
    // 0x477D20B7 first without a step, then 2384302402 = 0x8E1D9142.
    const unsigned char expect[7] = {0xB7, 0x20, 0x7D, 0x47, 0x42, 0x91, 0x1D};
    CHECK_MEM(buf, expect, 7);
    CHECK_EQ(entropy_state, 2384302402u);
    CHECK_EQ(th::count_calls(SYS_getrandom), 1);
}

TEST(a_zero_or_non_positive_count_is_a_failure)
{
    // Linux reports errors as -4095 to -1; -5000 lies outside that range and must still lead to
    // the fallback.
    const char *rules[] = {"getrandom:retval=0", "getrandom:retval=-5000"};
    for (const char *rule : rules) {
        th::inject_clear();
        th::calls_reset();
        th::set_case(rule);
        CHECK(th::inject(rule));
        entropy_state = 0x9E3779B9;
        CHECK_EQ(arc4random(), model::xorshift(0x9E3779B9));
        CHECK_EQ(th::count_calls(SYS_getrandom), 1);
    }
}

TEST(a_fold_that_comes_out_zero_becomes_deadbeef)
{
    // Nothing is written, so zero bytes are folded into a zero state and the result is zero before
    // the replacement.
    CHECK(th::inject("getrandom:retval=4:when=1"));
    unsigned char buf[4] = {};
    entropy_state = 0;
    arc4random_buf(buf, 4);
    CHECK_EQ(entropy_state, 0xDEADBEEFu);
}

TEST(a_count_above_the_request_never_runs_past_the_buffer)
{
    // A kernel claiming 64 bytes for a 4-byte request: taken as filled.
    CHECK(th::inject("getrandom:retval=64:when=1"));
    unsigned char buf[4] = {9, 8, 7, 6};
    entropy_state = 0x11111111;
    arc4random_buf(buf, 4);
    CHECK_EQ(th::count_calls(SYS_getrandom), 1);
    // Only the four requested bytes are folded, not the 64 claimed.
    CHECK_EQ(entropy_state, fold(0x11111111, buf, 4));
}

TEST(uniform_draws_again_below_the_rejection_bound)
{
    // Kernel failing: the draws are the fallback's xorshift steps.
    CHECK(th::inject("getrandom:error=EIO"));
    const uint32_t upper = 0x80000001;
    // 4294967296 - 2147483649 = 2147483647. Refusing draws below this leaves exactly upper values,
    // so each remainder is equally likely.
    const uint32_t min = 0x7FFFFFFF;  // 2^32 mod upper
    uint32_t s = 1;
    long draws = 0;
    uint32_t v;
    do {
        s = model::xorshift(s);
        ++draws;
        v = s;
    } while (v < min);
    CHECK_GE(draws, 2);  // 270369, the first draw from 1, is refused

    entropy_state = 1;
    CHECK_EQ(arc4random_uniform(upper), v % upper);
    CHECK_EQ(th::count_calls(SYS_getrandom), draws);

    // A power of two has no bound: one draw.
    th::calls_reset();
    entropy_state = 1;
    // 2^32 mod 256 is 0, so even the small first draw 270369 is accepted and gives 33.
    CHECK_EQ(arc4random_uniform(256), model::xorshift(1) % 256);
    CHECK_EQ(th::count_calls(SYS_getrandom), 1);
}

TEST(uniform_values_from_the_kernel_stay_below_the_bound)
{
    // The draws are truly random, but the chance that 300 of them miss one of seven values is
    // below 1 in 10^18.
    bool seen[7] = {};
    for (int i = 0; i < 300; ++i) {
        uint32_t v = arc4random_uniform(7);
        CHECK_LT(v, 7u);
        if (v < 7)
            seen[v] = true;
    }
    for (bool b : seen)
        CHECK(b);
    // At least 300, because 2^32 mod 7 is 4 and a draw of 0 to 3 is refused and repeated.
    CHECK_GE(th::count_calls(SYS_getrandom), 300);
}
