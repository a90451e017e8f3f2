// A small fixed-seed generator (xorshift64) for the regex tests that
// generate their cases on the OS side.
#ifndef TESTS_REGEX_TEST_RANDOM_H
#define TESTS_REGEX_TEST_RANDOM_H

#include <stdint.h>

namespace test_random {

struct generator {
    uint64_t state;

    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 16);
    }

    // 0 to n - 1.
    int pick(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

}  // namespace test_random

#endif
