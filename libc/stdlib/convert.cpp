// Text to integer.  strtol and strtoul share one scan and produce the same
// bits; every other entry forwards to one of them.  Nothing is reported:
// values wrap around modulo 2^64 and errno is never touched.
//
// The same scan reads wide text for wcstol and its kin.
#include <inttypes.h>
#include <stdint.h>
#include <stdlib.h>

#include "libc/stdlib/convert.h"

namespace libc {
namespace {

// Only tab, newline and space are skipped before a number.  Characters are
// looked at as unsigned values, bytes and wide characters alike.
bool is_leading_space(uint32_t c) { return c == '\t' || c == '\n' || c == ' '; }

// "0x" or "0X" at p.
template <typename Char> bool has_hex_prefix(const Char *p) { return p[0] == '0' && (p[1] == 'x' || p[1] == 'X'); }

}  // namespace

template <typename Char> unsigned long text_to_unsigned(const Char *nptr, Char **endptr, int base)
{
    const Char *p = nptr;
    while (is_leading_space(*p))
        ++p;

    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    } else if (*p == '+') {
        ++p;
    }

    if (base == 0) {
        if (has_hex_prefix(p)) {
            base = 16;
            p += 2;
        } else if (*p == '0') {
            base = 8;
            ++p;
        } else {
            base = 10;
        }
    } else if (base == 16 && has_hex_prefix(p)) {
        p += 2;
    }

    // The base is not checked: a digit counts when its value is below the
    // base as a signed number, so a base of 1 or less takes at most '0'.
    unsigned long value = 0;
    for (;; ++p) {
        int d = digit_value(static_cast<uint32_t>(*p));
        if (d == NOT_A_DIGIT || d >= base)
            break;
        value = value * static_cast<unsigned long>(base) + static_cast<unsigned long>(d);
    }

    if (endptr != nullptr)
        *endptr = const_cast<Char *>(p);
    return negative ? 0 - value : value;
}

template unsigned long text_to_unsigned(const unsigned char *, unsigned char **, int);
template unsigned long text_to_unsigned(const wchar_t *, wchar_t **, int);

}  // namespace libc

namespace {

unsigned long convert(const char *nptr, char **endptr, int base)
{
    return libc::text_to_unsigned(reinterpret_cast<const unsigned char *>(nptr),
                                  reinterpret_cast<unsigned char **>(endptr), base);
}

}  // namespace

extern "C" {

[[gnu::weak]] long strtol(const char *nptr, char **endptr, int base)
{
    return static_cast<long>(convert(nptr, endptr, base));
}

[[gnu::weak]] unsigned long strtoul(const char *nptr, char **endptr, int base) { return convert(nptr, endptr, base); }

[[gnu::weak]] long long strtoll(const char *nptr, char **endptr, int base) { return strtol(nptr, endptr, base); }

[[gnu::weak]] unsigned long long strtoull(const char *nptr, char **endptr, int base)
{
    return strtoul(nptr, endptr, base);
}

[[gnu::weak]] intmax_t strtoimax(const char *nptr, char **endptr, int base) { return strtol(nptr, endptr, base); }

[[gnu::weak]] uintmax_t strtoumax(const char *nptr, char **endptr, int base) { return strtoul(nptr, endptr, base); }

[[gnu::weak]] int atoi(const char *nptr) { return static_cast<int>(strtol(nptr, nullptr, 10)); }

[[gnu::weak]] long atol(const char *nptr) { return strtol(nptr, nullptr, 10); }

[[gnu::weak]] long long atoll(const char *nptr) { return strtol(nptr, nullptr, 10); }

}  // extern "C"
