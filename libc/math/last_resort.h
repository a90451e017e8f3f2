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

// The relative error the double-double kernels are held to: see
// last_resort.cpp.
constexpr double DD_BOUND = 0x1p-80;

// (v.hi + v.lo) * 2^k, the double-double value of f(x, y), rounded when
// every value within DD_BOUND of it rounds alike; otherwise the exact
// evaluation's answer.
double finish_or_exact(dd v, int k, cr_function f, double x, double y = 0);
inline double finish_or_exact(dd v, cr_function f, double x, double y = 0)
{
    return finish_or_exact(v, 0, f, x, y);
}

}  // namespace libc::fp

#endif
