// The lean logarithm: log(x 2^k) + rho for a positive normal x from
// one table lookup, an exact reduction and a series in double, with an
// error bound that decides most roundings.  log, log2, log10, log1p, pow,
// asinh, acosh and atanh take their fast answers from it.
#ifndef LIBC_MATH_LOG_LEAN_H
#define LIBC_MATH_LOG_LEAN_H

#include "libc/math/kernels.h"
#include "libc/math/log_tables.h"

namespace libc::fp {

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
//  - p = z^3 q, as z w (q01 + w q23) + z w w^2 (q45 + w q67) with w = z^2
//    rounded: q01 + w q23, about 1/3, within 3.6 units of 2^-53 of itself
//    (1/3's own rounding, three sums; the terms times w add less), w, z w,
//    their product and the last sum four more: 2^-50.07 |p|; in the
//    directed modes, with the final sum's rounding, 2^-48.9 |p|, below
//    2^-50 |z w| as |q| < 0.335;
//  - the series left at z^10: z^11/11 <= 2^-86.7, below 2^-78 |hi| where
//    hi != 0 (|hi| >= 2^-8.01 then: the least table term, or e ln 2), and
//    below 2^-83 |v| for hi = 0 (v within 1% of z);
//  - the table's -log r (2^-97), e times ln 2's low part and its rounding
//    (|e| 2^-96), the sums of lo (below 2^-94 |e| + 2^-95): together far
//    below 2^-78 |hi|, and nothing where hi = 0 (lo is the caller's rho
//    alone, added exactly);
//  - the three roundings of the small terms' sum: below 2^-100 |v|, and
//    rho's share (see log_lean).
// All but the first stay below 2^-75 |v| + 2^-78 |hi| <= 2^-74 (|hi| + |z|),
// as |v| <= 1.003 (|hi| + |z|); and 2^-50 |z w| <= 2^-65.14 |z| (|z|^2 <=
// 2^-15.14), so that 2^-65 |z| + 2^-74 |hi| bounds the whole.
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
    double zw = z * w;
    double p = mul_add<FMA>(zw * (w * w), mul_add<FMA>(w, q67, q45), zw * mul_add<FMA>(w, q23, q01));
    double early = mul_add<FMA>(-0.5, square.lo, lo) + s.lo;
    *bound = mul_add<FMA>(__builtin_fabs(z), 0x1p-65, __builtin_fabs(hi) * 0x1p-74);
    return {t.hi, (early + p) + t.lo};
}

// Whether x is positive, normal and finite.
inline bool positive_normal(double x) { return bits_of(x) - 0x0010000000000000ULL < 0x7fe0000000000000ULL; }

// x = m 2^e, m in [0.705, 1.41) and in interval i, e + k, and z = m r - 1
// exactly.
struct log_reduction {
    int e;
    unsigned i;
    double z;
};

template <bool FMA> [[gnu::always_inline]] inline log_reduction log_reduce(double x, int k)
{
    using namespace log_tables;
    uint64_t b = bits_of(x);
    uint64_t u = b - BASE;
    unsigned i = (u >> 45) & 127;
    double m = double_of(b - (u & 0xfff0000000000000ULL));
    return {static_cast<int>(static_cast<int64_t>(u) >> 52) + k, i, log_reduced<FMA>(m, table[i].inverse)};
}

// log(x 2^k) + rho for a positive normal x, |rho| <= 2^-20 and |k| <= 64
// (a caller passes as rho the logarithm of its argument's relative low
// part d, or d itself for |d| <= 2^-50, the -d^2/2 left out below
// 2^-51 |d|): x = m 2^e with m in [0.705, 1.41), m r = 1 + z exactly, and
//   log = (e + k) ln 2 - log r + log(1 + z) + rho,
// (e + k) LN2_HI - log r's multiple of 2^-42 summed exactly (both are
// multiples of 2^-42 below 2^11).  *bound leaves out rho's share, its
// roundings here (3 units of 2^-53 of rho, doubled in the directed
// modes), below 2^-49 |rho|; a caller with a rho adds that, and the error
// in rho itself.
template <bool FMA, bool WITH_RHO = true>
[[gnu::always_inline]] inline dd log_lean(double x, double rho, int k, double *bound)
{
    using namespace log_tables;
    log_reduction a = log_reduce<FMA>(x, k);
    double de = a.e;
    double hi = mul_add<FMA>(de, LN2_HI, table[a.i].minus_log_hi);
    double lo = mul_add<FMA>(de, LN2_LO, table[a.i].minus_log_lo);
    if constexpr (WITH_RHO)
        lo += rho;
    return log_series<FMA>(hi, lo, a.z, bound);
}

