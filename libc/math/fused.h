// Fast paths for processors with fused multiply-add (call them only when
// has_fma()): each evaluates in double with a few exact products, and
// gives its result, rounded in the current mode, only when its derived
// error bound decides the rounding; false otherwise, and the caller takes
// its general path.
#ifndef LIBC_MATH_FUSED_H
#define LIBC_MATH_FUSED_H

namespace libc::fp {

// Any argument; false outside 2^-27 <= |x| < 2^20 (sin, cos, tan), 2^-26
// <= |x| < 1 (asin), 2^-30 <= |x| < 1 (acos) and 2^-27 <= |x| < 2^54
// (atan).
bool sin_fused(double x, double *out);
bool cos_fused(double x, double *out);
bool tan_fused(double x, double *out);
bool asin_fused(double x, double *out);
bool acos_fused(double x, double *out);
bool atan_fused(double x, double *out);
// atan2 for finite non-zero x and y.
bool atan2_fused(double y, double x, double *out);
// cbrt of any x (false for zeros, subnormals, infinities and NaNs); hypot
// of any x and y (false unless both magnitudes lie in 2^-450 ... 2^500).
bool cbrt_fused(double x, double *out);
bool hypot_fused(double x, double y, double *out);

}  // namespace libc::fp

#endif
