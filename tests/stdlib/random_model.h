// The generators' recurrences written out independently of the library, so
// the tests can say what each sequence must be.
#ifndef TESTS_STDLIB_RANDOM_MODEL_H
#define TESTS_STDLIB_RANDOM_MODEL_H

#include <stdint.h>

namespace model {

// rand: 64-bit state, result bits 16..46.
inline uint64_t lcg64_next(uint64_t s) { return s * 1103515245ull + 12345ull; }
inline int lcg64_value(uint64_t s) { return static_cast<int>((s >> 16) % 2147483648ull); }

// rand_r, random and the fallback of arc4random.
inline uint32_t xorshift(uint32_t x)
{
    x = x ^ static_cast<uint32_t>(x << 13);
    x = x ^ (x >> 17);
    x = x ^ static_cast<uint32_t>(x << 5);
    return x;
}

// drand48: X * a + c modulo 2^48.
inline uint64_t lcg48_next(uint64_t x, uint64_t a, uint64_t c)
{
    return (x * a + c) % (1ull << 48);
}
inline double lcg48_double(uint64_t x) { return static_cast<double>(x / 65536) / 4294967296.0; }
inline long lcg48_nonnegative(uint64_t x) { return static_cast<long>(x / 131072); }
inline long lcg48_signed(uint64_t x)
{
    long top = static_cast<long>(x / 65536);
    return top >= 2147483648l ? top - 4294967296l : top;
}

}  // namespace model

#endif
