// The states of the pseudo-random generators.  Each family has its own, so
// calls of one family never disturb another; all start at fixed values and
// nothing seeds them automatically.
#ifndef LIBC_STDLIB_GENERATORS_H
#define LIBC_STDLIB_GENERATORS_H

#include <stddef.h>
#include <stdint.h>

namespace libc {

// rand, srand, initstate, setstate: a 64-bit linear congruential state.
extern uint64_t rand_state;
// random, srandom: a 32-bit xorshift state.
extern uint32_t random_state;

// The drand48 family: a 48-bit state (in a 64-bit word), its multiplier
// and addend, and the state the last seed48 call replaced.
constexpr uint64_t DRAND48_MASK = 0xFFFFFFFFFFFF;
constexpr uint64_t DRAND48_A = 0x5DEECE66D;
constexpr uint64_t DRAND48_C = 11;
extern uint64_t drand48_x;
extern uint64_t drand48_a;
extern uint64_t drand48_c;
extern unsigned short seed48_saved[3];

// The arc4random family: bytes the kernel supplied, folded in, and the
// fallback generator's state when it supplies none.  0 only while no
// kernel call has ever succeeded.
extern uint32_t entropy_state;

// Marsaglia's xorshift32 step (13, 17, 5).  0 stays 0; any other value
// never becomes 0.
constexpr uint32_t xorshift32(uint32_t x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// Fills n bytes at buf from getrandom, or from the fallback generator for
// whatever the kernel does not supply.
void entropy_fill(void *buf, size_t n);

}  // namespace libc

#endif
