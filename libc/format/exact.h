// Exact decimal expansions of binary floating-point values, for the
// conversions that print every digit a value has: mantissa × 2^exponent
// held as a big number in base 10^9 with the decimal point at a known
// digit.  Fixed size, on the caller's stack; nothing is allocated.
#ifndef LIBC_FORMAT_EXACT_H
#define LIBC_FORMAT_EXACT_H

#include <stdint.h>

#include "libc/format/sink.h"

namespace libc {

// Enough for the x87 long double's smallest subnormal, a 64-bit mantissa
// times 5^16445 (about 11,520 digits), and for a unit added at any digit
// down to its point (16,445 digits); its largest value has about 4,933.
constexpr int EXACT_LIMBS = 1830;
constexpr uint32_t EXACT_BASE = 1000000000;

struct exact_decimal {
    uint32_t limb[EXACT_LIMBS];  // base 10^9, least significant first
    int length;                  // limbs in use; 0 for zero
    // The point stands this many digits above digit 0; when negative, that
    // many zeros follow digit 0 before the point (exact_set_decimal only,
    // for the exponent style, which shows no digit beyond the number's).
    int fraction_digits;
};

// d = mantissa × 2^exponent, exactly, for any double or x87 long double
// (exponent from -16445 to 16320).
void exact_set(exact_decimal &d, uint64_t mantissa, int exponent);

// d = digits × 10^-point; a negative point is kept as it is, not
// expanded (see fraction_digits).
void exact_set_decimal(exact_decimal &d, uint64_t digits, int point);

// How many digits d has from its most significant non-zero one down to
// digit 0; 0 for zero.
int exact_digit_count(const exact_decimal &d);

// Digit i, counted from the least significant (0); 0 beyond the number.
int exact_digit(const exact_decimal &d, int i);

// Whether any digit below i is non-zero.
bool exact_nonzero_below(const exact_decimal &d, int i);

// d += 10^i, for i >= 0.
void exact_add_unit(exact_decimal &d, int i);

// Emits digits high - 1 down to low (both may lie beyond the number,
// which gives '0's), most significant first.
void exact_put_digits(format_sink *sink, const exact_decimal &d, int high, int low);

}  // namespace libc

#endif
