// The last step of the correctly rounded double functions: the
// double-double answer taken when its bound decides the rounding, and
// otherwise an exact evaluation at rising precision until the rounding is
// decided (Ziv's loop).
#ifndef LIBC_MATH_LAST_RESORT_H
#define LIBC_MATH_LAST_RESORT_H

#include "libc/math/fp.h"

namespace libc::fp {

enum class cr_function {
    exp, exp2, exp10, expm1, log, log2, log10, log1p, pow,
    sin, cos, tan, asin, acos, atan, atan2,
    sinh, cosh, tanh, asinh, acosh, atanh, cbrt, hypot,
};

// f(x) (f(x, y) for pow, atan2 and hypot) correctly rounded in the
// current rounding mode, subnormal results included, with the flags and
// errno of that rounding.  x and y are past f's special cases: finite,
// inside f's domain, not an argument the caller answers directly (a zero,
// exp's overflow range ...).
double correctly_rounded(cr_function f, double x, double y = 0);

// The same rounded to float, for the float forms (x and y floats' values).
float correctly_rounded_float(cr_function f, double x, double y = 0);

// The relative error the double-double kernels are held to: see
// last_resort.cpp.
constexpr double DD_BOUND = 0x1p-72;

// (v.hi + v.lo) * 2^k, the double-double value of f(x, y), rounded when
// every value within DD_BOUND of it rounds alike; otherwise the exact
// evaluation's answer.
double finish_or_exact(dd v, int k, cr_function f, double x, double y = 0);
inline double finish_or_exact(dd v, cr_function f, double x, double y = 0)
{
    return finish_or_exact(v, 0, f, x, y);
}

// (v.hi + v.lo), the value of the float form of f at (x, y) within bound
// of itself (DD_BOUND for the double-double kernels, the fast paths' own
// relative bound otherwise), rounded to float when every value within
// bound of it rounds alike; otherwise the exact evaluation's answer.
float to_float_near_boundary(dd v, cr_function f, double x, double y, double bound);
inline float to_float_or_exact(dd v, cr_function f, double x, double y = 0, double bound = DD_BOUND)
{
    // Where v.hi is a normal float's value at least two of its own last
    // places from a float or a midpoint, v (within one such place of v.hi)
    // and every value within bound <= 2^-58 of v (a thirty-second of such
    // a place) round as v.hi does.
    uint64_t bits = bits_of(v.hi), magnitude = bits & ~(1ULL << 63), place = bits & 0x0fffffff;
    if (place >= 2 && place <= 0x0ffffffe && magnitude >= 0x3810000000000000ULL &&
        magnitude < 0x47e0000000000000ULL && bound <= 0x1p-58)
        return static_cast<float>(v.hi);
    return to_float_near_boundary(v, f, x, y, bound);
}

}  // namespace libc::fp

#endif
