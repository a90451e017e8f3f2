// Fast paths for processors with fused multiply-add (call them only when
// has_fma()): each evaluates in double with a few exact products, and
// gives its result, rounded in the current mode, only when its derived
// error bound decides the rounding; a NaN otherwise, and the caller takes
// its general path.
#ifndef LIBC_MATH_FUSED_H
#define LIBC_MATH_FUSED_H

namespace libc::fp {

// Any argument; a NaN outside 2^-27 <= |x| < 2^20 (sin, cos, tan), 2^-26
// <= |x| < 1 (asin), 2^-30 <= |x| < 1 (acos) and 2^-27 <= |x| < 2^54
// (atan).
double sin_fused(double x);
double cos_fused(double x);
double tan_fused(double x);
double asin_fused(double x);
double acos_fused(double x);
double atan_fused(double x);
// atan2 of any y and x; a NaN unless both magnitudes lie in 2^-1000 ...
// 2^1001 with exponents at most 60 apart.
double atan2_fused(double y, double x);
// cbrt of any x (a NaN for zeros, subnormals, infinities and NaNs); hypot
// of any x and y (a NaN unless both magnitudes lie in 2^-450 ... 2^500).
double cbrt_fused(double x);
double hypot_fused(double x, double y);

}  // namespace libc::fp

#endif
