// The System V 48-bit linear congruential generator.  Every step, on the
// library's state or a caller's, uses the library's multiplier and addend.
// A caller's 48-bit state is three 16-bit words, least significant first.
#include <stdint.h>
#include <stdlib.h>

#include "libc/stdlib/generators.h"

namespace libc {

constinit uint64_t drand48_x = 0x1234ABCD330E;
constinit uint64_t drand48_a = DRAND48_A;
constinit uint64_t drand48_c = DRAND48_C;
constinit unsigned short seed48_saved[3] = {};

}  // namespace libc

using namespace libc;

namespace {

uint64_t step(uint64_t x) { return (x * drand48_a + drand48_c) & DRAND48_MASK; }

uint64_t load_words(const unsigned short w[3])
{
    return uint64_t(w[0]) | uint64_t(w[1]) << 16 | uint64_t(w[2]) << 32;
}

void store_words(unsigned short w[3], uint64_t x)
{
    w[0] = static_cast<unsigned short>(x);
    w[1] = static_cast<unsigned short>(x >> 16);
    w[2] = static_cast<unsigned short>(x >> 32);
}

// One step of the state in the caller's words, written back.
uint64_t step_words(unsigned short w[3])
{
    uint64_t x = step(load_words(w));
    store_words(w, x);
    return x;
}

uint64_t step_library_state() { return drand48_x = step(drand48_x); }

// The three results, all from the top 32 bits of a new state.
double double_value(uint64_t x) { return static_cast<double>(x >> 16) * 0x1p-32; }
long nonnegative_value(uint64_t x) { return static_cast<long>(x >> 17); }
long signed_value(uint64_t x) { return static_cast<int32_t>(static_cast<uint32_t>(x >> 16)); }

void reset_constants()
{
    drand48_a = DRAND48_A;
    drand48_c = DRAND48_C;
}

}  // namespace

extern "C" {

[[gnu::weak]] double drand48(void) { return double_value(step_library_state()); }
[[gnu::weak]] double erand48(unsigned short x[3]) { return double_value(step_words(x)); }
[[gnu::weak]] long lrand48(void) { return nonnegative_value(step_library_state()); }
[[gnu::weak]] long nrand48(unsigned short x[3]) { return nonnegative_value(step_words(x)); }
[[gnu::weak]] long mrand48(void) { return signed_value(step_library_state()); }
[[gnu::weak]] long jrand48(unsigned short x[3]) { return signed_value(step_words(x)); }

[[gnu::weak]] void srand48(long seedval)
{
    drand48_x = ((static_cast<uint64_t>(seedval) << 16) & 0xFFFFFFFF0000) | 0x330E;
    reset_constants();
}

// s is read before seed48_saved is written, so passing back the array an
// earlier call returned restores the state that call replaced.
[[gnu::weak]] unsigned short *seed48(unsigned short s[3])
{
    uint64_t next = load_words(s);
    store_words(seed48_saved, drand48_x);
    drand48_x = next;
    reset_constants();
    return seed48_saved;
}

[[gnu::weak]] void lcong48(unsigned short p[7])
{
    drand48_x = load_words(p);
    drand48_a = load_words(p + 3);
    drand48_c = p[6];
}

[[gnu::weak]] int drand48_r(void *buffer, double *result)
{
    if (buffer == nullptr || result == nullptr)
        return -1;
    *result = double_value(step_words(static_cast<unsigned short *>(buffer)));
    return 0;
}

[[gnu::weak]] int erand48_r(unsigned short x[3], void *, double *result)
{
    if (x == nullptr || result == nullptr)
        return -1;
    *result = double_value(step_words(x));
    return 0;
}

[[gnu::weak]] int lrand48_r(void *buffer, long *result)
{
    if (buffer == nullptr || result == nullptr)
        return -1;
    *result = nonnegative_value(step_words(static_cast<unsigned short *>(buffer)));
    return 0;
}

}  // extern "C"
