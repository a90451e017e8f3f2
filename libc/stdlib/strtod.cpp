// Text to floating point: strtof, strtod, strtold and atof, in the C
// locale, correctly rounded to nearest-even for every input.
//
// One routine serves the three formats.  The text is reduced to an exact
// ratio of two big integers (digits times a power of ten, or hex digits
// times a power of two) and that ratio is divided out to the format's
// mantissa width plus one bit; the remainder decides the rounding.  Only
// the first max_digits significant decimal digits are kept exactly; any
// non-zero digit after them is folded into one more digit 1.  That gives
// the same result as the full text, because a value halfway between two
// neighbours of the format never has more significant decimal digits than
// that (112 for float, 767 for double, 11515 for the x87 long double).
//
// Most texts never need the big integers: their first 19 significant
// digits times a 128-bit approximation of the power of five give an
// interval that holds the exact value, and when both ends of it round to
// the same number that number is the answer (see fast_decimal).  Hex
// mantissas round directly from their kept digits.  Results that are
// subnormal, zero or out of range always take the exact method, which
// also decides the range errors.
//
// The same code reads wide text for wcstod and its kin.
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

#include "libc/stdlib/strtod.h"

namespace libc {
namespace {

// ---- big unsigned integers: little-endian 32-bit limbs, no zero top limb ----

// Enough for the largest ratio strtold builds: 10^16551 times 2^64.
constexpr int BIG_LIMBS = 1760;

struct big_number {
    uint32_t limb[BIG_LIMBS];
    int length;
};

void big_set(big_number &n, unsigned __int128 v)
{
    n.length = 0;
    while (v != 0) {
        n.limb[n.length++] = static_cast<uint32_t>(v);
        v >>= 32;
    }
}

bool big_is_zero(const big_number &n) { return n.length == 0; }

// n = n * factor + addend.
void big_multiply_add(big_number &n, uint32_t factor, uint32_t addend)
{
    uint64_t carry = addend;
    for (int i = 0; i < n.length; ++i) {
        uint64_t v = static_cast<uint64_t>(n.limb[i]) * factor + carry;
        n.limb[i] = static_cast<uint32_t>(v);
        carry = v >> 32;
    }
    if (carry != 0)
        n.limb[n.length++] = static_cast<uint32_t>(carry);
}

constexpr uint32_t POWERS_OF_TEN[10] = {1,      10,      100,      1000,      10000,
                                        100000, 1000000, 10000000, 100000000, 1000000000};

// n = n * factor, for a factor below 2^64.
void big_multiply_wide(big_number &n, uint64_t factor)
{
    unsigned __int128 carry = 0;
    for (int i = 0; i < n.length; ++i) {
        carry += static_cast<unsigned __int128>(n.limb[i]) * factor;
        n.limb[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    for (; carry != 0; carry >>= 32)
        n.limb[n.length++] = static_cast<uint32_t>(carry);
}

// 5^27 is the largest power of five below 2^64.
constexpr uint64_t FIVE_TO_27 = 7450580596923828125ULL;

void big_multiply_power_of_five(big_number &n, long k)
{
    for (; k >= 27; k -= 27)
        big_multiply_wide(n, FIVE_TO_27);
    uint64_t rest = 1;
    for (; k > 0; --k)
        rest *= 5;
    if (rest != 1)
        big_multiply_wide(n, rest);
}

long big_bit_length(const big_number &n)
{
    if (n.length == 0)
        return 0;
    return 32L * (n.length - 1) + (32 - __builtin_clz(n.limb[n.length - 1]));
}

void big_shift_left(big_number &n, long bits)
{
    if (n.length == 0 || bits == 0)
        return;
    int limbs = static_cast<int>(bits / 32);
    int rest = static_cast<int>(bits % 32);
    int old_length = n.length;
    n.length += limbs;
    if (rest != 0) {
        uint32_t top = n.limb[old_length - 1] >> (32 - rest);
        if (top != 0)
            n.limb[n.length++] = top;
        for (int i = old_length - 1; i > 0; --i)
            n.limb[i + limbs] = (n.limb[i] << rest) | (n.limb[i - 1] >> (32 - rest));
        n.limb[limbs] = n.limb[0] << rest;
    } else {
        for (int i = old_length - 1; i >= 0; --i)
            n.limb[i + limbs] = n.limb[i];
    }
    for (int i = 0; i < limbs; ++i)
        n.limb[i] = 0;
}

int big_compare(const big_number &a, const big_number &b)
{
    if (a.length != b.length)
        return a.length < b.length ? -1 : 1;
    for (int i = a.length - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i])
            return a.limb[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}

// a -= b, where a >= b.
void big_subtract(big_number &a, const big_number &b)
{
    int64_t borrow = 0;
    for (int i = 0; i < a.length; ++i) {
        int64_t v = static_cast<int64_t>(a.limb[i]) - borrow - (i < b.length ? b.limb[i] : 0);
        borrow = v < 0;
        a.limb[i] = static_cast<uint32_t>(v + (borrow << 32));
    }
    while (a.length > 0 && a.limb[a.length - 1] == 0)
        --a.length;
}

// Whether a >= b * 2^(32 * j), looking at b's limbs and the limb above.
bool big_at_least_shifted(const big_number &a, const big_number &b, int j)
{
    if (a.limb[b.length + j] != 0)
        return true;
    for (int i = b.length - 1; i >= 0; --i) {
        if (a.limb[i + j] != b.limb[i])
            return a.limb[i + j] > b.limb[i];
    }
    return true;
}

// a -= q * b * 2^(32 * j), where that is at most a.
void big_subtract_multiple(big_number &a, const big_number &b, uint32_t q, int j)
{
    uint64_t carry = 0;
    uint64_t borrow = 0;
    for (int i = 0; i < b.length; ++i) {
        uint64_t product = static_cast<uint64_t>(q) * b.limb[i] + carry;
        carry = product >> 32;
        uint64_t v = static_cast<uint64_t>(a.limb[i + j]) - static_cast<uint32_t>(product) - borrow;
        a.limb[i + j] = static_cast<uint32_t>(v);
        borrow = (v >> 32) != 0;
    }
    a.limb[b.length + j] -= static_cast<uint32_t>(carry + borrow);
}

// num / den for a quotient below 2^128, one 32-bit quotient digit at a
// time; num is left holding the remainder.  Both come back multiplied by
// the power of two that fills den's top limb, which keeps every
// comparison between them.
unsigned __int128 big_divide(big_number &num, big_number &den)
{
    const int shift = __builtin_clz(den.limb[den.length - 1]);
    big_shift_left(den, shift);
    big_shift_left(num, shift);
    const int n = den.length;
    if (num.length < n)
        return 0;
    // Each step's remainder is below den * 2^(32 * (j + 1)), so its top two
    // limbs over den's top limb plus one give the digit or at most a few
    // below it.
    const int top = num.length - n;
    num.limb[num.length] = 0;
    const uint64_t divisor = static_cast<uint64_t>(den.limb[n - 1]) + 1;
    unsigned __int128 quotient = 0;
    for (int j = top; j >= 0; --j) {
        uint64_t high = static_cast<uint64_t>(num.limb[n + j]) << 32 | num.limb[n + j - 1];
        uint32_t q = static_cast<uint32_t>(high / divisor);
        if (q != 0)
            big_subtract_multiple(num, den, q, j);
        while (big_at_least_shifted(num, den, j)) {
            big_subtract_multiple(num, den, 1, j);
            ++q;
        }
        quotient = quotient << 32 | q;
    }
    num.length = n + top + 1;
    while (num.length > 0 && num.limb[num.length - 1] == 0)
        --num.length;
    return quotient;
}

// ---- the formats and the rounding ----

struct float_format {
    int mantissa_bits;       // with the leading bit
    long min_exponent;       // of the lowest mantissa bit of the smallest subnormal
    long max_exponent;       // of the leading bit of the largest finite value
    long overflow_digits;    // a decimal value at or above 10^(this - 1) overflows
    long zero_digits;        // a decimal value below 10^this rounds to zero
    long max_digits;         // significant decimal digits kept exactly
    int hex_digits;          // significant hex digits kept exactly
};

constexpr float_format FLOAT_FORMAT = {24, -149, 127, 40, -46, 120, 30};
constexpr float_format DOUBLE_FORMAT = {53, -1074, 1023, 310, -324, 800, 30};
constexpr float_format LONG_DOUBLE_FORMAT = {64, -16445, 16383, 4934, -4951, 11600, 30};

// A finite result: mantissa * 2^exponent, with the mantissa below
// 2^mantissa_bits and at least 2^(mantissa_bits - 1) unless subnormal.
struct rounded_value {
    uint64_t mantissa;
    long exponent;
    bool overflow;
    bool inexact;
    bool tiny;  // below the smallest normal value after rounding as if the exponent were unbounded
};

rounded_value overflowed() { return {0, 0, true, true, false}; }
rounded_value underflowed_to_zero() { return {0, 0, false, true, true}; }

// num / den (both non-zero) rounded to the format; both are used up.
rounded_value round_ratio(big_number &num, big_number &den, const float_format &f)
{
    const long bits = f.mantissa_bits;
    // With this scale the quotient has bits or bits + 1 binary digits.
    long scale = bits + big_bit_length(den) - big_bit_length(num);
    bool clamped = false;
    if (-scale < f.min_exponent) {
        scale = -f.min_exponent;
        clamped = true;
    }
    if (scale > 0)
        big_shift_left(num, scale);
    else
        big_shift_left(den, -scale);

    unsigned __int128 quotient = big_divide(num, den);

    rounded_value r = {0, -scale, false, false, false};
    bool round_up;
    if ((quotient >> bits) != 0) {
        bool half = (quotient & 1) != 0;
        bool sticky = !big_is_zero(num);
        quotient >>= 1;
        r.exponent += 1;
        r.inexact = half || sticky;
        round_up = half && (sticky || (quotient & 1) != 0);
    } else {
        r.inexact = !big_is_zero(num);
        big_shift_left(num, 1);
        int c = big_compare(num, den);
        round_up = c > 0 || (c == 0 && (quotient & 1) != 0);
        const unsigned __int128 smallest_normal = static_cast<unsigned __int128>(1) << (bits - 1);
        if (clamped && quotient < smallest_normal - 1) {
            r.tiny = true;
        } else if (clamped && quotient == smallest_normal - 1) {
            // One bit finer, the value reaches the smallest normal only when
            // the remainder is at least three quarters of the divisor.
            bool reaches = false;
            if (c >= 0) {
                big_subtract(num, den);
                big_shift_left(num, 1);
                reaches = big_compare(num, den) >= 0;
            }
            r.tiny = !reaches;
        }
    }
    if (round_up) {
        quotient += 1;
        if ((quotient >> bits) != 0) {
            quotient >>= 1;
            r.exponent += 1;
        }
    }
    r.mantissa = static_cast<uint64_t>(quotient);
    if (r.mantissa >> (bits - 1) != 0 && r.exponent + bits - 1 > f.max_exponent)
        return overflowed();
    return r;
}

// ---- the fast path ----

// 5^q for q in [POW5_MIN, POW5_MAX] as a 128-bit number T with its top bit
// set and an exponent: 5^q lies in [T, T + 1) * 2^exponent, with T exact
// where 5^q has at most 128 bits.  Built by the compiler: powers from 5^0
// upwards by multiplying, and 2^1024 / 5^n by dividing by 5 n times (the
// floor of a floor is the floor of the whole quotient).
constexpr int POW5_MIN = -342;
constexpr int POW5_MAX = 308;
constexpr int POW5_COUNT = POW5_MAX - POW5_MIN + 1;

struct power_of_five_table {
    uint64_t high[POW5_COUNT];
    uint64_t low[POW5_COUNT];
    int16_t exponent[POW5_COUNT];
};

constexpr int TABLE_LIMBS = 34;

struct table_number {
    uint32_t limb[TABLE_LIMBS];
    int length;
};

constexpr int table_bit(const table_number &n, int position)
{
    if (position < 0 || position >= 32 * n.length)
        return 0;
    return (n.limb[position / 32] >> (position % 32)) & 1;
}

constexpr void table_store(power_of_five_table &t, int q, const table_number &n, int exponent_offset)
{
    int length = 32 * (n.length - 1);
    for (uint32_t top = n.limb[n.length - 1]; top != 0; top >>= 1)
        ++length;
    uint64_t high = 0;
    uint64_t low = 0;
    for (int i = 0; i < 64; ++i) {
        high = high << 1 | static_cast<uint64_t>(table_bit(n, length - 1 - i));
        low = low << 1 | static_cast<uint64_t>(table_bit(n, length - 65 - i));
    }
    t.high[q - POW5_MIN] = high;
    t.low[q - POW5_MIN] = low;
    t.exponent[q - POW5_MIN] = static_cast<int16_t>(length - 128 + exponent_offset);
}

constexpr power_of_five_table make_powers_of_five()
{
    power_of_five_table t = {};
    table_number n = {};
    n.limb[0] = 1;
    n.length = 1;
    for (int q = 0; q <= POW5_MAX; ++q) {
        table_store(t, q, n, 0);
        uint64_t carry = 0;
        for (int i = 0; i < n.length; ++i) {
            uint64_t v = static_cast<uint64_t>(n.limb[i]) * 5 + carry;
            n.limb[i] = static_cast<uint32_t>(v);
            carry = v >> 32;
        }
        if (carry != 0)
            n.limb[n.length++] = static_cast<uint32_t>(carry);
    }
    table_number r = {};
    r.limb[32] = 1;
    r.length = 33;
    for (int q = -1; q >= POW5_MIN; --q) {
        uint64_t rest = 0;
        for (int i = r.length - 1; i >= 0; --i) {
            uint64_t v = rest << 32 | r.limb[i];
            r.limb[i] = static_cast<uint32_t>(v / 5);
            rest = v % 5;
        }
        while (r.limb[r.length - 1] == 0)
            --r.length;
        table_store(t, q, r, -1024);
    }
    return t;
}

constexpr power_of_five_table POWERS_OF_FIVE = make_powers_of_five();

// x * 2^exponent rounded to the format, for a 192-bit x (words high to
// low).  False when the result is not a normal number, which the exact
// method then settles, range errors included.
bool round_wide(uint64_t x2, uint64_t x1, uint64_t x0, long exponent, const float_format &f,
                rounded_value &out)
{
    int shift = 0;
    if (x2 == 0) {
        x2 = x1;
        x1 = x0;
        x0 = 0;
        shift = 64;
        if (x2 == 0) {
            x2 = x1;
            x1 = 0;
            shift = 128;
        }
    }
    if (x2 == 0)
        return false;
    int s = __builtin_clzll(x2);
    if (s != 0) {
        x2 = x2 << s | x1 >> (64 - s);
        x1 = x1 << s | x0 >> (64 - s);
        x0 <<= s;
    }
    shift += s;
    const long length = 192 - shift;
    const int bits = f.mantissa_bits;
    const unsigned __int128 top = static_cast<unsigned __int128>(x2) << 64 | x1;
    const bool sticky = x0 != 0;
    const long min_normal = f.min_exponent + bits - 1;
    if (length - 1 + exponent < min_normal)
        return false;
    unsigned __int128 mantissa = top >> (128 - bits);
    const unsigned __int128 rest = top & ((static_cast<unsigned __int128>(1) << (128 - bits)) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (127 - bits);
    long low_exponent = length - bits + exponent;
    if (rest > half || (rest == half && (sticky || (mantissa & 1) != 0))) {
        mantissa += 1;
        if ((mantissa >> bits) != 0) {
            mantissa >>= 1;
            low_exponent += 1;
        }
    }
    if (low_exponent + bits - 1 > f.max_exponent)
        return false;
    out = {static_cast<uint64_t>(mantissa), low_exponent, false, rest != 0 || sticky, false};
    return true;
}

// w * t * 2^exponent rounded, for a 128-bit t.
bool round_product(uint64_t w, unsigned __int128 t, long exponent, const float_format &f,
                   rounded_value &out)
{
    unsigned __int128 low = static_cast<unsigned __int128>(w) * static_cast<uint64_t>(t);
    unsigned __int128 high = static_cast<unsigned __int128>(w) * static_cast<uint64_t>(t >> 64);
    unsigned __int128 middle = (low >> 64) + static_cast<uint64_t>(high);
    uint64_t x2 = static_cast<uint64_t>(high >> 64) + static_cast<uint64_t>(middle >> 64);
    return round_wide(x2, static_cast<uint64_t>(middle), static_cast<uint64_t>(low), exponent, f, out);
}

// w * 10^q, or a value in [w, w + 1) * 10^q when truncated, for w below
// 10^19.  The exact value lies between w * T and (w + 1) * (T + 1) (in
// units of 2^(exponent + q)), or is w * T itself for an exact T and
// untruncated digits.  Rounding is monotone, so when both ends round to
// the same number, so does everything between them.  False when they
// differ (the value is too close to a halfway point) or the result is not
// a normal number.
bool fast_decimal(uint64_t w, bool truncated, long q, const float_format &f, rounded_value &out)
{
    if (w == 0 || q < POW5_MIN || q > POW5_MAX)
        return false;
    const int index = static_cast<int>(q - POW5_MIN);
    const unsigned __int128 t =
        static_cast<unsigned __int128>(POWERS_OF_FIVE.high[index]) << 64 | POWERS_OF_FIVE.low[index];
    const long exponent = POWERS_OF_FIVE.exponent[index] + q;
    const bool exact_power = q >= 0 && POWERS_OF_FIVE.exponent[index] <= 0;
    if (!round_product(w, t, exponent, f, out))
        return false;
    if (exact_power && !truncated)
        return true;
    if (!exact_power && t + 1 == 0)
        return false;
    rounded_value upper;
    if (!round_product(w + (truncated ? 1 : 0), exact_power ? t : t + 1, exponent, f, upper))
        return false;
    return upper.mantissa == out.mantissa && upper.exponent == out.exponent;
}

// ---- scanning ----

// Texts are bytes or wide characters (Char is unsigned char or wchar_t);
// every character is looked at as an unsigned value, so a wide character
// outside ASCII never passes for one inside it.
bool is_space(uint32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(uint32_t c) { return c >= '0' && c <= '9'; }
uint32_t fold_letter(uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

int hex_digit_value(uint32_t c)
{
    if (is_digit(c))
        return static_cast<int>(c - '0');
    c = fold_letter(c);
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    return -1;
}

// The lower-case word at p, in any case.
template <typename Char>
bool starts_with_word(const Char *p, const char *word)
{
    for (; *word != '\0'; ++p, ++word) {
        if (fold_letter(static_cast<uint32_t>(*p)) != static_cast<unsigned char>(*word))
            return false;
    }
    return true;
}

// Exponent magnitudes stop growing here, far beyond any format's range.
constexpr long EXPONENT_LIMIT = 100000000000000000L;

// An optional exponent: the marker (already checked by the caller), an
// optional sign and at least one decimal digit.  Where it ends, or start
// when there is no complete exponent.
template <typename Char>
const Char *scan_exponent(const Char *start, long *exponent)
{
    const Char *p = start + 1;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!is_digit(*p)) {
        *exponent = 0;
        return start;
    }
    long value = 0;
    for (; is_digit(*p); ++p) {
        if (value < EXPONENT_LIMIT)
            value = value * 10 + (*p - '0');
    }
    *exponent = negative ? -value : value;
    return p;
}

// A mantissa of digits with at most one '.', in the given base, holding at
// least one digit.  Where it ends, or start when it holds no digit.
template <typename Char>
const Char *scan_mantissa(const Char *start, bool hex)
{
    const Char *p = start;
    bool any_digit = false;
    bool seen_point = false;
    for (;; ++p) {
        if (*p == '.' && !seen_point) {
            seen_point = true;
        } else if (hex ? hex_digit_value(*p) >= 0 : is_digit(*p)) {
            any_digit = true;
        } else {
            break;
        }
    }
    return any_digit ? p : start;
}

// The digits of a decimal mantissa: the first 19 significant ones as a
// number, and where the value lies.
struct decimal_digits {
    uint64_t leading;     // the first up to 19 significant digits
    int leading_count;
    bool truncated;       // a non-zero digit follows them
    long magnitude;       // the value lies in [10^(magnitude - 1), 10^magnitude)
};

// False when the mantissa is zero.
template <typename Char>
bool read_decimal_digits(const Char *begin, const Char *end, long exponent,
                         decimal_digits &out)
{
    out = {0, 0, false, 0};
    long before_point = 0;      // significant digits ahead of the point
    long leading_zeros = 0;     // zeros between the point and the first significant digit
    bool seen_point = false;
    for (const Char *p = begin; p < end; ++p) {
        if (*p == '.') {
            seen_point = true;
            continue;
        }
        unsigned d = *p - '0';
        if (out.leading_count == 0 && d == 0) {
            if (seen_point)
                ++leading_zeros;
            continue;
        }
        if (!seen_point)
            ++before_point;
        if (out.leading_count < 19) {
            out.leading = out.leading * 10 + d;
            ++out.leading_count;
        } else if (d != 0) {
            out.truncated = true;
        }
    }
    if (out.leading_count == 0)
        return false;
    out.magnitude = before_point - leading_zeros + exponent;
    return true;
}

// The exact method for a decimal text whose value is in range.
template <typename Char>
[[gnu::noinline]] rounded_value convert_decimal_exactly(const Char *begin,
                                                        const Char *end, long magnitude,
                                                        const float_format &f)
{
    big_number num;
    big_set(num, 0);
    long kept = 0;
    bool started = false;
    bool sticky = false;
    uint32_t chunk = 0;
    int chunk_digits = 0;
    for (const Char *p = begin; p < end; ++p) {
        if (*p == '.')
            continue;
        uint32_t d = *p - '0';
        if (!started && d == 0)
            continue;
        started = true;
        if (kept < f.max_digits) {
            chunk = chunk * 10 + d;
            ++kept;
            if (++chunk_digits == 9) {
                big_multiply_add(num, POWERS_OF_TEN[9], chunk);
                chunk = 0;
                chunk_digits = 0;
            }
        } else if (d != 0) {
            sticky = true;
        }
    }
    big_multiply_add(num, POWERS_OF_TEN[chunk_digits], chunk);
    if (sticky) {
        big_multiply_add(num, 10, 1);
        ++kept;
    }

    big_number den;
    big_set(den, 1);
    long power = magnitude - kept;
    // 10^power as 5^power times 2^power: the multiplications stay short.
    big_number &scaled = power >= 0 ? num : den;
    long k = power >= 0 ? power : -power;
    big_multiply_power_of_five(scaled, k);
    big_shift_left(scaled, k);
    return round_ratio(num, den, f);
}

template <typename Char>
rounded_value convert_decimal(const Char *begin, const Char *end, long exponent,
                              const float_format &f)
{
    decimal_digits digits;
    if (!read_decimal_digits(begin, end, exponent, digits))
        return {0, 0, false, false, false};
    if (digits.magnitude >= f.overflow_digits)
        return overflowed();
    if (digits.magnitude <= f.zero_digits)
        return underflowed_to_zero();
    rounded_value r;
    if (fast_decimal(digits.leading, digits.truncated, digits.magnitude - digits.leading_count, f, r))
        return r;
    return convert_decimal_exactly(begin, end, digits.magnitude, f);
}

template <typename Char>
rounded_value convert_hex(const Char *begin, const Char *end, long exponent,
                          const float_format &f)
{
    unsigned __int128 mantissa = 0;
    int kept = 0;
    long power = exponent;  // of two
    bool seen_point = false;
    bool sticky = false;
    for (const Char *p = begin; p < end; ++p) {
        if (*p == '.') {
            seen_point = true;
            continue;
        }
        int d = hex_digit_value(*p);
        if (kept == 0 && d == 0) {
            if (seen_point)
                power -= 4;
            continue;
        }
        if (kept < f.hex_digits) {
            mantissa = mantissa * 16 + static_cast<unsigned>(d);
            ++kept;
            if (seen_point)
                power -= 4;
        } else {
            sticky |= d != 0;
            if (!seen_point)
                power += 4;
        }
    }
    if (kept == 0)
        return {0, 0, false, false, false};
    if (sticky) {
        mantissa = mantissa * 2 + 1;
        power -= 1;
    }
    rounded_value r;
    if (round_wide(0, static_cast<uint64_t>(mantissa >> 64), static_cast<uint64_t>(mantissa), power, f, r))
        return r;

    big_number num;
    big_set(num, mantissa);
    // The value lies in [2^(top - 1), 2^top).
    long top = big_bit_length(num) + power;
    if (top - 1 > f.max_exponent)
        return overflowed();
    if (top < f.min_exponent)
        return underflowed_to_zero();
    big_number den;
    big_set(den, 1);
    if (power >= 0)
        big_shift_left(num, power);
    else
        big_shift_left(den, -power);
    return round_ratio(num, den, f);
}

enum number_kind { NUMBER_FINITE, NUMBER_INFINITE, NUMBER_NAN };

struct scanned_number {
    number_kind kind;
    bool negative;
    rounded_value value;
    uint64_t nan_payload;
};

bool is_nan_character(uint32_t c) { return is_digit(c) || (fold_letter(c) >= 'a' && fold_letter(c) <= 'z') || c == '_'; }

// The payload of "nan(text)": text read as an unsigned number in the
// manner of base 0 (0x hexadecimal, 0 octal, else decimal); 0 unless the
// whole text is that number.  Too large a number stays at all ones.
template <typename Char>
uint64_t nan_payload(const Char *begin, const Char *end)
{
    const Char *p = begin;
    unsigned base = 10;
    if (end - p > 2 && p[0] == '0' && fold_letter(static_cast<uint32_t>(p[1])) == 'x' && hex_digit_value(p[2]) >= 0) {
        base = 16;
        p += 2;
    } else if (p < end && p[0] == '0') {
        base = 8;
    }
    if (p == end)
        return 0;
    uint64_t value = 0;
    bool saturated = false;
    for (; p < end; ++p) {
        int d = hex_digit_value(*p);
        if (d < 0 || static_cast<unsigned>(d) >= base)
            return 0;
        if (value > (UINT64_MAX - static_cast<unsigned>(d)) / base)
            saturated = true;
        value = value * base + static_cast<unsigned>(d);
    }
    return saturated ? UINT64_MAX : value;
}

// Reads the longest number at the start of text; where it ends, or text
// itself when there is none.
template <typename Char>
const Char *scan_number(const Char *text, const float_format &f, scanned_number &out)
{
    const Char *p = text;
    while (is_space(*p))
        ++p;
    out = {NUMBER_FINITE, false, {0, 0, false, false, false}, 0};
    if (*p == '+' || *p == '-')
        out.negative = *p++ == '-';

    if (starts_with_word(p, "inf")) {
        out.kind = NUMBER_INFINITE;
        return p + (starts_with_word(p, "infinity") ? 8 : 3);
    }
    if (starts_with_word(p, "nan")) {
        out.kind = NUMBER_NAN;
        p += 3;
        if (*p == '(') {
            const Char *q = p + 1;
            while (is_nan_character(*q))
                ++q;
            if (*q == ')') {
                out.nan_payload = nan_payload(p + 1, q);
                return q + 1;
            }
        }
        return p;
    }

    if (p[0] == '0' && fold_letter(static_cast<uint32_t>(p[1])) == 'x') {
        const Char *end = scan_mantissa(p + 2, true);
        if (end != p + 2) {
            long exponent = 0;
            const Char *after = fold_letter(static_cast<uint32_t>(*end)) == 'p' ? scan_exponent(end, &exponent) : end;
            out.value = convert_hex(p + 2, end, exponent, f);
            return after;
        }
        // "0x" without hex digits is the number 0 followed by the 'x'.
        return p + 1;
    }

    const Char *end = scan_mantissa(p, false);
    if (end == p) {
        out.negative = false;
        return text;
    }
    long exponent = 0;
    const Char *after = fold_letter(static_cast<uint32_t>(*end)) == 'e' ? scan_exponent(end, &exponent) : end;
    out.value = convert_decimal(p, end, exponent, f);
    return after;
}

// Scans nptr, stores the end, and reports a range error through errno.
template <typename Char>
scanned_number read_number(const Char *nptr, Char **endptr, const float_format &f)
{
    scanned_number n;
    const Char *end = scan_number(nptr, f, n);
    if (endptr != nullptr)
        *endptr = const_cast<Char *>(end);
    if (n.kind == NUMBER_FINITE && (n.value.overflow || (n.value.tiny && n.value.inexact)))
        errno = ERANGE;
    return n;
}

// The biased exponent field of a finite, non-overflowed value: 0 for
// subnormals and zero.
uint64_t exponent_field(const rounded_value &v, const float_format &f)
{
    if (v.mantissa >> (f.mantissa_bits - 1) == 0)
        return 0;
    return static_cast<uint64_t>(v.exponent + f.mantissa_bits - 1 + f.max_exponent);
}

// The bits of a float or double: sign, exponent field, mantissa without
// its leading bit.
uint64_t ieee_bits(const scanned_number &n, const float_format &f, int total_bits)
{
    const int fraction_bits = f.mantissa_bits - 1;
    const uint64_t all_ones_exponent = static_cast<uint64_t>(2 * f.max_exponent + 1) << fraction_bits;
    const uint64_t quiet = uint64_t(1) << (fraction_bits - 1);
    uint64_t bits;
    if (n.kind == NUMBER_NAN)
        bits = all_ones_exponent | quiet | (n.nan_payload & (quiet - 1));
    else if (n.kind == NUMBER_INFINITE || n.value.overflow)
        bits = all_ones_exponent;
    else
        bits = (exponent_field(n.value, f) << fraction_bits) |
               (n.value.mantissa & ((uint64_t(1) << fraction_bits) - 1));
    if (n.negative)
        bits |= uint64_t(1) << (total_bits - 1);
    return bits;
}

// The x87 extended format: an explicit 64-bit mantissa, then the sign and
// 15-bit exponent, then padding to 16 bytes.
struct x87_bits {
    uint64_t mantissa;
    uint16_t sign_exponent;
    uint16_t padding[3];
};
static_assert(sizeof(x87_bits) == sizeof(long double));

long double long_double_from(const scanned_number &n)
{
    constexpr uint64_t LEADING = uint64_t(1) << 63;
    constexpr uint64_t QUIET = uint64_t(1) << 62;
    x87_bits bits = {0, 0, {0, 0, 0}};
    if (n.kind == NUMBER_NAN) {
        bits.mantissa = LEADING | QUIET | (n.nan_payload & (QUIET - 1));
        bits.sign_exponent = 0x7FFF;
    } else if (n.kind == NUMBER_INFINITE || n.value.overflow) {
        bits.mantissa = LEADING;
        bits.sign_exponent = 0x7FFF;
    } else {
        bits.mantissa = n.value.mantissa;
        bits.sign_exponent = static_cast<uint16_t>(exponent_field(n.value, LONG_DOUBLE_FORMAT));
    }
    if (n.negative)
        bits.sign_exponent |= 0x8000;
    return __builtin_bit_cast(long double, bits);
}

}  // namespace

template <typename Char> float text_to_float(const Char *nptr, Char **endptr)
{
    scanned_number n = read_number(nptr, endptr, FLOAT_FORMAT);
    return __builtin_bit_cast(float, static_cast<uint32_t>(ieee_bits(n, FLOAT_FORMAT, 32)));
}

template <typename Char> double text_to_double(const Char *nptr, Char **endptr)
{
    scanned_number n = read_number(nptr, endptr, DOUBLE_FORMAT);
    return __builtin_bit_cast(double, ieee_bits(n, DOUBLE_FORMAT, 64));
}

template <typename Char> long double text_to_long_double(const Char *nptr, Char **endptr)
{
    scanned_number n = read_number(nptr, endptr, LONG_DOUBLE_FORMAT);
    return long_double_from(n);
}

template float text_to_float(const unsigned char *, unsigned char **);
template double text_to_double(const unsigned char *, unsigned char **);
template long double text_to_long_double(const unsigned char *, unsigned char **);
template float text_to_float(const wchar_t *, wchar_t **);
template double text_to_double(const wchar_t *, wchar_t **);
template long double text_to_long_double(const wchar_t *, wchar_t **);

}  // namespace libc

extern "C" {

[[gnu::weak]] float strtof(const char *nptr, char **endptr)
{
    return libc::text_to_float(reinterpret_cast<const unsigned char *>(nptr),
                               reinterpret_cast<unsigned char **>(endptr));
}

[[gnu::weak]] double strtod(const char *nptr, char **endptr)
{
    return libc::text_to_double(reinterpret_cast<const unsigned char *>(nptr),
                                reinterpret_cast<unsigned char **>(endptr));
}

[[gnu::weak]] long double strtold(const char *nptr, char **endptr)
{
    return libc::text_to_long_double(reinterpret_cast<const unsigned char *>(nptr),
                                     reinterpret_cast<unsigned char **>(endptr));
}

[[gnu::weak]] double atof(const char *nptr) { return strtod(nptr, nullptr); }

}  // extern "C"
