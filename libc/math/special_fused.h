// First evaluations of erfc, lgamma and the Bessel functions J0, J1, Y0,
// Y1 in double with fused multiply-add (call them only when has_fma(),
// rounding to nearest): each gives its result only when its derived
// error bound decides the rounding, and false otherwise, when the caller
// goes on to its double-double evaluation.
#ifndef LIBC_MATH_SPECIAL_FUSED_H
#define LIBC_MATH_SPECIAL_FUSED_H

#include "libc/math/fp.h"

namespace libc::fp {

// erf x for 2^-28 <= x < 6 as erf_near in special.cpp evaluates it (within
// 2^-59 of erf), faster.
dd erf_fused(double x);
// erfc x for 1/2 <= x < 26.5 (where it is normal).
bool erfc_fused(double x, double *out);
// log gamma x for 2^-1022 <= x < 2^52; gamma x for 2^-54 <= x < 171.
bool lgamma_fused(double x, double *out);
bool tgamma_fused(double x, double *out);
// J0 or J1 (y false), Y0 or Y1 (y true) of 0 < x < 2^300.
bool bessel_fused(double x, int order, bool y, double *out);
// Jn (y false, x > n) or Yn (y true) of order n >= 2 by the recurrence from
// orders 0 and 1, for 0 < x < 2^300.
bool bessel_order_fused(int n, double x, bool y, double *out);

}  // namespace libc::fp

#endif
