// strfmon in the C locale, which has no currency symbol and no grouping:
// an amount is its exactly rounded digits (two after the point unless a
// precision says otherwise), its sign as '-' or, with '(', parentheses,
// the integer part filled to a left precision, the whole to a width.
#include <errno.h>
#include <locale.h>
#include <monetary.h>
#include <stdarg.h>
#include <stdint.h>

#include "libc/format/exact.h"

using namespace libc;

namespace {

constexpr int DEFAULT_FRACTION_DIGITS = 2;

struct amount_spec {
    char fill = ' ';
    bool parentheses = false;
    bool left_justify = false;
    long width = 0;
    long left_precision = -1;
    long right_precision = DEFAULT_FRACTION_DIGITS;
};

// The output so far; false once it no longer fits (room for the
// terminator kept).
struct output {
    char *s;
    size_t max;
    size_t length;

    bool put(char c)
    {
        if (length + 1 >= max)
            return false;
        s[length++] = c;
        return true;
    }
    bool put_repeated(char c, long n)
    {
        for (long i = 0; i < n; ++i)
            if (!put(c))
                return false;
        return true;
    }
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number after *p (at least one digit); false for none.
bool read_count(const char *&p, long *value)
{
    if (!is_digit(*p))
        return false;
    long v = 0;
    while (is_digit(*p)) {
        if (v < 100000000)
            v = v * 10 + (*p - '0');
        ++p;
    }
    *value = v;
    return true;
}

// The directive after '%', up to and including its conversion letter;
// false for a malformed one.
bool read_spec(const char *&p, amount_spec &spec)
{
    bool sign_style = false;
    for (;; ++p) {
        if (*p == '=') {
            if (p[1] == '\0')
                return false;
            spec.fill = *++p;
        } else if (*p == '^' || *p == '!') {
        } else if (*p == '+' || *p == '(') {
            if (sign_style)
                return false;
            sign_style = true;
            spec.parentheses = *p == '(';
        } else if (*p == '-') {
            spec.left_justify = true;
        } else {
            break;
        }
    }
    if (is_digit(*p))
        read_count(p, &spec.width);
    if (*p == '#' && !read_count(++p, &spec.left_precision))
        return false;
    if (*p == '.' && !read_count(++p, &spec.right_precision))
        return false;
    if (*p != 'i' && *p != 'n')
        return false;
    ++p;
    return true;
}

// The digits of |value| rounded to nearest-even at `fraction` places:
// integer digits into whole, fraction digits into part.  False when the
// integer part has more digits than whole can hold.
struct amount_digits {
    char whole[400];
    int whole_count;
    char part[128];
    int part_count;
};

bool round_digits(double value, int fraction, amount_digits &out)
{
    uint64_t bits = __builtin_bit_cast(uint64_t, value) & ~(1ULL << 63);
    int biased = static_cast<int>(bits >> 52);
    uint64_t mantissa = bits & ((1ULL << 52) - 1);
    int exponent = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0)
        mantissa |= 1ULL << 52;
    static exact_decimal d;
    exact_set(d, mantissa, exponent);
    int point = d.fraction_digits;
    int cut = point - fraction;  // the lowest digit kept
    if (cut > 0) {
        int first_dropped = exact_digit(d, cut - 1);
        bool above_half = first_dropped > 5 || (first_dropped == 5 && exact_nonzero_below(d, cut - 1));
        bool half = first_dropped == 5 && !exact_nonzero_below(d, cut - 1);
        if (above_half || (half && exact_digit(d, cut) % 2 == 1))
            exact_add_unit(d, cut);
    }
    int count = exact_digit_count(d);
    int whole = count > point ? count - point : 1;
    if (whole > static_cast<int>(sizeof out.whole))
        return false;
    out.whole_count = whole;
    for (int i = 0; i < whole; ++i)
        out.whole[i] = static_cast<char>('0' + exact_digit(d, point + whole - 1 - i));
    out.part_count = fraction;
    for (int i = 0; i < fraction; ++i)
        out.part[i] = static_cast<char>('0' + exact_digit(d, point - 1 - i));
    return true;
}

// One amount; false when it does not fit (E2BIG) or cannot be shown.
bool put_amount(output &out, const amount_spec &spec, double value)
{
    if (value != value || value - value != 0 || spec.right_precision > 100) {
        errno = EINVAL;
        return false;
    }
    bool negative = value < 0;
    amount_digits digits;
    if (!round_digits(value, static_cast<int>(spec.right_precision), digits)) {
        errno = E2BIG;
        return false;
    }
    long fill = spec.left_precision > digits.whole_count ? spec.left_precision - digits.whole_count : 0;
    // With a left precision the sign's place is kept for a positive amount.
    bool keep_sign_place = spec.left_precision >= 0;
    long length = digits.whole_count + fill + (digits.part_count > 0 ? 1 + digits.part_count : 0);
    if (negative)
        length += spec.parentheses ? 2 : 1;
    else if (keep_sign_place)
        length += 1;
    long pad = spec.width > length ? spec.width - length : 0;
    bool ok = spec.left_justify || out.put_repeated(' ', pad);
    if (negative)
        ok = ok && out.put(spec.parentheses ? '(' : '-');
    else if (keep_sign_place)
        ok = ok && out.put(' ');
    ok = ok && out.put_repeated(spec.fill, fill);
    for (int i = 0; ok && i < digits.whole_count; ++i)
        ok = out.put(digits.whole[i]);
    if (ok && digits.part_count > 0)
        ok = out.put('.');
    for (int i = 0; ok && i < digits.part_count; ++i)
        ok = out.put(digits.part[i]);
    if (ok && negative && spec.parentheses)
        ok = out.put(')');
    if (ok && spec.left_justify)
        ok = out.put_repeated(' ', pad);
    if (!ok)
        errno = E2BIG;
    return ok;
}

ssize_t format_amounts(char *s, size_t max, const char *format, va_list ap)
{
    output out = {s, max, 0};
    for (const char *p = format; *p != '\0';) {
        if (*p != '%' || p[1] == '%') {
            if (!out.put(*p)) {
                errno = E2BIG;
                return -1;
            }
            p += *p == '%' ? 2 : 1;
            continue;
        }
        ++p;
        amount_spec spec;
        if (!read_spec(p, spec)) {
            errno = EINVAL;
            return -1;
        }
        if (!put_amount(out, spec, va_arg(ap, double)))
            return -1;
    }
    if (max == 0) {
        errno = E2BIG;
        return -1;
    }
    s[out.length] = '\0';
    return static_cast<ssize_t>(out.length);
}

}  // namespace

extern "C" {

[[gnu::weak]] ssize_t strfmon(char *s, size_t max, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    ssize_t n = format_amounts(s, max, format, ap);
    va_end(ap);
    return n;
}

// Every locale's monetary rules are the C locale's.
[[gnu::weak]] ssize_t strfmon_l(char *s, size_t max, locale_t, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    ssize_t n = format_amounts(s, max, format, ap);
    va_end(ap);
    return n;
}

}  // extern "C"