// log(1 + z) - z = z^2 (-1/2 + z/3 - ... - z^6/8) in double, its even and
// odd parts in w = z^2 rounded, for the quick tries below.
template <bool FMA> [[gnu::always_inline]] inline double quick_series(double z)
{
    double w = z * z;
    double even = mul_add<FMA>(w, mul_add<FMA>(w, mul_add<FMA>(w, -0x1p-3, -0x1.5555555555555p-3), -0x1p-2), -0.5);
    double odd = mul_add<FMA>(w, mul_add<FMA>(w, 0x1.2492492492492p-3, 0x1.999999999999ap-3), 0x1.5555555555555p-2);
    return w * mul_add<FMA>(z, odd, even);
}

// The quick first try for e + k != 0, where |log| >= 0.34: the same
// reduction, hi + z summed exactly and log(1 + z) - z = z^2 (-1/2 + z/3 -
// ... - z^6/8) in double.  Its errors, to nearest: the series left at z^8,
// |z|^9/9 <= 2^-71.3; the polynomial (even and odd parts in w = z^2
// rounded, within 2.5 units of 2^-53 of its value, about -1/2) and its
// product with w, within 2^-50.8 of the term, below 2^-16.1: 2^-66.9; the
// low part's two sums, 2^-69; ln 2's and the table's low parts with their
// roundings, below |e| 2^-96.  Doubled in the directed modes, all below
// 2^-65.5 + |e| 2^-95 <= 2^-63.5 |hi| (|hi| >= 0.346 and 0.346 |e|).  rho
// as in log_lean.  False where e + k = 0, for log_lean.
template <bool FMA, bool WITH_RHO = true>
[[gnu::always_inline]] inline bool log_quick(double x, double rho, int k, dd *v, double *bound)
{
    using namespace log_tables;
    log_reduction a = log_reduce<FMA>(x, k);
    if (a.e == 0)
        return false;
    double z = a.z, de = a.e;
    double hi = mul_add<FMA>(de, LN2_HI, table[a.i].minus_log_hi);
    double lo = mul_add<FMA>(de, LN2_LO, table[a.i].minus_log_lo);
    if constexpr (WITH_RHO)
        lo += rho;
    dd s = fast_two_sum(hi, z);
    double p = quick_series<FMA>(z);
    *v = {s.hi, (s.lo + lo) + p};
    *bound = __builtin_fabs(hi) * 0x1.6ap-64;  // 2^-63.5
    return true;
}

// log2 x's quick try the same way, for e != 0: e - log2 r exactly (both
// multiples of 2^-42), plus c z (c = 1/ln 2 = c.hi + c.lo; z c.hi exact,
// their sum exact) and c times log_quick's series.  Its errors, to
// nearest: 1.443 times log_quick's (2^-66.4 for the polynomial, 2^-70.8
// for the series left out), c.lo times the series (2^-72), the low part's
// three sums (2^-68.5), the table's low part (2^-97); doubled in the
// directed modes, all below 2^-65 <= 2^-63.5 |hi| (|hi| >= 0.5).
template <bool FMA> [[gnu::always_inline]] inline bool log2_quick(double x, dd *v, double *bound)
{
    using namespace log_tables;
    constexpr double C_HI = 0x1.71547652b82fep+0, C_LO = 0x1.777d0ffda0d24p-56;
    log_reduction a = log_reduce<FMA>(x, 0);
    if (a.e == 0)
        return false;
    unsigned i = a.i;
    double z = a.z;
    double hi = static_cast<double>(a.e) + table2[i].minus_log2_hi;
    dd zc = exact_product<FMA>(z, C_HI);
    dd s = fast_two_sum(hi, zc.hi);
    double p = quick_series<FMA>(z);
    double lo = mul_add<FMA>(z, C_LO, table2[i].minus_log2_lo + zc.lo) + s.lo;
    *v = {s.hi, mul_add<FMA>(p, C_HI, lo)};
    *bound = __builtin_fabs(hi) * 0x1.6ap-64;  // 2^-63.5
    return true;
}

// log x alone.
template <bool FMA> [[gnu::always_inline]] inline dd log_lean(double x, double *bound)
{
    return log_lean<FMA, false>(x, 0, 0, bound);
}

// The general evaluations the public functions fall back on, for every
// argument (their special cases, errno and flags included).
double log_general(double x);
double log2_general(double x);
double log10_general(double x);
double log1p_general(double x);
double pow_general(double x, double y);
double asinh_general(double x);
double acosh_general(double x);
double atanh_general(double x);

}  // namespace libc::fp

#endif
