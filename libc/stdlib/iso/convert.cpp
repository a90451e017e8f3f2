// C's text-to-integer conversions: white space as isspace knows it, an
// optional sign and prefix, then digits of the base; a value out of range
// saturates with ERANGE, text without digits leaves the end at nptr, and a
// base other than 0 and 2 to 36 is EINVAL.  The other conversions
// (strtoll, strtoimax, atoi ...) forward to these two by their public names.
#include <errno.h>
#include <inttypes.h>
#include <limits.h>
#include <stdlib.h>

namespace {

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// 0..35 for '0'..'9', 'a'..'z' and 'A'..'Z'; 36 for any other byte.
unsigned digit_value(unsigned char c)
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
bool has_hex_prefix(const unsigned char *p) { return p[0] == '0' && (p[1] | 0x20) == 'x' && digit_value(p[2]) < 16; }

struct scanned {
    unsigned long magnitude;  // saturated at ULONG_MAX
    bool negative;
    bool overflow;            // the magnitude did not fit in 64 bits
    bool valid;               // the base was acceptable
};

scanned scan(const char *nptr, char **endptr, int base)
{
    scanned result = {0, false, false, true};
    if (base < 0 || base == 1 || base > 36) {
        result.valid = false;
        errno = EINVAL;
        if (endptr != nullptr)
            *endptr = const_cast<char *>(nptr);
        return result;
    }
    auto *p = reinterpret_cast<const unsigned char *>(nptr);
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
    const unsigned char *digits = p;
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
        *endptr = const_cast<char *>(p == digits ? nptr : reinterpret_cast<const char *>(p));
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

extern "C" {

[[gnu::weak]] long strtol(const char *nptr, char **endptr, int base) { return to_signed(scan(nptr, endptr, base)); }

[[gnu::weak]] unsigned long strtoul(const char *nptr, char **endptr, int base)
{
    return to_unsigned(scan(nptr, endptr, base));
}

}  // extern "C"
