// Fixed-point numbers of a few hundred to about two thousand bits, on the
// stack, for the exact last step of the correctly rounded functions: each
// operation's error is bounded and the bounds travel with the values.
#ifndef LIBC_MATH_MULTI_H
#define LIBC_MATH_MULTI_H

#include <stdint.h>

namespace libc::fp::multi {

constexpr int MAX_LIMBS = 34;

// A two's-complement integer of n limbs (the least significant first)
// times 2^-(64 (n - 1)): the top limb is the integer part, the others the
// fraction, whose last bit is the number's unit.
struct fixed {
    int n;
    uint64_t w[MAX_LIMBS];
};

// A fixed value and a bound on its distance from the exact value it
// stands for, in units.
struct approx {
    fixed v;
    double err;
};

inline int fraction_bits(int n) { return 64 * (n - 1); }

// ---- plain values ----
void set_int(fixed &r, int n, long k);
// x exactly when its bits fit, else truncated: returns the error (0 or 1
// unit); |x| < 2^62.
double set_double(fixed &r, int n, double x);
bool is_negative(const fixed &a);
bool is_zero(const fixed &a);
// An upper bound of |a|, and a's value to about double precision.
double magnitude(const fixed &a);
double to_double(const fixed &a);

// ---- values with their error bounds ----
approx constant(int n, const uint64_t *limbs);  // a table of big_constants.h
approx exact_int(int n, long k);
approx exact_double(int n, double x);
approx add(const approx &a, const approx &b);
approx sub(const approx &a, const approx &b);
approx neg(const approx &a);
approx mul(const approx &a, const approx &b);
approx mul_int(const approx &a, long k);
approx div_int(const approx &a, uint64_t d);
approx div(const approx &a, const approx &b);  // |b| well away from 0
approx sqrt(const approx &a);                  // a >= 0
approx shift(const approx &a, int s);          // a * 2^s

// |a| into out (a.n limbs); whether a is negative.
bool absolute(const fixed &a, uint64_t *out);
// The place of the top bit of the unsigned n-limb w (-1 for zero).
int top_bit(const uint64_t *w, int n);
// e with 2^e <= a < 2^(e+1), for a > 0.
int binary_exponent(const fixed &a);

// The integer square root of the unsigned n-limb N: floor(sqrt(N)) in
// root (n limbs), and whether it is exact.
void isqrt(const uint64_t *N, int n, uint64_t *root, bool *exact);

}  // namespace libc::fp::multi

#endif
