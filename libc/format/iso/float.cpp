// The floating-point conversions of C's printf: every decimal digit exact
// and rounded once, in the current rounding mode, from the value's exact
// decimal expansion; the hexadecimal forms exact from the bits.
#include <stdint.h>

#include "libc/format/exact.h"
#include "libc/format/iso/engine.h"
#include "libc/format/sink.h"

namespace libc {

namespace {

enum rounding { ROUND_NEAREST = 0, ROUND_DOWNWARD = 1, ROUND_UPWARD = 2, ROUND_TOWARD_ZERO = 3 };

enum value_class { VALUE_FINITE, VALUE_INFINITE, VALUE_NAN };

// mantissa × 2^exponent, and how the hexadecimal form splits the mantissa:
// a leading digit and hex_digits digits after the point, the leading
// digit's weight 2^hex_exponent.
struct binary_value {
    bool negative;
    value_class kind;
    uint64_t mantissa;
    int exponent;
    int hex_digits;
    int hex_exponent;
};

binary_value split_double(double x)
{
    uint64_t bits = __builtin_bit_cast(uint64_t, x);
    binary_value v = {};
    v.negative = (bits >> 63) != 0;
    int field = static_cast<int>((bits >> 52) & 0x7ff);
    uint64_t fraction = bits & ((1ULL << 52) - 1);
    v.hex_digits = 13;
    if (field == 0x7ff) {
        v.kind = fraction == 0 ? VALUE_INFINITE : VALUE_NAN;
        return v;
    }
    v.kind = VALUE_FINITE;
    if (field == 0) {
        v.mantissa = fraction;
        v.exponent = -1074;
        v.hex_exponent = fraction == 0 ? 0 : -1022;
    } else {
        v.mantissa = fraction | (1ULL << 52);
        v.exponent = field - 1075;
        v.hex_exponent = field - 1023;
    }
    return v;
}

// The x87 format: an explicit integer bit, so the hexadecimal form's
// leading digit is the top four bits.  An encoding the processor itself
// rejects (an unnormal, a pseudo-infinity) prints as a NaN.
binary_value split_long_double(long double x)
{
    struct x87 {
        uint64_t mantissa;
        uint16_t sign_exponent;
    };
    x87 parts;
    __builtin_memcpy(&parts, &x, sizeof parts);
    binary_value v = {};
    v.negative = (parts.sign_exponent >> 15) != 0;
    int field = parts.sign_exponent & 0x7fff;
    v.hex_digits = 15;
    bool integer_bit = (parts.mantissa >> 63) != 0;
    if (field == 0x7fff) {
        v.kind = parts.mantissa == (1ULL << 63) ? VALUE_INFINITE : VALUE_NAN;
        return v;
    }
    if (field != 0 && !integer_bit) {
        v.kind = VALUE_NAN;
        return v;
    }
    v.kind = VALUE_FINITE;
    v.mantissa = parts.mantissa;
    int unbiased = field == 0 ? -16382 : field - 16383;
    v.exponent = unbiased - 63;
    v.hex_exponent = parts.mantissa == 0 ? 0 : unbiased - 3;
    return v;
}

bool is_upper(char conversion)
{
    return conversion == 'A' || conversion == 'E' || conversion == 'F' || conversion == 'G';
}

char sign_character(const iso_directive &d, bool negative)
{
    if (negative)
        return '-';
    if (d.plus)
        return '+';
    if (d.space)
        return ' ';
    return 0;
}

// The field around a body of body_length characters: spaces before it,
// or after it with '-', or '0's between the sign and prefix and the body.
struct field_layout {
    size_t left_spaces;
    size_t zeros;
    size_t right_spaces;
};

field_layout lay_out(const iso_directive &d, size_t length, bool zero_allowed)
{
    field_layout f = {0, 0, 0};
    size_t width = static_cast<size_t>(d.width);
    if (length >= width)
        return f;
    size_t pad = width - length;
    if (d.minus)
        f.right_spaces = pad;
    else if (d.zero && zero_allowed)
        f.zeros = pad;
    else
        f.left_spaces = pad;
    return f;
}

void put_special(format_sink *sink, const iso_directive &d, const binary_value &v)
{
    bool upper = is_upper(d.conversion);
    const char *text = v.kind == VALUE_NAN ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    char sign = sign_character(d, v.negative);
    field_layout f = lay_out(d, 3 + (sign != 0 ? 1 : 0), false);
    sink_repeat(sink, ' ', f.left_spaces);
    if (sign != 0)
        sink_putc(sink, sign);
    sink_write(sink, text, 3);
    sink_repeat(sink, ' ', f.right_spaces);
}

// ---- decimal ----

// The leading digits of a value, found without its whole expansion: below
// 10^count, m × 5^s in binary shifted right by k - s bits is the value
// times 10^s cut to an integer, and the bits shifted out say how it
// rounds; above, the value divided by 10^t is m × 2^(e - t) over 5^t.
// Exact, like the expansion, and much shorter far from 1.

// m × 5^4970 for long double's smallest value, m × 2^11500 for its largest.
constexpr int BINARY_LIMBS = 200;
constexpr uint64_t FIVE_TO_27 = 7450580596923828125ULL;
constexpr int LEADING_DIGITS_MAX = 18;  // so that a count one too many fits

constexpr uint64_t POWERS_OF_TEN_64[20] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

struct big_binary {
    uint64_t limb[BINARY_LIMBS];  // least significant first
    int length;
};

void binary_multiply(big_binary &b, uint64_t factor)
{
    unsigned __int128 carry = 0;
    for (int i = 0; i < b.length; ++i) {
        unsigned __int128 v = static_cast<unsigned __int128>(b.limb[i]) * factor + carry;
        b.limb[i] = static_cast<uint64_t>(v);
        carry = v >> 64;
    }
    if (carry != 0 && b.length < BINARY_LIMBS)
        b.limb[b.length++] = static_cast<uint64_t>(carry);
}

// b = 5^t.
void binary_power_of_five(big_binary &b, int t)
{
    b.limb[0] = 1;
    b.length = 1;
    for (; t >= 27; t -= 27)
        binary_multiply(b, FIVE_TO_27);
    uint64_t last = 1;
    for (; t > 0; --t)
        last *= 5;
    if (last != 1)
        binary_multiply(b, last);
}

// floor(m × 2^-k × 10^s), for s >= 0: UINT64_MAX when it does not fit in
// 64 bits; half and rest describe what was cut off (its top bit, and
// whether anything below that is set).
uint64_t scaled_digits(uint64_t m, int k, int s, bool &half, bool &rest)
{
    big_binary b;
    binary_power_of_five(b, s);
    binary_multiply(b, m);
    half = false;
    rest = false;
    int shift = k - s;
    if (shift <= 0) {
        if (b.length > 1 || (shift < 0 && (b.limb[0] >> (64 + shift)) != 0))
            return UINT64_MAX;
        return b.limb[0] << -shift;
    }
    int low = shift / 64;
    int bit = shift % 64;
    uint64_t digits = 0;
    if (low < b.length) {
        digits = b.limb[low] >> bit;
        if (bit != 0 && low + 1 < b.length)
            digits |= b.limb[low + 1] << (64 - bit);
        uint64_t above = low + 1 < b.length ? (bit != 0 ? b.limb[low + 1] >> bit : b.limb[low + 1]) : 0;
        if (above != 0 || low + 2 < b.length)
            return UINT64_MAX;
    }
    // The bits below the shift.
    int top = shift - 1;
    if (top / 64 < b.length)
        half = ((b.limb[top / 64] >> (top % 64)) & 1) != 0;
    int below = top;  // bits 0 .. below - 1
    for (int i = 0; i < b.length && 64 * i < below; ++i) {
        uint64_t word = b.limb[i];
        if (64 * (i + 1) > below)
            word &= (1ULL << (below - 64 * i)) - 1;
        if (word != 0) {
            rest = true;
            break;
        }
    }
    return digits;
}

int binary_bit_length(const big_binary &b)
{
    return b.length == 0 ? 0 : 64 * (b.length - 1) + 64 - __builtin_clzll(b.limb[b.length - 1]);
}

// The 64 bits of b from bit `from` up (bits beyond the number are 0).
uint64_t binary_bits(const big_binary &b, int from)
{
    int low = from / 64;
    int bit = from % 64;
    uint64_t v = low < b.length ? b.limb[low] >> bit : 0;
    if (bit != 0 && low + 1 < b.length)
        v |= b.limb[low + 1] << (64 - bit);
    return v;
}

// b = v × 2^shift.
void binary_set_shifted(big_binary &b, uint64_t v, int shift)
{
    int low = shift / 64;
    int bit = shift % 64;
    for (int i = 0; i < low; ++i)
        b.limb[i] = 0;
    b.limb[low] = v << bit;
    b.length = low + 1;
    if (bit != 0 && (v >> (64 - bit)) != 0)
        b.limb[b.length++] = v >> (64 - bit);
}

// b = b × 2^shift.
void binary_shift_left(big_binary &b, int shift)
{
    int limbs = shift / 64;
    int bit = shift % 64;
    if (bit != 0) {
        uint64_t carry = 0;
        for (int i = 0; i < b.length; ++i) {
            uint64_t v = b.limb[i];
            b.limb[i] = v << bit | carry;
            carry = v >> (64 - bit);
        }
        if (carry != 0)
            b.limb[b.length++] = carry;
    }
    if (limbs != 0) {
        for (int i = b.length - 1; i >= 0; --i)
            b.limb[i + limbs] = b.limb[i];
        for (int i = 0; i < limbs; ++i)
            b.limb[i] = 0;
        b.length += limbs;
    }
}

int binary_compare(const big_binary &a, const big_binary &b)
{
    if (a.length != b.length)
        return a.length < b.length ? -1 : 1;
    for (int i = a.length - 1; i >= 0; --i)
        if (a.limb[i] != b.limb[i])
            return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
}

// a -= b, where a >= b.
void binary_subtract(big_binary &a, const big_binary &b)
{
    uint64_t borrow = 0;
    for (int i = 0; i < a.length; ++i) {
        uint64_t x = a.limb[i];
        uint64_t y = i < b.length ? b.limb[i] : 0;
        uint64_t d = x - y - borrow;
        borrow = (x < y || (x == y && borrow != 0)) ? 1 : 0;
        a.limb[i] = d;
    }
    while (a.length > 0 && a.limb[a.length - 1] == 0)
        --a.length;
}

// floor(m × 2^exponent / 10^t), for t > 0, as scaled_digits: the quotient
// of the numerator and 5^t (either shifted to take the powers of two) is
// estimated from their top bits, never above the truth, and corrected.
uint64_t divided_digits(uint64_t m, int exponent, int t, bool &half, bool &rest)
{
    big_binary numerator;
    big_binary divisor;
    binary_power_of_five(divisor, t);
    int twos = exponent - t;
    if (twos >= 0) {
        binary_set_shifted(numerator, m, twos);
    } else {
        binary_set_shifted(numerator, m, 0);
        binary_shift_left(divisor, -twos);
    }
    int ln = binary_bit_length(numerator);
    int ld = binary_bit_length(divisor);
    if (ln - ld > 64)
        return UINT64_MAX;
    uint64_t q = 0;
    if (ln >= ld) {
        unsigned __int128 n_top;  // the top 128 bits
        if (ln >= 128)
            n_top = static_cast<unsigned __int128>(binary_bits(numerator, ln - 64)) << 64 |
                    binary_bits(numerator, ln - 128);
        else
            n_top = (static_cast<unsigned __int128>(binary_bits(numerator, 64)) << 64 |
                     numerator.limb[0]) << (128 - ln);
        uint64_t d_top = ld >= 64 ? binary_bits(divisor, ld - 64) : divisor.limb[0] << (64 - ld);
        // (n_top / 4) / (d_top / 2 + 1) fits in 64 bits, so one divq gives
        // it; the quotient is that times 2^(ln - ld - 63), rounded down.
        unsigned __int128 n = n_top >> 2;
        uint64_t d = (d_top >> 1) + 1;
        uint64_t high = static_cast<uint64_t>(n >> 64);
        uint64_t low = static_cast<uint64_t>(n);
        uint64_t estimate;
        uint64_t unused;
        __asm__("divq %4" : "=a"(estimate), "=d"(unused) : "a"(low), "d"(high), "rm"(d));
        int scale = ln - ld - 63;
        if (scale > 0) {
            if ((estimate >> (64 - scale)) != 0)
                return UINT64_MAX;
            estimate <<= scale;
        } else {
            estimate >>= -scale;
        }
        q = estimate;
        big_binary product = divisor;
        binary_multiply(product, q);
        if (q == 0)
            product.length = 0;
        binary_subtract(numerator, product);
        while (binary_compare(numerator, divisor) >= 0) {
            binary_subtract(numerator, divisor);
            if (++q == 0)
                return UINT64_MAX;
        }
    }
    // The remainder against half the divisor.
    bool zero = numerator.length == 0;
    binary_shift_left(numerator, 1);
    int against_half = binary_compare(numerator, divisor);
    half = against_half >= 0;
    rest = against_half > 0 || (against_half < 0 && !zero);
    return q;
}

// The first `count` significant digits (1 to LEADING_DIGITS_MAX) of
// m × 2^exponent (m non-zero), rounded in the current mode, as e: digits
// and point.  False for an integer of fewer digits, which the whole
// expansion gives at once.
bool leading_digits(exact_decimal &e, uint64_t m, int exponent, int count, bool negative)
{
    int b = 63 - __builtin_clzll(m) + exponent;  // 2^b <= value < 2^(b + 1)
    // About floor(b × log10 2); corrected below when one off.
    int x = static_cast<int>((static_cast<int64_t>(b) * 1292913986) >> 32);
    uint64_t digits = 0;
    bool half = false;
    bool rest = false;
    for (int tries = 0;; ++tries) {
        int s = count - 1 - x;
        if (tries == 3 || (s >= 0 && exponent >= 0))
            return false;
        digits = s >= 0 ? scaled_digits(m, -exponent, s, half, rest)
                        : divided_digits(m, exponent, -s, half, rest);
        if (digits >= POWERS_OF_TEN_64[count])
            ++x;
        else if (digits < POWERS_OF_TEN_64[count - 1])
            --x;
        else
            break;
    }
    bool up = false;
    switch (iso_rounding_mode()) {
    case ROUND_NEAREST:
        up = half && (rest || (digits & 1) != 0);
        break;
    case ROUND_UPWARD:
        up = (half || rest) && !negative;
        break;
    case ROUND_DOWNWARD:
        up = (half || rest) && negative;
        break;
    default:
        break;
    }
    if (up && ++digits == POWERS_OF_TEN_64[count]) {
        digits = POWERS_OF_TEN_64[count - 1];
        ++x;
    }
    exact_set_decimal(e, digits, count - 1 - x);
    return true;
}

// Sets e to value's expansion, or, when only its first `count` significant
// digits are wanted, to those digits already rounded (count 0: every
// digit).
void expand(exact_decimal &e, const binary_value &v, int count)
{
    if (count > 0 && count <= LEADING_DIGITS_MAX && v.mantissa != 0 &&
        leading_digits(e, v.mantissa, v.exponent, count, v.negative))
        return;
    exact_set(e, v.mantissa, v.exponent);
}

// Whether a value with a fraction is certainly below 10^-(digits + 1), so
// that 'f' with that many fraction digits shows only zeros but for a
// directed rounding.
bool below_fixed_digits(const binary_value &v, int digits)
{
    if (v.mantissa == 0 || v.exponent >= 0)
        return false;
    long long b = 64 - __builtin_clzll(v.mantissa) + static_cast<long long>(v.exponent);
    // value < 2^b <= 10^(b × 0.30103); one decade to spare.
    return b * 30103 / 100000 < -(static_cast<long long>(digits) + 2);
}

// Whether keeping the digits from position cut up (cut > 0) must add one
// unit at cut, in the given rounding direction.
bool rounds_up(const exact_decimal &d, int cut, bool negative, int mode)
{
    int first = exact_digit(d, cut - 1);
    bool rest = exact_nonzero_below(d, cut - 1);
    bool inexact = first != 0 || rest;
    switch (mode) {
    case ROUND_NEAREST:
        if (first != 5)
            return first > 5;
        return rest || (exact_digit(d, cut) & 1) != 0;
    case ROUND_UPWARD:
        return inexact && !negative;
    case ROUND_DOWNWARD:
        return inexact && negative;
    default:
        return false;
    }
}

void round_at(exact_decimal &d, int cut, bool negative)
{
    if (cut > 0 && d.length != 0 && rounds_up(d, cut, negative, iso_rounding_mode()))
        exact_add_unit(d, cut);
}

// The lowest position from `from` up to below `to` holding a non-zero
// digit, or `to` when there is none.
int lowest_nonzero(const exact_decimal &d, int from, int to)
{
    int i = from < 0 ? 0 : from;
    if (from < 0 && to <= 0)
        return to;
    for (; i < to; ++i)
        if (exact_digit(d, i) != 0)
            return i;
    return to;
}

// The decimal digits of one value in the fixed style, with `fraction`
// digits after the point: integer digits from position top - 1 down to
// point, then fraction digits down to point - fraction.
void put_fixed(format_sink *sink, const iso_directive &d, const exact_decimal &e, bool negative,
               int fraction)
{
    int point = e.fraction_digits;
    int count = exact_digit_count(e);
    int integer_digits = count > point ? count - point : 1;
    bool show_point = fraction > 0 || d.hash;
    char sign = sign_character(d, negative);
    size_t length = (sign != 0 ? 1 : 0) + static_cast<size_t>(integer_digits) +
                    (show_point ? 1 : 0) + static_cast<size_t>(fraction);
    field_layout f = lay_out(d, length, true);
    sink_repeat(sink, ' ', f.left_spaces);
    if (sign != 0)
        sink_putc(sink, sign);
    sink_repeat(sink, '0', f.zeros);
    exact_put_digits(sink, e, point + integer_digits, point);
    if (show_point)
        sink_putc(sink, '.');
    exact_put_digits(sink, e, point, point - fraction);
    sink_repeat(sink, ' ', f.right_spaces);
}

// The exponent style: the digit at position top - 1, the point, `fraction`
// more digits, and the exponent of ten.
void put_exponent_style(format_sink *sink, const iso_directive &d, const exact_decimal &e,
                        bool negative, int fraction)
{
    int count = exact_digit_count(e);
    int top = count > 0 ? count : 1;
    int exponent = count > 0 ? count - 1 - e.fraction_digits : 0;
    char exponent_text[8];
    int n = 0;
    exponent_text[n++] = is_upper(d.conversion) ? 'E' : 'e';
    exponent_text[n++] = exponent < 0 ? '-' : '+';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    char reversed[6];
    int r = 0;
    do {
        reversed[r++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (r < 2)
        reversed[r++] = '0';
    while (r > 0)
        exponent_text[n++] = reversed[--r];

    bool show_point = fraction > 0 || d.hash;
    char sign = sign_character(d, negative);
    size_t length = (sign != 0 ? 1 : 0) + 1 + (show_point ? 1 : 0) +
                    static_cast<size_t>(fraction) + static_cast<size_t>(n);
    field_layout f = lay_out(d, length, true);
    sink_repeat(sink, ' ', f.left_spaces);
    if (sign != 0)
        sink_putc(sink, sign);
    sink_repeat(sink, '0', f.zeros);
    exact_put_digits(sink, e, top, top - 1);
    if (show_point)
        sink_putc(sink, '.');
    exact_put_digits(sink, e, top - 1, top - 1 - fraction);
    sink_write(sink, exponent_text, static_cast<size_t>(n));
    sink_repeat(sink, ' ', f.right_spaces);
}

void format_decimal(format_sink *sink, const iso_directive &d, const binary_value &v)
{
    exact_decimal e;
    int precision = d.precision;
    char c = d.conversion;
    if (c == 'f' || c == 'F') {
        int p = precision < 0 ? 6 : precision;
        if (below_fixed_digits(v, p)) {
            // Zeros, or a unit in the last place rounding away from zero.
            e.length = 0;
            e.fraction_digits = p;
            int mode = iso_rounding_mode();
            if ((mode == ROUND_UPWARD && !v.negative) || (mode == ROUND_DOWNWARD && v.negative))
                exact_add_unit(e, 0);
        } else {
            exact_set(e, v.mantissa, v.exponent);
            round_at(e, e.fraction_digits - p, v.negative);
        }
        put_fixed(sink, d, e, v.negative, p);
        return;
    }
    if (c == 'e' || c == 'E') {
        int p = precision < 0 ? 6 : precision;
        expand(e, v, p < LEADING_DIGITS_MAX ? p + 1 : 0);
        round_at(e, exact_digit_count(e) - 1 - p, v.negative);
        put_exponent_style(sink, d, e, v.negative, p);
        return;
    }
    // 'g', 'G': P significant digits; the style follows from the exponent
    // the rounded value has in the exponent style.
    int p = precision < 0 ? 6 : precision == 0 ? 1 : precision;
    expand(e, v, p);
    round_at(e, exact_digit_count(e) - p, v.negative);
    int count = exact_digit_count(e);
    int x = count > 0 ? count - 1 - e.fraction_digits : 0;
    int top = count > 0 ? count : 1;
    if (p > x && x >= -4) {
        int fraction = p - 1 - x;
        if (!d.hash) {
            int lowest = lowest_nonzero(e, e.fraction_digits - fraction, e.fraction_digits);
            fraction = e.fraction_digits - lowest;
        }
        put_fixed(sink, d, e, v.negative, fraction);
    } else {
        int fraction = p - 1;
        if (!d.hash) {
            int lowest = lowest_nonzero(e, top - 1 - fraction, top - 1);
            fraction = top - 1 - lowest;
        }
        put_exponent_style(sink, d, e, v.negative, fraction);
    }
}

// ---- hexadecimal ----

void format_hex(format_sink *sink, const iso_directive &d, const binary_value &v)
{
    bool upper = is_upper(d.conversion);
    const char *digit_set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    int digits = v.hex_digits;
    int fraction_bits = 4 * digits;
    // The leading digit and the fraction as one number, the leading digit
    // in the top bits.
    unsigned __int128 whole = v.mantissa;
    int exponent = v.mantissa == 0 ? 0 : v.hex_exponent;
    int precision = d.precision;
    if (precision < 0) {
        uint64_t fraction = static_cast<uint64_t>(whole & ((static_cast<unsigned __int128>(1) << fraction_bits) - 1));
        precision = digits;
        while (precision > 0 && (fraction & 0xf) == 0) {
            fraction >>= 4;
            --precision;
        }
    } else if (precision < digits) {
        int drop = 4 * (digits - precision);
        unsigned __int128 unit = static_cast<unsigned __int128>(1) << drop;
        unsigned __int128 rest = whole & (unit - 1);
        bool up = false;
        if (rest != 0) {
            switch (iso_rounding_mode()) {
            case ROUND_NEAREST: {
                unsigned __int128 half = unit >> 1;
                up = rest > half || (rest == half && ((whole >> drop) & 1) != 0);
                break;
            }
            case ROUND_UPWARD:
                up = !v.negative;
                break;
            case ROUND_DOWNWARD:
                up = v.negative;
                break;
            default:
                break;
            }
        }
        whole -= rest;
        if (up)
            whole += unit;
    }
    unsigned lead = static_cast<unsigned>(whole >> fraction_bits);
    if (lead >= 16) {
        // The x87 form's leading digit carried out: one digit fewer.
        lead = 1;
        whole = static_cast<unsigned __int128>(1) << fraction_bits;
        exponent += 4;
    }
    uint64_t fraction = static_cast<uint64_t>(whole & ((static_cast<unsigned __int128>(1) << fraction_bits) - 1));

    char text[40];
    int n = 0;
    text[n++] = digit_set[lead];
    bool show_point = precision > 0 || d.hash;
    if (show_point)
        text[n++] = '.';
    int shown = precision < digits ? precision : digits;
    for (int i = 0; i < shown; ++i)
        text[n++] = digit_set[(fraction >> (fraction_bits - 4 * (i + 1))) & 0xf];
    size_t zeros_after = static_cast<size_t>(precision - shown);

    char tail[12];
    int t = 0;
    tail[t++] = upper ? 'P' : 'p';
    tail[t++] = exponent < 0 ? '-' : '+';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    char reversed[6];
    int r = 0;
    do {
        reversed[r++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (r > 0)
        tail[t++] = reversed[--r];

    char sign = sign_character(d, v.negative);
    size_t length = (sign != 0 ? 1 : 0) + 2 + static_cast<size_t>(n) + zeros_after +
                    static_cast<size_t>(t);
    field_layout f = lay_out(d, length, true);
    sink_repeat(sink, ' ', f.left_spaces);
    if (sign != 0)
        sink_putc(sink, sign);
    sink_putc(sink, '0');
    sink_putc(sink, upper ? 'X' : 'x');
    sink_repeat(sink, '0', f.zeros);
    sink_write(sink, text, static_cast<size_t>(n));
    sink_repeat(sink, '0', zeros_after);
    sink_write(sink, tail, static_cast<size_t>(t));
    sink_repeat(sink, ' ', f.right_spaces);
}

void format_value(format_sink *sink, const iso_directive &d, const binary_value &v)
{
    if (v.kind != VALUE_FINITE)
        put_special(sink, d, v);
    else if (d.conversion == 'a' || d.conversion == 'A')
        format_hex(sink, d, v);
    else
        format_decimal(sink, d, v);
}

}  // namespace

int iso_rounding_mode()
{
    unsigned mxcsr;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    return static_cast<int>((mxcsr >> 13) & 3);
}

void iso_format_double(format_sink *sink, const iso_directive &d, double x)
{
    format_value(sink, d, split_double(x));
}

void iso_format_long_double(format_sink *sink, const iso_directive &d, long double x)
{
    format_value(sink, d, split_long_double(x));
}

}  // namespace libc
