// Text to integer, for bytes (strtol, strtoul) and wide characters
// (wcstol, wcstoul) alike: one scan, values wrapping modulo 2^64.  Char is
// unsigned char or wchar_t.
#ifndef LIBC_STDLIB_CONVERT_H
#define LIBC_STDLIB_CONVERT_H

#include <stdint.h>

namespace libc {

template <typename Char> unsigned long text_to_unsigned(const Char *nptr, Char **endptr, int base);

// A digit's value: 0..35 for '0'..'9', 'a'..'z' and 'A'..'Z', and
// NOT_A_DIGIT, which no base takes, for any other character (bytes, wide
// characters and EOF alike).
constexpr int NOT_A_DIGIT = 36;

constexpr int digit_value(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'z')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z')
        return static_cast<int>(c - 'A' + 10);
    return NOT_A_DIGIT;
}

}  // namespace libc

#endif
