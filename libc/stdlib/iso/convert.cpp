// C's text-to-integer conversions: white space as isspace knows it, an
// optional sign and prefix, then digits of the base; a value out of range
// saturates with ERANGE, text without digits leaves the end at nptr, and a
// base other than 0 and 2 to 36 is EINVAL.  The other conversions
// (strtoll, strtoimax, atoi ...) forward to these two by their public names.
//
// The same scan reads wide text for the layer's wcstol and wcstoul, whose
// caller skips the wide white space first.
#include <errno.h>
#include <inttypes.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>

#include "libc/stdlib/iso/convert.h"

namespace {

// Characters are looked at as unsigned values, bytes and wide characters
// alike, so a wide character outside ASCII never passes for one inside it.
bool is_space(uint32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// 0..35 for '0'..'9', 'a'..'z' and 'A'..'Z'; 36 for any other character.
unsigned digit_value(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 36;
}

// "0x" or "0X" followed by a hexadecimal digit: without one the "0" alone
// is the number.
template <typename Char> bool has_hex_prefix(const Char *p)
{
    return p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit_value(static_cast<uint32_t>(p[2])) < 16;
}

struct scanned {
    unsigned long magnitude;  // saturated at ULONG_MAX
    bool negative;
    bool overflow;            // the magnitude did not fit in 64 bits
    bool valid;               // the base was acceptable
};

template <typename Char> scanned scan(const Char *nptr, Char **endptr, int base)
{
    scanned result = {0, false, false, true};
    if (base < 0 || base == 1 || base > 36) {
        result.valid = false;
        errno = EINVAL;
        if (endptr != nullptr)
            *endptr = const_cast<Char *>(nptr);
        return result;
    }
    const Char *p = nptr;
    while (is_space(*p))
        ++p;
    if (*p == '-' || *p == '+') {
        result.negative = *p == '-';
        ++p;
    }
    if ((base == 0 || base == 16) && has_hex_prefix(p)) {
        base = 16;
        p += 2;
    } else if (base == 0) {
        base = *p == '0' ? 8 : 10;
    }
    const Char *digits = p;
    for (;; ++p) {
        unsigned d = digit_value(*p);
        if (d >= static_cast<unsigned>(base))
            break;
        if (__builtin_mul_overflow(result.magnitude, static_cast<unsigned long>(base), &result.magnitude) ||
            __builtin_add_overflow(result.magnitude, d, &result.magnitude))
            result.overflow = true;
    }
    if (result.overflow)
        result.magnitude = ULONG_MAX;
    if (endptr != nullptr)
        *endptr = const_cast<Char *>(p == digits ? nptr : p);
    return result;
}

long to_signed(const scanned &s)
{
    if (!s.negative) {
        if (s.overflow || s.magnitude > static_cast<unsigned long>(LONG_MAX)) {
            errno = ERANGE;
            return LONG_MAX;
        }
        return static_cast<long>(s.magnitude);
    }
    if (s.overflow || s.magnitude > static_cast<unsigned long>(LONG_MAX) + 1) {
        errno = ERANGE;
        return LONG_MIN;
    }
    return static_cast<long>(0 - s.magnitude);
}

// A '-' negates the value in the unsigned type, as C says.
unsigned long to_unsigned(const scanned &s)
{
    if (s.overflow) {
        errno = ERANGE;
        return ULONG_MAX;
    }
    return s.negative ? 0 - s.magnitude : s.magnitude;
}

}  // namespace

namespace libc {

template <typename Char> long c_text_to_long(const Char *nptr, Char **endptr, int base)
{
    return to_signed(scan(nptr, endptr, base));
}

template <typename Char> unsigned long c_text_to_unsigned(const Char *nptr, Char **endptr, int base)
{
    return to_unsigned(scan(nptr, endptr, base));
}

template long c_text_to_long(const unsigned char *, unsigned char **, int);
template long c_text_to_long(const wchar_t *, wchar_t **, int);
template unsigned long c_text_to_unsigned(const unsigned char *, unsigned char **, int);
template unsigned long c_text_to_unsigned(const wchar_t *, wchar_t **, int);

}  // namespace libc

extern "C" {

[[gnu::weak]] long strtol(const char *nptr, char **endptr, int base)
{
    return libc::c_text_to_long(reinterpret_cast<const unsigned char *>(nptr),
                                reinterpret_cast<unsigned char **>(endptr), base);
}

[[gnu::weak]] unsigned long strtoul(const char *nptr, char **endptr, int base)
{
    return libc::c_text_to_unsigned(reinterpret_cast<const unsigned char *>(nptr),
                                    reinterpret_cast<unsigned char **>(endptr), base);
}

}  // extern "C"
