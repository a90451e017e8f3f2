// Writing whole numbers in decimal, shared by every place in the library
// that builds a message or a field of digits itself.
#ifndef LIBC_STRING_DECIMAL_H
#define LIBC_STRING_DECIMAL_H

#include <stdint.h>

namespace libc {

// The most digits a 64-bit value has in decimal.
constexpr int DECIMAL_DIGITS_MAX = 20;

// Writes the digits of v at out, most significant first and without a
// terminator; returns how many (1 to DECIMAL_DIGITS_MAX).
inline int write_decimal(char *out, uint64_t v)
{
    char reversed[DECIMAL_DIGITS_MAX];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

// |v|, exact for the most negative value too.
inline uint64_t unsigned_magnitude(int64_t v)
{
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

}  // namespace libc

#endif
