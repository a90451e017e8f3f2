// rand with its seeding functions, and the xorshift generators rand_r and
// random.  Results lie in 0..RAND_MAX.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "libc/stdlib/generators.h"

namespace libc {

constinit uint64_t rand_state = 1;
constinit uint32_t random_state = 2463534242u;

}  // namespace libc

using namespace libc;

namespace {

// Every seeding maps 0 to 1.
constexpr uint32_t nonzero_seed(unsigned seed) { return seed == 0 ? 1 : seed; }

char *rand_state_address() { return reinterpret_cast<char *>(&rand_state); }

}  // namespace

extern "C" {

[[gnu::weak]] int rand(void)
{
    rand_state = rand_state * 1103515245u + 12345u;
    return static_cast<int>((rand_state >> 16) & 0x7FFFFFFF);
}

[[gnu::weak]] void srand(unsigned seed) { rand_state = nonzero_seed(seed); }

// The caller's buffer holds a copy of the 64-bit state; rand itself works
// on rand_state and never writes back.
[[gnu::weak]] char *initstate(unsigned seed, char *state, size_t n)
{
    if (state == nullptr || n < 8)
        return nullptr;
    uint64_t v = nonzero_seed(seed);
    memcpy(state, &v, sizeof v);
    rand_state = v;
    return rand_state_address();
}

[[gnu::weak]] char *setstate(char *state)
{
    if (state == nullptr)
        return nullptr;
    memcpy(&rand_state, state, sizeof rand_state);
    return rand_state_address();
}

[[gnu::weak]] int rand_r(unsigned *seedp)
{
    if (seedp == nullptr)
        return 0;
    uint32_t x = xorshift32(nonzero_seed(*seedp));
    *seedp = x;
    return static_cast<int>(x & 0x7FFFFFFF);
}

[[gnu::weak]] long random(void)
{
    random_state = xorshift32(random_state);
    return static_cast<long>(random_state & 0x7FFFFFFF);
}

[[gnu::weak]] void srandom(unsigned seed) { random_state = nonzero_seed(seed); }

}  // extern "C"
