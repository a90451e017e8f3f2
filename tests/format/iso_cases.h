// The randomised cases of the ISO printf comparison, generated alike on
// the host (iso_printf_compare, with the host C library's snprintf) and
// under hostkernel (iso_compare_guest, with the library's ISO snprintf):
// one directive per case, with literal text around it, over the whole of
// C's printf grammar, and a hash of each answer.  Only snprintf and plain
// arithmetic are used, so both sides compute the same cases bit for bit.
#ifndef TESTS_FORMAT_ISO_CASES_H
#define TESTS_FORMAT_ISO_CASES_H

#include <locale.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

namespace iso_cases {

using wide_char = __WCHAR_TYPE__;

constexpr size_t OUTPUT_MAX = 8192;

struct generator {
    uint64_t state;

    uint64_t next()
    {
        // splitmix64
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // low to high inclusive
    long pick(long low, long high)
    {
        return low + static_cast<long>(next() % static_cast<uint64_t>(high - low + 1));
    }
    bool chance(int percent) { return pick(0, 99) < percent; }
};

enum argument_kind : char {
    ARG_INT = 'i',
    ARG_LONG = 'l',
    ARG_DOUBLE = 'd',
    ARG_LONG_DOUBLE = 'L',
    ARG_STRING = 's',
    ARG_WIDE_STRING = 'S',
    ARG_POINTER = 'p',
    ARG_COUNT = 'n',
};

struct test_case {
    char format[96];
    size_t size;             // snprintf's size
    int rounding;            // 0 nearest, 1 down, 2 up, 3 toward zero
    int star_count;          // '*' arguments before the value (0 to 2)
    int stars[2];
    argument_kind kind;
    bool counts;             // the case ends in %n
    char count_length;       // its length letter ('H' for hh), or 0
    int64_t integer;         // ARG_INT, ARG_LONG, ARG_POINTER
    double real;             // ARG_DOUBLE
    long double long_real;   // ARG_LONG_DOUBLE
    char text[24];           // ARG_STRING
    bool null_text;
    wide_char wide_text[8];  // ARG_WIDE_STRING
    bool utf8;               // formatted in C.UTF-8 rather than C
};

struct format_builder {
    char *out;
    size_t n;
    void add(char c)
    {
        if (n + 1 < sizeof(test_case::format))
            out[n++] = c;
        out[n] = '\0';
    }
    void add(const char *s)
    {
        while (*s != '\0')
            add(*s++);
    }
    void add_number(long v)
    {
        char digits[24];
        int k = 0;
        do {
            digits[k++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        while (k > 0)
            add(digits[--k]);
    }
};

inline void add_literal(generator &g, format_builder &f)
{
    int n = static_cast<int>(g.pick(0, 3));
    for (int i = 0; i < n; ++i) {
        char c = static_cast<char>(g.pick(' ', '~'));
        f.add(c == '%' ? 'q' : c);
    }
    if (g.chance(5))
        f.add("%%");
}

// A double over every kind of value: any bit pattern, any exponent,
// halfway cases of the decimal forms, short decimals and the edges.
inline double make_double(generator &g)
{
    int kind = static_cast<int>(g.pick(0, 99));
    if (kind < 25)
        return __builtin_bit_cast(double, g.next());
    if (kind < 45) {
        uint64_t exponent_field = static_cast<uint64_t>(g.pick(0, 2046));
        uint64_t bits = (g.next() & 0x800fffffffffffffULL) | exponent_field << 52;
        return __builtin_bit_cast(double, bits);
    }
    if (kind < 65) {
        // n / 2^j: halfway between two decimals of j - 1 fraction digits.
        double v = static_cast<double>(g.pick(0, 1 << 20) * 2 + 1);
        int j = static_cast<int>(g.pick(1, 30));
        for (int i = 0; i < j; ++i)
            v = v / 2;
        return g.chance(50) ? v : -v;
    }
    if (kind < 85) {
        // k / 10^e and k * 10^e: short decimals, the common values.
        double v = static_cast<double>(g.pick(0, 999999999));
        int e = static_cast<int>(g.pick(0, 25));
        bool down = g.chance(60);
        for (int i = 0; i < e; ++i)
            v = down ? v / 10 : v * 10;
        return g.chance(50) ? v : -v;
    }
    static const uint64_t edges[] = {
        0x0000000000000000ULL, 0x8000000000000000ULL, 0x7ff0000000000000ULL,
        0xfff0000000000000ULL, 0x7ff8000000000000ULL, 0xfff8000000000000ULL,
        0x7fefffffffffffffULL, 0x0010000000000000ULL, 0x0000000000000001ULL,
        0x000fffffffffffffULL, 0x3fd3333333333334ULL /* 0.1 + 0.2 */,
        0x3fc0000000000000ULL /* 0.125 */, 0x3fd6666666666666ULL /* 0.35 */,
        0x43f0000000000000ULL /* 2^64 */, 0x7e37e43c8800759cULL /* 1e300 */,
        0x4415af1d78b58c40ULL /* 1e20 */, 0x3ff0000000000000ULL, 0x3fefffffffffffffULL,
    };
    return __builtin_bit_cast(double, edges[g.pick(0, sizeof edges / sizeof edges[0] - 1)]);
}

// x87 values: mostly near 1, infinities and NaNs, and some over the whole
// exponent range and subnormals: a quarter of them with wide_exponents,
// one in 200 without (each takes up to a millisecond to convert exactly,
// so the short runs keep them few).
inline long double make_long_double(generator &g, bool wide_exponents)
{
    if (!wide_exponents && g.chance(1) && g.chance(50))
        wide_exponents = true;
    struct x87 {
        uint64_t mantissa;
        uint16_t sign_exponent;
        uint16_t pad[3];
    };
    x87 parts = {};
    parts.mantissa = g.next();
    int kind = static_cast<int>(g.pick(0, 99));
    int exponent;
    if (kind < 10) {
        exponent = 0;  // subnormal or zero
        if (!wide_exponents)
            parts.mantissa = 0;
        parts.mantissa &= g.chance(50) ? 0x7fffffffffffffffULL : 0xffffULL;
    } else if (kind < 15) {
        exponent = 0x7fff;  // infinity or NaN
        parts.mantissa = g.chance(50) ? 1ULL << 63 : parts.mantissa | 1ULL << 63;
    } else if (kind < 18) {
        // Any encoding: also those the processor rejects (an unnormal, a
        // pseudo-infinity or pseudo-NaN) and pseudo-denormals.
        exponent = g.chance(50) ? static_cast<int>(g.pick(0, 0x7fff))
                                : static_cast<int>(g.pick(0, 3)) * 0x7fff / 3;
        if (!wide_exponents && exponent != 0 && exponent != 0x7fff)
            exponent = static_cast<int>(g.pick(16383 - 80, 16383 + 80));
        if (!wide_exponents && exponent == 0)
            parts.mantissa &= 0x8000000000000000ULL;
    } else {
        exponent = wide_exponents && kind < 40 ? static_cast<int>(g.pick(1, 0x7ffe))
                                                : static_cast<int>(g.pick(16383 - 80, 16383 + 80));
        parts.mantissa |= 1ULL << 63;
        if (g.chance(30))
            parts.mantissa &= ~0ULL << g.pick(0, 63);
    }
    parts.sign_exponent = static_cast<uint16_t>(exponent | (g.chance(50) ? 0x8000 : 0));
    long double v;
    __builtin_memcpy(&v, &parts, 10);
    return v;
}

// A wide character for %lc and %ls: in C ASCII (the host's C locale has
// nothing more); in C.UTF-8 any code point of one to four bytes, and
// surrogates, which have no UTF-8 form.  Not values beyond U+10FFFF: the
// host encodes them in the five- and six-byte forms UTF-8 no longer has,
// where the library's wcrtomb, as C and RFC 3629 say, finds no character
// (iso_test checks that EILSEQ).
inline wide_char make_wide_char(generator &g, bool utf8)
{
    if (!utf8)
        return static_cast<wide_char>(g.pick(1, 127));
    switch (g.pick(0, 9)) {
    case 0:
    case 1:
        return static_cast<wide_char>(g.pick(1, 0x7f));
    case 2:
    case 3:
        return static_cast<wide_char>(g.pick(0x80, 0x7ff));
    case 4:
    case 5:
        return static_cast<wide_char>(g.chance(50) ? g.pick(0x800, 0xd7ff) : g.pick(0xe000, 0xffff));
    case 6:
    case 7:
        return static_cast<wide_char>(g.pick(0x10000, 0x10ffff));
    default:
        return static_cast<wide_char>(g.pick(0xd800, 0xdfff));
    }
}

inline void add_flags(generator &g, format_builder &f, const char *allowed)
{
    int n = static_cast<int>(g.pick(0, 3));
    int count = 0;
    while (allowed[count] != '\0')
        ++count;
    for (int i = 0; i < n && count > 0; ++i)
        f.add(allowed[g.pick(0, count - 1)]);
}

inline void add_width(generator &g, format_builder &f, test_case &c)
{
    int kind = static_cast<int>(g.pick(0, 9));
    if (kind < 5)
        return;
    if (kind < 8) {
        f.add_number(g.pick(0, kind == 7 ? 120 : 25));
        return;
    }
    f.add('*');
    c.stars[c.star_count++] = static_cast<int>(g.pick(-40, 40));
}

// Precisions: none, small, medium, and up to 1100 (only for floating
// conversions, where every digit must be exact).
inline void add_precision(generator &g, format_builder &f, test_case &c, bool floating)
{
    int kind = static_cast<int>(g.pick(0, 99));
    if (kind < 30)
        return;
    f.add('.');
    long value;
    if (kind < 35)
        return;  // "." alone: zero
    if (kind < 80)
        value = g.pick(0, 20);
    else if (kind < 92 || !floating)
        value = g.pick(0, 60);
    else
        value = g.pick(0, 1100);
    if (g.chance(15)) {
        f.add('*');
        c.stars[c.star_count++] = g.chance(20) ? static_cast<int>(g.pick(-10, -1))
                                               : static_cast<int>(value);
        return;
    }
    f.add_number(value);
}

inline const char *integer_length(generator &g, char *letter_out)
{
    static const char *lengths[] = {"", "", "hh", "h", "l", "ll", "j", "z", "t"};
    const char *l = lengths[g.pick(0, 8)];
    *letter_out = l[0];
    return l;
}

// The integer argument for a length: the value as the called function
// reads it (int for hh, h and none; long for the others).
inline int64_t integer_value(generator &g)
{
    int bits = static_cast<int>(g.pick(0, 64));
    uint64_t v = g.next();
    if (bits < 64)
        v &= (1ULL << bits) - 1;
    if (g.chance(40))
        v = 0 - v;
    return static_cast<int64_t>(v);
}

// POSIX's numbered form of the directive from `percent` to below `end`:
// "%K$" for the value, "*1$" (and "*2$") for the stars, in the order the
// arguments are passed.
inline void number_arguments(test_case &c, size_t percent, size_t end)
{
    char numbered[sizeof c.format];
    format_builder f = {numbered, 0};
    for (size_t i = 0; i <= percent; ++i)
        f.add(c.format[i]);
    f.add_number(c.star_count + 1);
    f.add('$');
    int star = 0;
    for (size_t i = percent + 1; c.format[i] != '\0'; ++i) {
        f.add(c.format[i]);
        if (i < end && c.format[i] == '*') {
            f.add_number(++star);
            f.add('$');
        }
    }
    for (size_t i = 0; i < sizeof c.format; ++i)
        c.format[i] = numbered[i];
}

inline test_case make_case(generator &g, bool wide_long_doubles)
{
    test_case c = {};
    format_builder f = {c.format, 0};
    c.format[0] = '\0';
    c.size = g.chance(80) ? OUTPUT_MAX : static_cast<size_t>(g.pick(0, 40));
    c.rounding = g.chance(85) ? 0 : static_cast<int>(g.pick(1, 3));
    add_literal(g, f);
    size_t percent = f.n;
    f.add('%');
    int kind = static_cast<int>(g.pick(0, 99));
    if (kind < 25) {
        // C's, and C23's b and B, which the host has too.
        static const char letters[] = "diouxXdiuxbB";
        char letter = letters[g.pick(0, 11)];
        bool is_signed = letter == 'd' || letter == 'i';
        add_flags(g, f, is_signed ? "-+ 0'" : letter == 'u' ? "-0'" : "-#0");
        add_width(g, f, c);
        add_precision(g, f, c, false);
        char first;
        const char *length = integer_length(g, &first);
        f.add(length);
        f.add(letter);
        c.kind = first == 0 || first == 'h' ? ARG_INT : ARG_LONG;
        c.integer = integer_value(g);
        if (c.kind == ARG_INT)
            c.integer = static_cast<int>(c.integer);
    } else if (kind < 75) {
        static const char letters[] = "fFeEgGaA";
        char letter = letters[g.pick(0, 7)];
        add_flags(g, f, g.chance(10) ? "-+ #0'" : "-+ #0");
        add_width(g, f, c);
        add_precision(g, f, c, true);
        bool long_double = g.chance(8);
        if (long_double) {
            f.add('L');
            c.kind = ARG_LONG_DOUBLE;
            c.long_real = make_long_double(g, wide_long_doubles);
        } else {
            if (g.chance(10))
                f.add('l');
            c.kind = ARG_DOUBLE;
            c.real = make_double(g);
        }
        f.add(letter);
    } else if (kind < 82) {
        // Beyond '-', flags and a precision C leaves undefined here, which
        // the host ignores.
        add_flags(g, f, g.chance(80) ? "-" : "-0#+ '");
        add_width(g, f, c);
        if (g.chance(10))
            add_precision(g, f, c, false);
        bool wide = g.chance(30);
        if (wide)
            f.add('l');
        f.add('c');
        c.kind = ARG_INT;
        c.utf8 = wide && g.chance(40);
        c.integer = wide ? make_wide_char(g, c.utf8) : g.chance(80) ? g.pick(0, 255) : integer_value(g);
        if (!wide)
            c.integer = static_cast<int>(c.integer);
    } else if (kind < 90) {
        add_flags(g, f, g.chance(80) ? "-" : "-0#+ '");
        add_width(g, f, c);
        add_precision(g, f, c, false);
        bool wide = g.chance(25);
        int n = static_cast<int>(g.pick(0, 7));
        if (wide) {
            f.add("ls");
            c.kind = ARG_WIDE_STRING;
            c.utf8 = g.chance(40);
            for (int i = 0; i < n; ++i)
                c.wide_text[i] = make_wide_char(g, c.utf8);
        } else {
            f.add('s');
            c.kind = ARG_STRING;
            n = static_cast<int>(g.pick(0, 20));
            for (int i = 0; i < n; ++i)
                c.text[i] = static_cast<char>(g.pick(1, 255));
        }
        c.null_text = g.chance(8);
    } else if (kind < 93) {
        // A letter no C library defines: written back as the host does.
        static const char letters[] = "yrvkwHJKMNOPQRTUVWY";
        add_flags(g, f, "-+ #0'");
        add_width(g, f, c);
        add_precision(g, f, c, false);
        if (g.chance(30))
            f.add("l");
        f.add(letters[g.pick(0, sizeof letters - 2)]);
        c.kind = ARG_INT;
        c.integer = 0;
    } else if (kind < 96) {
        add_flags(g, f, "-+ 0#");
        add_width(g, f, c);
        if (g.chance(30))
            add_precision(g, f, c, false);
        f.add('p');
        c.kind = ARG_POINTER;
        c.integer = g.chance(15) ? 0 : integer_value(g);
    } else {
        // Text and one directive before the count, then %n.
        c.counts = true;
        f.add(g.chance(50) ? "5d" : "-12.3e");
        c.kind = f.out[f.n - 1] == 'd' ? ARG_INT : ARG_DOUBLE;
        c.integer = static_cast<int>(integer_value(g));
        c.real = make_double(g);
        add_literal(g, f);
        f.add('%');
        static const char lengths[] = "\0\0Hhljzt";
        c.count_length = lengths[g.pick(0, 7)];
        if (c.count_length == 'H')
            f.add("hh");
        else if (c.count_length != 0)
            f.add(c.count_length);
        f.add('n');
    }
    size_t end = f.n;
    // Numbered, except where the host is known to be wrong: a negative
    // width argument with the '0' flag (see iso_printf_compare.cpp).
    bool zero_flag = false;
    for (size_t i = percent + 1; i < end && c.format[i] != '*' && (c.format[i] < '1' || c.format[i] > '9') && c.format[i] != '.'; ++i)
        zero_flag = zero_flag || c.format[i] == '0';
    bool negative_width = c.star_count > 0 && c.stars[0] < 0;
    bool numbered = !c.counts && g.chance(10) && !(zero_flag && negative_width);
    add_literal(g, f);
    if (numbered)
        number_arguments(c, percent, end);
    return c;
}

// Sets the rounding direction of both the SSE unit and the x87 unit.
inline void set_rounding(int mode)
{
    unsigned mxcsr;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr = (mxcsr & ~0x6000u) | static_cast<unsigned>(mode) << 13;
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
    unsigned short cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    cw = static_cast<unsigned short>((cw & ~0x0c00u) | static_cast<unsigned>(mode) << 10);
    __asm__ volatile("fldcw %0" : : "m"(cw));
}

template <class... Taken>
int call_snprintf(char *out, const test_case &c, int stars, Taken... taken)
{
    if (stars < c.star_count) {
        if constexpr (sizeof...(Taken) < 2)
            return call_snprintf(out, c, stars + 1, taken..., c.stars[stars]);
        return -2;
    }
    switch (c.kind) {
    case ARG_INT:
        return snprintf(out, c.size, c.format, taken..., static_cast<int>(c.integer));
    case ARG_LONG:
        return snprintf(out, c.size, c.format, taken..., static_cast<long>(c.integer));
    case ARG_DOUBLE:
        return snprintf(out, c.size, c.format, taken..., c.real);
    case ARG_LONG_DOUBLE:
        return snprintf(out, c.size, c.format, taken..., c.long_real);
    case ARG_STRING:
        return snprintf(out, c.size, c.format, taken..., c.null_text ? nullptr : c.text);
    case ARG_WIDE_STRING:
        return snprintf(out, c.size, c.format, taken...,
                        c.null_text ? nullptr : c.wide_text);
    case ARG_POINTER:
        return snprintf(out, c.size, c.format, taken...,
                        reinterpret_cast<void *>(static_cast<uintptr_t>(c.integer)));
    default:
        return -2;
    }
}

// %n cases: the directive before it and the count stored.
inline int call_with_count(char *out, const test_case &c, long long *stored)
{
    union {
        signed char hh;
        short h;
        int i;
        long l;
        long long ll;
    } target;
    target.ll = -1;
    int r;
    void *p = &target;
    if (c.kind == ARG_INT)
        r = snprintf(out, c.size, c.format, static_cast<int>(c.integer), p);
    else
        r = snprintf(out, c.size, c.format, c.real, p);
    switch (c.count_length) {
    case 'H':
        *stored = target.hh;
        break;
    case 'h':
        *stored = target.h;
        break;
    case 'l':
    case 'z':
    case 't':
        *stored = target.l;
        break;
    case 'j':
        *stored = target.ll;
        break;
    default:
        *stored = target.i;
        break;
    }
    return r;
}

// Formats the case into out (OUTPUT_MAX bytes, filled with '#' first) and
// returns snprintf's result; *stored is what %n stored, or 0.
inline int run_case(const test_case &c, char *out, long long *stored)
{
    for (size_t i = 0; i < OUTPUT_MAX; ++i)
        out[i] = '#';
    *stored = 0;
    if (c.rounding != 0)
        set_rounding(c.rounding);
    if (c.utf8)
        setlocale(LC_CTYPE, "C.UTF-8");
    int r = c.counts ? call_with_count(out, c, stored) : call_snprintf(out, c, 0);
    if (c.utf8)
        setlocale(LC_CTYPE, "C");
    if (c.rounding != 0)
        set_rounding(0);
    return r;
}

// FNV-1a over the result, the bytes stored (through the terminator, or
// the whole buffer when cut) and the count %n stored.  An error result
// (-1) hashes only itself: what the buffer holds then is not defined.
inline uint64_t answer_hash(int result, const char *out, size_t size, long long stored)
{
    uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&h](unsigned char b) {
        h ^= b;
        h *= 0x100000001b3ULL;
    };
    for (int i = 0; i < 4; ++i)
        mix(static_cast<unsigned char>(static_cast<unsigned>(result) >> (8 * i)));
    if (result < 0)
        return h;
    size_t n = size == 0 ? 0 : static_cast<size_t>(result) < size ? result + 1 : size;
    for (size_t i = 0; i < n; ++i)
        mix(static_cast<unsigned char>(out[i]));
    for (int i = 0; i < 8; ++i)
        mix(static_cast<unsigned char>(static_cast<unsigned long long>(stored) >> (8 * i)));
    return h;
}

constexpr long BATCH = 1000;

}  // namespace iso_cases

#endif
