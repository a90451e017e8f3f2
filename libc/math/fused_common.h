// What the fused multiply-add paths of the circular functions, cbrt and
// hypot share.  Everything here is inlined into code built for processors
// with FMA (and the square root's instruction is AVX's): call it only there.
#ifndef LIBC_MATH_FUSED_COMMON_H
#define LIBC_MATH_FUSED_COMMON_H

#include "libc/math/fp.h"

namespace libc::fp::fused {

[[gnu::always_inline]] inline double fmad(double a, double b, double c) { return mul_add<true>(a, b, c); }

[[gnu::always_inline]] inline dd exact_product(double a, double b) { return fp::exact_product<true>(a, b); }

[[gnu::always_inline]] inline double root(double x)
{
    asm("vsqrtsd %1, %1, %0" : "=x"(x) : "x"(x));
    return x;
}

// What a fast path answers when its bound does not decide the rounding.
constexpr double UNDECIDED = __builtin_nan("");

// v rounded, when v +- |v.hi| * relative rounds to one double (the bound
// taken with v's sign changes nothing); UNDECIDED when it does not.
[[gnu::always_inline]] inline double decide(dd v, double relative)
{
    double bound = v.hi * relative;
    double low = v.hi + (v.lo - bound), high = v.hi + (v.lo + bound);
    return low == high ? low : UNDECIDED;
}

// r when it is an answer, else the general path's answer for x.
[[gnu::always_inline]] inline double or_general(double r, double (*general)(double), double x)
{
    return r == r ? r : general(x);
}

[[gnu::always_inline]] inline double or_general(double r, double (*general)(double, double), double a, double b)
{
    return r == r ? r : general(a, b);
}

}  // namespace libc::fp::fused

#endif
