// C's text-to-integer conversions, for bytes (strtol, strtoul) and wide
// characters (wcstol, wcstoul) alike: white space as isspace (iswspace)
// knows it, an optional sign and prefix, then digits of the base; a value
// out of range saturates with ERANGE, text without digits leaves the end
// at nptr, and a base other than 0 and 2 to 36 is EINVAL.  The other
// conversions (strtoll, strtoimax, atoi, wcstoll ...) forward to these by
// their public names.
#include <errno.h>
#include <inttypes.h>
#include <limits.h>
#include <stdlib.h>
#include <wchar.h>

#include "libc/locale/multibyte.h"
#include "libc/stdlib/convert.h"
#include "libc/wctype/properties.h"

namespace libc {
namespace {

bool is_leading_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_leading_space(wchar_t c)
{
    return has_class(static_cast<uint32_t>(c), CLASS_SPACE, current_locale_is_utf8());
}

// "0x" or "0X" followed by a hexadecimal digit: without one the "0" alone
// is the number.
template <typename Char> bool has_hex_prefix(const Char *p)
{
    return p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit_value(static_cast<uint32_t>(p[2])) < 16;
}

struct scanned {
    unsigned long magnitude;  // ULONG_MAX when it did not fit
    bool negative;
    bool overflow;
};

template <typename Char> scanned scan(const Char *nptr, Char **endptr, int base)
{
    scanned result = {0, false, false};
    if (base < 0 || base == 1 || base > 36) {
        errno = EINVAL;
        if (endptr != nullptr)
            *endptr = const_cast<Char *>(nptr);
        return result;
    }
    const Char *p = nptr;
    while (is_leading_space(*p))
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
        int d = digit_value(static_cast<uint32_t>(*p));
        if (d >= base)
            break;
        if (__builtin_mul_overflow(result.magnitude, static_cast<unsigned long>(base), &result.magnitude) ||
            __builtin_add_overflow(result.magnitude, static_cast<unsigned long>(d), &result.magnitude))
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
    unsigned long limit = s.negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
    if (s.overflow || s.magnitude > limit) {
        errno = ERANGE;
        return s.negative ? LONG_MIN : LONG_MAX;
    }
    return static_cast<long>(s.negative ? 0 - s.magnitude : s.magnitude);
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

const unsigned char *bytes(const char *text) { return reinterpret_cast<const unsigned char *>(text); }

unsigned char **bytes(char **end) { return reinterpret_cast<unsigned char **>(end); }

}  // namespace
}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] long strtol(const char *nptr, char **endptr, int base)
{
    return to_signed(scan(bytes(nptr), bytes(endptr), base));
}

[[gnu::weak]] unsigned long strtoul(const char *nptr, char **endptr, int base)
{
    return to_unsigned(scan(bytes(nptr), bytes(endptr), base));
}

[[gnu::weak]] long wcstol(const wchar_t *nptr, wchar_t **endptr, int base)
{
    return to_signed(scan(nptr, endptr, base));
}

[[gnu::weak]] unsigned long wcstoul(const wchar_t *nptr, wchar_t **endptr, int base)
{
    return to_unsigned(scan(nptr, endptr, base));
}

}  // extern "C"
