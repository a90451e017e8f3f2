// a64l and l64a.
#include <stdint.h>
#include <stdlib.h>

#include "libc/stdlib/radix64.h"

namespace libc {

constexpr int RADIX64_DIGITS = 6;

constinit const char radix64_alphabet[65] =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constinit char l64a_buf[7] = {};

// The digit value of c, or -1 for a character outside the alphabet.
static int radix64_digit(char c)
{
    if (c == '.')
        return 0;
    if (c == '/')
        return 1;
    if (c >= '0' && c <= '9')
        return c - '0' + 2;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 12;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 38;
    return -1;
}

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] long a64l(const char *s)
{
    if (s == nullptr)
        return 0;
    uint64_t sum = 0;
    for (int i = 0; i < RADIX64_DIGITS; ++i) {
        int digit = radix64_digit(s[i]);
        if (digit < 0)
            break;
        sum |= static_cast<uint64_t>(digit) << (6 * i);
    }
    // Bit 31 is the sign of a 32-bit value; the sixth digit's bits 32 to 35
    // stay as they are when it is clear.
    if (sum & 0x80000000u)
        sum |= 0xFFFFFFFF00000000u;
    return static_cast<long>(sum);
}

[[gnu::weak]] char *l64a(long value)
{
    uint32_t v = static_cast<uint32_t>(value);
    int n = 0;
    while (v != 0 && n < RADIX64_DIGITS) {
        l64a_buf[n++] = radix64_alphabet[v % 64];
        v >>= 6;
    }
    l64a_buf[n] = '\0';
    return l64a_buf;
}

}  // extern "C"
