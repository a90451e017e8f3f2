// The lean logarithm: log(x (1 + rho) 2^k) for a positive normal x from
// one table lookup, an exact reduction and a series in double, with an
// error bound that decides most roundings.  log, log2, log10, log1p, pow,
// asinh, acosh and atanh take their fast answers from it.
#ifndef LIBC_MATH_LOG_LEAN_H
#define LIBC_MATH_LOG_LEAN_H

#include "libc/math/kernels.h"
#include "libc/math/log_tables.h"

namespace libc::fp {

// A fast answer and whether its bound decided the rounding.
struct rounded {
    double value;
    bool decided;
};

// The functions' fast answers for the arguments each takes (any other
// argument gives an undecided answer): log, log2 and log10 of a positive
// normal x != 1; log1p of 2^-54 <= |x| < 2^1000, x > -1; pow of a positive
// normal x != 1 and 2^-60 <= |y| < 2^64; asinh of 2^-26 <= |x| < inf;
// acosh of 1 < x < inf; atanh of 2^-27 <= |x| < 1.
rounded lean_log(double x);
rounded lean_log2(double x);
rounded lean_log10(double x);
rounded lean_log1p(double x);
rounded lean_pow(double x, double y);
rounded lean_asinh(double x);
rounded lean_acosh(double x);
rounded lean_atanh(double x);

// The evaluations come in two forms: with fused multiply-add (FMA true,
// inlined into functions built for it, chosen where the processor has it)
// and without.  An FMA rounds once where the plain form rounds twice, so
// the error bounds below, derived for the plain form, hold for both.
template <bool FMA> [[gnu::always_inline]] inline double mul_add(double a, double b, double c)
{
    if constexpr (FMA)
        return __builtin_fma(a, b, c);
    else
        return a * b + c;
}

template <bool FMA> [[gnu::always_inline]] inline dd exact_product(double a, double b)
{
    if constexpr (FMA) {
        double p = a * b;
        return {p, __builtin_fma(a, b, -p)};
    } else {
        return two_prod(a, b);
    }
}

// m r - 1 exactly, for m in [0.705, 1.41) and a table's r of at most 9
// bits: it is a double (the table's check), so the FMA's one rounding is
// exact; without FMA m's top 26 bits times r and its low 27 times r are
// exact, the first less 1 is exact (the product lies within [1/2, 2]) and
// so is their sum.
template <bool FMA> [[gnu::always_inline]] inline double log_reduced(double m, double r)
{
    if constexpr (FMA) {
        return __builtin_fma(m, r, -1.0);
    } else {
        double m_hi = double_of(bits_of(m) & ~((1ULL << 27) - 1));
        return (m_hi * r - 1) + (m - m_hi) * r;
    }
}

// hi + lo + log(1 + z), where hi is 0 or outweighs z (|hi| >= |z| and
// |hi + z| > z^2, the table's check), |z| <= 2^-7.57 and lo is far below
// hi, as v.hi + v.lo (v.lo unnormalised) with an absolute error below
// *bound.
//
// log(1 + z) = z - z^2/2 + z^3 q(z), q = 1/3 - z/4 + ... - z^7/10: hi + z
// and then - z^2/2 (z^2 exact) are summed exactly, the rest in double.
// The errors, to nearest (doubled in the directed modes, where the exact
// steps are no longer quite exact and each rounding may cost a whole
// unit):
//  - p = z^3 q: q, about 1/3, within 3.6 units of 2^-53 of itself (1/3's
//    own rounding, three sums; the terms times w = z^2 add less), then
//    three more roundings (w, z w, p): within 6.6 units, 2^-50.3 |p|; in
//    the directed modes, with the final sum's rounding, 2^-49.07 |p|;
//  - the series left at z^10: z^11/11 <= 2^-86.7, below 2^-78 |hi| where
//    hi != 0 (|hi| >= 2^-8.01 then: the least table term, or e ln 2), and
//    below 2^-83 |v| for hi = 0 (v within 1% of z);
//  - the table's -log r (2^-97), e times ln 2's low part and its rounding
//    (|e| 2^-96), the sums of lo (below 2^-94 |e| + 2^-95): together far
//    below 2^-78 |hi|, and nothing where hi = 0 (lo is the caller's rho
//    alone, added exactly);
//  - the three roundings of the small terms' sum: below 2^-100 |v|, and
//    rho's share (see log_lean).
// All but the first stay below 2^-75 |v| + 2^-78 |hi| <= 2^-74 |v|, since
// |hi| <= 4 |v|: the table's check where e = 0, and otherwise hi and v
// both lie within 2^-7.5 of log x, |log x| >= 0.34.
template <bool FMA> [[gnu::always_inline]] inline dd log_series(double hi, double lo, double z, double *bound)
{
    dd s = fast_two_sum(hi, z);
    dd square = exact_product<FMA>(z, z);
    dd t = fast_two_sum(s.hi, -0.5 * square.hi);
    double w = square.hi;
    double q01 = mul_add<FMA>(z, -0x1p-2, 0x1.5555555555555p-2);
    double q23 = mul_add<FMA>(z, -0x1.5555555555555p-3, 0x1.999999999999ap-3);
    double q45 = mul_add<FMA>(z, -0x1p-3, 0x1.2492492492492p-3);
    double q67 = mul_add<FMA>(z, -0x1.999999999999ap-4, 0x1.c71c71c71c71cp-4);
    double q = mul_add<FMA>(w * w, mul_add<FMA>(w, q67, q45), mul_add<FMA>(w, q23, q01));
    double p = z * w * q;
    double rest = (s.lo + t.lo) + (lo - 0.5 * square.lo);
    *bound = __builtin_fabs(p) * 0x1p-49 + __builtin_fabs(t.hi) * 0x1p-74;
    return {t.hi, rest + p};
}

// Whether x is positive, normal and finite.
inline bool positive_normal(double x) { return bits_of(x) - 0x0010000000000000ULL < 0x7fe0000000000000ULL; }

// log(x (1 + rho) 2^k) for a positive normal x, |rho| <= 2^-50 and |k| <=
// 64: x = m 2^e with m in [0.705, 1.41), m r = 1 + z exactly, and
//   log = (e + k) ln 2 - log r + log(1 + z) + rho,
// (e + k) LN2_HI - log r's multiple of 2^-42 summed exactly (both are
// multiples of 2^-42 below 2^11).  *bound leaves out rho's share: its
// roundings here (3 units of 2^-53 of rho, doubled in the directed modes)
// and the neglected -rho^2/2, together below 2^-49 |rho|; a caller with a
// rho adds that, and the error in rho itself.
template <bool FMA> [[gnu::always_inline]] inline dd log_lean(double x, double rho, int k, double *bound)
{
    using namespace log_tables;
    uint64_t b = bits_of(x);
    uint64_t u = b - BASE;
    int e = static_cast<int>(static_cast<int64_t>(u) >> 52) + k;
    const entry &row = table[(u >> 45) & 127];
    double m = double_of(b - (u & 0xfff0000000000000ULL));
    double z = log_reduced<FMA>(m, row.inverse);
    double de = e;
    double hi = mul_add<FMA>(de, LN2_HI, row.minus_log_hi);
    double lo = mul_add<FMA>(de, LN2_LO, row.minus_log_lo) + rho;
    return log_series<FMA>(hi, lo, z, bound);
}

}  // namespace libc::fp

#endif
