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

// A fast path's answer: the rounded value, when its bound decides it.
struct answer {
    double value;
    bool decided;
};

constexpr answer UNDECIDED = {0, false};

// v rounded, when v +- |v.hi| * relative rounds to one double (the bound
// taken with v's sign changes nothing).
[[gnu::always_inline]] inline answer decide(dd v, double relative)
{
    double bound = v.hi * relative;
    double low = v.hi + (v.lo - bound), high = v.hi + (v.lo + bound);
    return {low, low == high};
}

// a's value when decided, else the general path's answer for x.
[[gnu::always_inline]] inline double or_general(answer a, double (*general)(double), double x)
{
    return a.decided ? a.value : general(x);
}

[[gnu::always_inline]] inline double or_general(answer a, double (*general)(double, double), double x, double y)
{
    return a.decided ? a.value : general(x, y);
}

}  // namespace libc::fp::fused

#endif
