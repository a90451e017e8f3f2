// Fast paths for processors with fused multiply-add (call them only when
// has_fma()): each evaluates in double with a few exact products, and
// gives its result, rounded in the current mode, when its derived error
// bound decides the rounding; otherwise (and for the arguments outside its
// range) it hands the argument on to the function's general path.
#ifndef LIBC_MATH_FUSED_H
#define LIBC_MATH_FUSED_H

namespace libc::fp {

// The ranges the fast paths take: 2^-27 <= |x| < 2^20 (sin, cos, tan),
// 2^-26 <= |x| < 1 (asin), 2^-30 <= |x| < 1 (acos), 2^-27 <= |x| < 2^54
// (atan), both magnitudes in 2^-1000 ... 2^1001 with exponents at most 60
// apart (atan2), normal x (cbrt), both magnitudes in 2^-450 ... 2^500
// (hypot).
double sin_fused(double x);
double cos_fused(double x);
double tan_fused(double x);
double asin_fused(double x);
double acos_fused(double x);
double atan_fused(double x);
double atan2_fused(double y, double x);
double cbrt_fused(double x);
double hypot_fused(double x, double y);

// The general paths, for every argument (trig.cpp, roots.cpp).
double sin_general(double x);
double cos_general(double x);
double tan_general(double x);
double asin_general(double x);
double acos_general(double x);
double atan_general(double x);
double atan2_general(double y, double x);
double cbrt_general(double x);
double hypot_general(double x, double y);

}  // namespace libc::fp

#endif
