// Text to integer.  strtol and strtoul share one scan and produce the same
// bits; every other entry forwards to one of them.  Nothing is reported:
// values wrap around modulo 2^64 and errno is never touched.
#include <inttypes.h>
#include <stdlib.h>

namespace {

// Only tab, newline and space are skipped before a number.
bool is_leading_space(unsigned char c) { return c == '\t' || c == '\n' || c == ' '; }

// 0..35 for '0'..'9', 'a'..'z' and 'A'..'Z'; -1 for any other byte.
int digit_value(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return -1;
}

// "0x" or "0X" at p; clearing bit 5 maps exactly 'x' and 'X' onto 'X'.
bool has_hex_prefix(const unsigned char *p) { return p[0] == '0' && (p[1] & ~0x20) == 'X'; }

unsigned long convert(const char *nptr, char **endptr, int base)
{
    auto *p = reinterpret_cast<const unsigned char *>(nptr);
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
        int d = digit_value(*p);
        if (d < 0 || d >= base)
            break;
        value = value * static_cast<unsigned long>(base) + static_cast<unsigned long>(d);
    }

    if (endptr != nullptr)
        *endptr = const_cast<char *>(reinterpret_cast<const char *>(p));
    return negative ? 0 - value : value;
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
