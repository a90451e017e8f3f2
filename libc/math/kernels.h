// The double-double kernels the elementary functions are built on, each
// with a relative error of a few units of 2^-104 on its range, and the
// final roundings to double and float.
#ifndef LIBC_MATH_KERNELS_H
#define LIBC_MATH_KERNELS_H

#include "libc/math/fp.h"

namespace libc::fp {

// 2^k as a double, for -1074 <= k <= 1023.
inline double pow2(int k)
{
    if (k >= -1022)
        return double_of(static_cast<uint64_t>(k + 1023) << 52);
    return double_of(1ULL << (k + 1074));
}

// The integer nearest x (halves away from zero), in any rounding mode,
// for |x| < 2^62.
inline long nearest_int(double x) { return static_cast<long>(x < 0 ? x - 0.5 : x + 0.5); }

// (x.hi + x.lo) * 2^k, exactly while no part leaves the normal range.
inline dd scaled(dd x, int k) { return {x.hi * pow2(k), x.lo * pow2(k)}; }

// e^x as v * 2^k, v within [0.7, 1.5]; |x.hi| < 2^10 * ln 2.
dd exp_kernel(dd x, int *k);

// The fast paths: e^x as v * 2^k with a relative error below 2^-64 (x.hi
// normal, |x.hi| < 708, |x.lo| <= 2^-50 |x.hi|); log x (x normal) with an
// absolute error below *bound.  Their answer is taken only when the bound
// decides the rounding.
dd exp_fast(dd x, int *k);
dd log_fast(double x, double *bound);
// atan x for 0 <= x (x.lo <= 2^-52 x.hi), with a relative error below
// 2^-66.
dd atan_fast(dd x);
// sin and cos of |r| <= pi/4 with a relative error below 2^-66.
void sincos_fast(dd r, dd *s, dd *c);
// e^x - 1 for 2^-54 <= |x|, -40 <= x < 700, with an absolute error
// below *bound.
dd expm1_fast(double x, double *bound);
// v rounded, when both ends of v +- bound round alike; false when they do
// not.
inline bool rounds_surely(dd v, double bound, double *out)
{
    double low = v.hi + (v.lo - bound), high = v.hi + (v.lo + bound);
    *out = low;
    return low == high;
}
inline double relative_bound(dd v) { return (v.hi < 0 ? -v.hi : v.hi) * 0x1p-63; }

// e^r - 1 for |r| <= ln2/128, with a small relative error.
dd expm1_series(dd r);

// log(x) for a positive normal x.hi.
dd log_kernel(dd x);
// log(1 + z) for |z| <= 2^-8, and log(1 + u) for any u > -1.
dd log1p_series(dd z);
dd log1p_kernel(dd u);

// atan(x) for 0 <= x <= 1.
dd atan_kernel(dd x);

// sin and cos of |r| <= pi/4 (a little more is fine).
void sincos_kernel(dd r, dd *s, dd *c);

// x - q*pi/2 as *r, |*r| <= pi/4, and q mod 4; for a finite x.
int reduce_half_pi(double x, dd *r);
// The same for the value m * 2^e (a long double's significand).
int reduce_half_pi_wide(uint64_t m, int e, dd *r);

// (v.hi + v.lo) * 2^k rounded to double, with overflow and underflow
// reported; v.hi within [2^-100, 2^100] or 0.
double finish(dd v, int k);
inline double finish(dd v) { return finish(v, 0); }

// v rounded to float, with overflow and underflow reported.
float to_float(dd v);
inline float to_float(double v) { return to_float(dd{v, 0}); }

// x moved by far less than its last bit: towards zero (direction < 0) or
// away from it, so that each rounding mode rounds it as it would the
// exact value x +- a tiny amount (x itself to nearest).
double nudge(double x, int direction);

}  // namespace libc::fp

#endif
