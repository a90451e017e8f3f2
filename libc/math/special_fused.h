// First evaluations of erfc, lgamma and the Bessel functions J0, J1, Y0,
// Y1 in double with fused multiply-add (call them only when has_fma()):
// each gives its result, rounded in the current mode, only when its
// derived error bound decides the rounding, and false otherwise, when the
// caller goes on to its double-double evaluation.
#ifndef LIBC_MATH_SPECIAL_FUSED_H
#define LIBC_MATH_SPECIAL_FUSED_H

namespace libc::fp {

// erfc x for 1/2 <= x < 26.5 (where it is normal).
bool erfc_fused(double x, double *out);
// log gamma x for 2^-1022 <= x < 2^52.
bool lgamma_fused(double x, double *out);
// J0 or J1 (y false), Y0 or Y1 (y true) of 0 < x < 2^1000.
bool bessel_fused(double x, int order, bool y, double *out);

}  // namespace libc::fp

#endif
