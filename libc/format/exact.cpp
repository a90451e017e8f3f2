#include "libc/format/exact.h"

namespace libc {

namespace {

constexpr uint32_t POWERS_OF_TEN[10] = {1,      10,      100,      1000,      10000,
                                        100000, 1000000, 10000000, 100000000, 1000000000};

// 5^13 is the largest power of five whose product with a limb and a carry
// stays within 64 bits; 2^29 likewise for powers of two.
constexpr uint32_t FIVE_TO_13 = 1220703125;
constexpr int TWO_STEP = 29;

void multiply_small(exact_decimal &d, uint32_t factor)
{
    uint64_t carry = 0;
    for (int i = 0; i < d.length; ++i) {
        uint64_t v = static_cast<uint64_t>(d.limb[i]) * factor + carry;
        carry = v / EXACT_BASE;
        d.limb[i] = static_cast<uint32_t>(v - carry * EXACT_BASE);
    }
    while (carry != 0 && d.length < EXACT_LIMBS) {
        d.limb[d.length++] = static_cast<uint32_t>(carry % EXACT_BASE);
        carry /= EXACT_BASE;
    }
}

}  // namespace

void exact_set(exact_decimal &d, uint64_t mantissa, int exponent)
{
    d.length = 0;
    d.fraction_digits = 0;
    if (mantissa == 0)
        return;
    int zeros = __builtin_ctzll(mantissa);
    mantissa >>= zeros;
    exponent += zeros;
    while (mantissa != 0) {
        d.limb[d.length++] = static_cast<uint32_t>(mantissa % EXACT_BASE);
        mantissa /= EXACT_BASE;
    }
    if (exponent >= 0) {
        for (; exponent >= TWO_STEP; exponent -= TWO_STEP)
            multiply_small(d, 1u << TWO_STEP);
        if (exponent > 0)
            multiply_small(d, 1u << exponent);
        return;
    }
    // m / 2^k = m × 5^k / 10^k.
    int k = -exponent;
    d.fraction_digits = k;
    for (; k >= 13; k -= 13)
        multiply_small(d, FIVE_TO_13);
    uint32_t rest = 1;
    for (; k > 0; --k)
        rest *= 5;
    if (rest != 1)
        multiply_small(d, rest);
}

void exact_set_decimal(exact_decimal &d, uint64_t digits, int point)
{
    d.length = 0;
    d.fraction_digits = point;
    while (digits != 0) {
        d.limb[d.length++] = static_cast<uint32_t>(digits % EXACT_BASE);
        digits /= EXACT_BASE;
    }
}

int exact_digit_count(const exact_decimal &d)
{
    if (d.length == 0)
        return 0;
    uint32_t top = d.limb[d.length - 1];
    int n = 1;
    while (n < 9 && top >= POWERS_OF_TEN[n])
        ++n;
    return 9 * (d.length - 1) + n;
}

int exact_digit(const exact_decimal &d, int i)
{
    if (i < 0 || i / 9 >= d.length)
        return 0;
    return static_cast<int>(d.limb[i / 9] / POWERS_OF_TEN[i % 9] % 10);
}

bool exact_nonzero_below(const exact_decimal &d, int i)
{
    if (i <= 0 || d.length == 0)
        return false;
    int whole = i / 9;
    if (whole >= d.length)
        whole = d.length;
    else if (d.limb[whole] % POWERS_OF_TEN[i % 9] != 0)
        return true;
    for (int k = 0; k < whole; ++k)
        if (d.limb[k] != 0)
            return true;
    return false;
}

void exact_add_unit(exact_decimal &d, int i)
{
    int at = i / 9;
    if (at >= EXACT_LIMBS)
        return;
    while (d.length <= at)
        d.limb[d.length++] = 0;
    uint32_t carry = POWERS_OF_TEN[i % 9];
    for (; carry != 0 && at < d.length; ++at) {
        uint32_t v = d.limb[at] + carry;
        carry = v >= EXACT_BASE ? 1 : 0;
        d.limb[at] = v - carry * EXACT_BASE;
    }
    if (carry != 0 && d.length < EXACT_LIMBS)
        d.limb[d.length++] = carry;
}

void exact_put_digits(format_sink *sink, const exact_decimal &d, int high, int low)
{
    if (high <= low)
        return;
    if (low < 0) {
        // Below digit 0 every digit is '0'.
        int zeros_top = high < 0 ? high : 0;
        if (high > 0)
            exact_put_digits(sink, d, high, 0);
        sink_repeat(sink, '0', static_cast<size_t>(zeros_top - low));
        return;
    }
    int top = 9 * d.length;  // digits at or above this are '0'
    if (high > top) {
        int zeros_end = low > top ? low : top;
        sink_repeat(sink, '0', static_cast<size_t>(high - zeros_end));
        high = zeros_end;
    }
    while (high > low) {
        int l = (high - 1) / 9;
        char text[9];
        uint32_t v = d.limb[l];
        for (int k = 0; k < 9; ++k) {
            text[k] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        // text[k] is digit 9l + k; emit from high - 1 down to the larger of
        // low and 9l.
        int stop = low > 9 * l ? low : 9 * l;
        char out[9];
        int n = 0;
        for (int i = high - 1; i >= stop; --i)
            out[n++] = text[i - 9 * l];
        sink_write(sink, out, static_cast<size_t>(n));
        high = stop;
    }
}

}  // namespace libc
