// First values of each generator in a fresh process: every case runs in a
// process of its own, with every state at its initial value.
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using libc::SYS_getrandom;

TEST(rand_random_and_lrand48_start_from_their_fixed_states)
{
    // Interleaved: the families share no state.
    CHECK_EQ(rand(), 16838);
    CHECK_EQ(random(), 723471715l);
    CHECK_EQ(lrand48(), 851401618l);
    CHECK_EQ(rand(), 1507104382);
    CHECK_EQ(random(), 349883258l);
    CHECK_EQ(lrand48(), 1804928587l);
    CHECK_EQ(rand(), 373696385);
    CHECK_EQ(random(), 2064144800l);
}

TEST(mrand48_starts_from_the_fixed_state)
{
    CHECK_EQ(mrand48(), 1702803237l);
}

TEST(drand48_starts_from_the_fixed_state)
{
    double d = drand48();
    CHECK(d == 0.3964647736866027);
}

TEST(seed48_returns_the_fixed_initial_state)
{
    unsigned short s[3] = {1, 2, 3};
    unsigned short *saved = seed48(s);
    CHECK(saved != nullptr);
    CHECK_EQ(saved[0], 0x330E);
    CHECK_EQ(saved[1], 0xABCD);
    CHECK_EQ(saved[2], 0x1234);
}

TEST(arc4random_with_a_kernel_that_always_fails)
{
    CHECK(th::inject("getrandom:error=EIO"));
    errno = 0;
    CHECK_EQ(arc4random(), 0x477D20B7u);
    CHECK_EQ(errno, EIO);
    CHECK_EQ(arc4random(), 2384302402u);
    // One attempt per request, none after the failure within it.
    CHECK_EQ(th::count_calls(SYS_getrandom), 2);
    hk_call_record seen;
    CHECK(th::find_call(SYS_getrandom, 1, seen));
    CHECK_EQ(seen.args[1], 4);
    CHECK_EQ(seen.args[2], 0);
    CHECK_EQ(seen.injected, 1);
}
