// The lean first evaluations of exp, exp2, exp10, expm1, sinh, cosh and
// tanh: Tang's table-driven method in double with the leading terms kept
// exact, each answer with an error bound derived below and taken only when
// the bound decides the rounding (see rounds_surely); otherwise the caller
// goes on to its double-double evaluation.  Each function is built twice:
// for processors with fused multiply-add (exact products and fused steps)
// and for the others (Dekker's splitting), within the same bounds.
//
// The common part: x = n ln2/128 + r, |r| <= ln2/256 (+ 2^-50), and
// e^x = 2^(n>>7) * T * e^r with T = 2^((n&127)/128) from exp2_128, a
// double-double within 2^-104 of itself.
//
// The rounding mode: n is the nearest integer in every mode, so the
// reductions are as exact as to nearest; every other rounding may err by
// a whole unit instead of half, which leaves each value well within
// 2^-60 of itself.  Whether or not the test then passes, the answer is
// within 1 ulp.
#ifndef LIBC_MATH_EXP_LEAN_H
#define LIBC_MATH_EXP_LEAN_H

#include "libc/math/exp_tables.h"
#include "libc/math/kernels.h"
#include "libc/math/tables.h"

namespace libc::fp::lean {

// 2^k for -1022 <= k <= 1023, and v * 2^k for a v whose product stays
// normal.
inline double scale_of(int k) { return double_of(static_cast<uint64_t>(k + 1023) << 52); }
inline double times_pow2(double v, int k) { return double_of(bits_of(v) + (static_cast<uint64_t>(k) << 52)); }

// The integer nearest z (|z| < 2^31) in every rounding mode, as a double
// and as *n: rounded to even by the instruction made for it where the
// processor has fused multiply-add (and so SSE4.1), else z +- 1/2
// truncated (halves away from zero, and a z just below 1/2 may give 1).
template <bool Fma> [[gnu::always_inline]] inline double nearest(double z, long *n)
{
    double d;
    if constexpr (Fma) {
        asm("vroundsd $8, %1, %1, %0" : "=x"(d) : "x"(z));
    } else {
        double half = double_of(bits_of(0.5) | (bits_of(z) & (1ULL << 63)));
        d = static_cast<double>(static_cast<long>(z + half));
    }
    *n = static_cast<long>(d);
    return d;
}

inline double magnitude_of(double x) { return double_of(bits_of(x) & ~(1ULL << 63)); }

// Whether low <= |x| < high (false for NaN), in one comparison.
inline bool magnitude_within(double x, double low, double high)
{
    uint64_t magnitude = bits_of(x) & ~(1ULL << 63);
    return magnitude - bits_of(low) < bits_of(high) - bits_of(low);
}

struct reduced {
    double r, r_lo;  // r + r_lo = x - n ln2/128 within 2^-76
    long n;
};

// x = n ln2/128 + r + r_lo for |x| < 2^10 ln2; |r_lo| <= 2^-58.7.
//
// t = x - n C1 is exact: n C1 is (|n| < 2^18, C1 of 29 bits), and when
// n != 0, |x| >= ln2/256 > 2^-9, so x and n C1 are multiples of 2^-61
// while |t| < 2^-8.  n C2 is exact too (C2 of 33 bits); r = t - n C2
// rounded and its error recovered: exactly when |t| >= |n C2|, and else
// (|t| < 2^-24) to within 2^-77.  n C3 (below 2^-58) adds a rounding
// below 2^-110.
template <bool Fma> [[gnu::always_inline]] inline reduced reduce(double x)
{
    long n;
    double dn = nearest<Fma>(x * 0x1.71547652b82fep+7, &n);  // 128/ln2
    double t = mul_add<Fma>(-dn, tables::LN2_128[0], x);
    double r = mul_add<Fma>(-dn, tables::LN2_128[1], t);
    double r_lo = mul_add<Fma>(-dn, tables::LN2_128[2], mul_add<Fma>(-dn, tables::LN2_128[1], t - r));
    return {r, r_lo, n};
}

// e^x ~ (hi + lo) * 2^k, hi + lo within [0.99, 2.02].
struct scaled_value {
    double hi, lo;
    int k;
};

// 2^(n/128) (1 + p) as hi + lo times 2^k, for p = r + rest with
// |r| <= 0.0028 and |rest| <= 2^-17.8:
// T (1 + p) = T.hi + T.hi r + T.lo + T.lo r + T.hi rest + T.lo rest;
// T.hi r is exact, its sum with T.hi exact (|T.hi r| < T.hi); the low
// part's terms are below 2^-17.8 T, so each of its five roundings errs by
// at most 2^-70.8 T, and T.lo rest (left out) is below 2^-70.8 T:
// 6 * 2^-70.8 < 2^-68.2 of T.
template <bool Fma> [[gnu::always_inline]] inline scaled_value rebuild(long n, double r, double rest)
{
    dd table = tables::exp2_128[n & 127];
    dd p = exact_product<Fma>(table.hi, r);
    dd s = fast_two_sum(table.hi, p.hi);
    double lo = s.lo + (p.lo + (table.lo + mul_add<Fma>(table.hi, rest, table.lo * r)));
    return {s.hi, lo, static_cast<int>(n >> 7)};
}

// e^r - 1 - r: r^2 (1/2 + r/6 + ... + r^4/720) in double (by Estrin's
// scheme).  The terms from r^7 on are below 0.0028^7/5040 < 2^-71.7; the
// value is below 2^-17.8 and its roundings (about four units of 2^-53 of
// r^2/2 < 2^-18.9) below 2^-69.9.
template <bool Fma> [[gnu::always_inline]] inline double series_rest(double r)
{
    const dd *c = tables::inverse_factorial;
    double w = r * r;
    double high = mul_add<Fma>(w, c[6].hi, mul_add<Fma>(r, c[5].hi, c[4].hi));
    return w * mul_add<Fma>(w, high, mul_add<Fma>(r, c[3].hi, c[2].hi));
}

// e^(r + r_lo) - 1 - r: the series and r_lo (1 + r); with the
// reduction's 2^-76, r plus it is within 2^-69.4 of e^(r + r_lo) - 1.
template <bool Fma> [[gnu::always_inline]] inline double exp_rest(const reduced &a)
{
    return series_rest<Fma>(a.r) + mul_add<Fma>(a.r, a.r_lo, a.r_lo);
}

// e^x as hi + lo times 2^k, within 2^-68.2 + 2^-69.4 < 2^-67.6 of
// itself.
template <bool Fma> [[gnu::always_inline]] inline scaled_value exp_value(double x)
{
    reduced a = reduce<Fma>(x);
    return rebuild<Fma>(a.n, a.r, exp_rest<Fma>(a));
}

// v rounded when its bound decides (the error of rounding v.lo - bound
// and v.lo + bound, below 2^-70.8 of v, counts in the bound), scaled by
// 2^k into the normal range.
[[gnu::always_inline]] inline bool round_scaled(scaled_value v, double bound, double *out)
{
    double r;
    if (!rounds_surely({v.hi, v.lo}, bound, &r))
        return false;
    *out = times_pow2(r, v.k);
    return true;
}

// The bound for exp_value's answers: 2^-67.6 + 2^-70.8 of the value, and
// hi is within 2^-17 of it.
inline double exp_bound(double hi) { return hi * 0x1p-67; }

// e^x for 2^-54 <= |x| < 708, where e^x is normal.
template <bool Fma> [[gnu::always_inline]] inline bool exp_of(double x, double *out)
{
    if (!magnitude_within(x, 0x1p-54, 708))
        return false;
    scaled_value v = exp_value<Fma>(x);
    return round_scaled(v, exp_bound(v.hi), out);
}

// 2^x for 2^-54 <= |x| < 1022: x = m/128 + f with f exact (|f| <= 2^-8
// and x a multiple of 2^-61 when m != 0), and with T = 2^((m&127)/128),
// r = f ln2:  T (1 + r + rest) = T.hi + f TL.hi + T.lo + f TL.lo
// + T.hi rest + T.lo rest, TL = T ln2 from exp2_128_ln2 (within 2^-104).
// f TL.hi is exact and adds to T.hi exactly; rest is the series at f ln2
// rounded (within 2^-53 of it, which moves rest by less than r 2^-53 r <
// 2^-69.9): with rebuild's roundings, within 2^-67.4.
template <bool Fma> [[gnu::always_inline]] inline bool exp2_of(double x, double *out)
{
    if (!magnitude_within(x, 0x1p-54, 1022))
        return false;
    long m;
    double f = mul_add<Fma>(nearest<Fma>(x * 128, &m), -0x1p-7, x);
    dd table = tables::exp2_128[m & 127], scaled_ln2 = tables::exp2_128_ln2[m & 127];
    double rest = series_rest<Fma>(f * tables::LN2.hi);
    dd p = exact_product<Fma>(f, scaled_ln2.hi);
    dd s = fast_two_sum(table.hi, p.hi);
    double lo = s.lo + (p.lo + (table.lo + mul_add<Fma>(table.hi, rest, f * scaled_ln2.lo)));
    scaled_value v = {s.hi, lo, static_cast<int>(m >> 7)};
    return round_scaled(v, exp_bound(v.hi), out);
}

// 10^x for 2^-56 <= |x| < 307: x ln10 as an exact product plus x LN10.lo
// (an error below 2^-96 with |x ln10| < 707), then e^ of that.  The low
// part, up to 2^-44, is carried into r before the series, which takes
// r_lo's products with r^2 for below 2^-60 r.
template <bool Fma> [[gnu::always_inline]] inline bool exp10_of(double x, double *out)
{
    if (!magnitude_within(x, 0x1p-56, 307))
        return false;
    dd t = exact_product<Fma>(x, tables::LN10.hi);
    reduced a = reduce<Fma>(t.hi);
    dd r = fast_two_sum(a.r, a.r_lo + mul_add<Fma>(x, tables::LN10.lo, t.lo));
    a.r = r.hi;
    a.r_lo = r.lo;
    scaled_value v = rebuild<Fma>(a.n, a.r, exp_rest<Fma>(a));
    return round_scaled(v, exp_bound(v.hi), out);
}

// e^x - 1 for 2^-54 <= |x|, -40 < x < 700, as hi + lo with the bound of
// its error (lo is below 2^-19 of hi, so rounding lo +- the bound adds
// at most 2^-72 of the value).
//
// Near 0 (n = 0, |x| <= 0.0028): x + x^2/2 + x^3 (1/6 + ... + x^5/8!),
// x^2 exact; the terms from x^9 on are below 2^-80 of x, the double part
// (below 2^-19.6 x) errs by four roundings, below 2^-70.6 x.
//
// Elsewhere e^x - 1 = (2^k T.hi - 1) + 2^k T (e^r - 1) + 2^k T.lo, where
// |e^x - 1| >= 0.0027 and 2^k T <= 370 |e^x - 1|: errors relative to
// 2^k T must stay near 2^-72.  So r + r^2/2 is kept exact (r^2 exact,
// r + r^2/2 a double-double) and multiplied by T.hi exactly; 2^k T.hi - 1
// is exact (two_sum) and larger than 2^k T.hi (e^r - 1), so the two add
// exactly.  What is left: the series from r^8 on (below 2^-82), the
// reduction's 2^-76, the roundings of terms below 2^-26 (2^-79 each) and
// of the low part (2^-53 of its size, 2^-105 of the value), the table's
// 2^-104: within 2^-75 2^k T + 2^-104 |e^x - 1|, and 2^-99 is more
// than the last term (|e^x - 1| <= 2^k T + 1).
template <bool Fma> [[gnu::always_inline]] inline dd expm1_value(double x, double *bound)
{
    const dd *c = tables::inverse_factorial;
    reduced a = reduce<Fma>(x);
    double r = a.r, w = r * r;
    dd square = exact_product<Fma>(r, r);
    double cube = r * square.hi;
    // 1/6 + r/24 + r^2/120 + r^3/720 (+ r^4/5040 + r^5/40320 near 0)
    double low_terms = mul_add<Fma>(w, mul_add<Fma>(r, c[6].hi, c[5].hi), mul_add<Fma>(r, c[4].hi, c[3].hi));
    if (a.n == 0) {
        double q = mul_add<Fma>(w * w, mul_add<Fma>(r, c[8].hi, c[7].hi), low_terms);
        dd head = fast_two_sum(r, 0.5 * square.hi);
        *bound = magnitude_of(r) * 0x1p-68;
        return {head.hi, head.lo + mul_add<Fma>(cube, q, 0.5 * square.lo)};
    }
    double q = mul_add<Fma>(w * w, c[7].hi, low_terms);
    double rest = mul_add<Fma>(cube, q, mul_add<Fma>(a.r_lo, r, a.r_lo) + 0.5 * square.lo);
    dd u = fast_two_sum(r, 0.5 * square.hi);
    dd table = tables::exp2_128[a.n & 127];
    double scale = scale_of(static_cast<int>(a.n >> 7));
    dd p = exact_product<Fma>(table.hi, u.hi);
    double low = p.lo + mul_add<Fma>(table.hi, u.lo + rest, mul_add<Fma>(table.lo, u.hi, table.lo));
    double big = scale * table.hi;
    dd head = two_sum(big, -1.0);
    dd s = fast_two_sum(head.hi, scale * p.hi);
    *bound = mul_add<Fma>(big, 0x1p-75, 0x1p-99);
    return {s.hi, s.lo + mul_add<Fma>(scale, low, head.lo)};
}

template <bool Fma> [[gnu::always_inline]] inline bool expm1_of(double x, double *out)
{
    if (!magnitude_within(x, 0x1p-54, 700) || x <= -40)
        return false;
    double bound;
    dd v = expm1_value<Fma>(x, &bound);
    return rounds_surely(v, bound, out);
}

// 2 cosh a and 2 sinh a for 0 < a < 40 from one reduction, in units of
// 2^k (k = n >> 7): with A = 2^(n/128 - k) and B = 2^(-n/128 - k)
// (table entries, B's scaled exactly), S = A + B and D = A - B (each a
// double-double within 2^-103 S),
//   2 cosh a = (S (1 + even) + D (r + odd)) 2^k,
//   2 sinh a = (D (1 + even) + S (r + odd)) 2^k,
// where even = cosh(r + r_lo) - 1 and odd = sinh(r + r_lo) - r:
// r^2/2 + r^4/24 + r^6/720 + r r_lo and r^3/6 + ... + r^7/5040 + r_lo,
// the terms left out below 2^-82 and 2^-88, the roundings below 2^-70.3
// and 2^-78.8.  D >= 0.0054 S and |r| <= 0.0028 when n != 0, and D = 0,
// r = a when n = 0.
struct hyperbolic_parts {
    dd sum, difference;
    double r, even, odd;
    int k;
};

template <bool Fma> [[gnu::always_inline]] inline hyperbolic_parts hyperbolic_parts_of(double a)
{
    const dd *c = tables::inverse_factorial;
    reduced e = reduce<Fma>(a);
    dd plus = tables::exp2_128[e.n & 127], minus = tables::exp2_128[-e.n & 127];
    int k = static_cast<int>(e.n >> 7);
    double sm = scale_of(static_cast<int>(-e.n >> 7) - k);
    double bh = minus.hi * sm, bl = minus.lo * sm;
    dd sum = fast_two_sum(plus.hi, bh), difference = fast_two_sum(plus.hi, -bh);
    sum.lo += plus.lo + bl;
    difference.lo += plus.lo - bl;
    double r = e.r, w = r * r;
    double even = mul_add<Fma>(w * mul_add<Fma>(w, c[6].hi, c[4].hi), w, mul_add<Fma>(w, c[2].hi, r * e.r_lo));
    double odd = mul_add<Fma>(r * w, mul_add<Fma>(w, mul_add<Fma>(w, c[7].hi, c[5].hi), c[3].hi), e.r_lo);
    return {sum, difference, r, even, odd, k};
}

// x (1 + even) + y (r + odd) as hi + lo (lo not below hi's last bit), for
// x >= y >= 0 or x = 0: y r is exact and below 0.52 x (or x is 0), so it
// adds to x exactly; the rest are below 2^-17.8 x + 2^-26 y, each of the
// six roundings of the low part below 2^-53 of that.  The low parts of
// x and y are up to 2^-53 (the table's low parts, not relative to D), so
// their products with even and odd count too.
template <bool Fma> [[gnu::always_inline]] inline dd combined(dd x, dd y, const hyperbolic_parts &h)
{
    dd p = exact_product<Fma>(y.hi, h.r);
    dd v = fast_two_sum(x.hi, p.hi);
    double rest = mul_add<Fma>(y.lo, h.r + h.odd, mul_add<Fma>(x.hi, h.even, y.hi * h.odd));
    return {v.hi, v.lo + (p.lo + mul_add<Fma>(x.lo, h.even, x.lo + rest))};
}

// cosh a for 2^-27 <= a < 40: S (1 + even) + D (r + odd) as combined
// forms it but without S.lo even and D.lo odd (S >= 1 and S.lo < 2^-51.4,
// so below 2^-70.3 S and 2^-79 S): it is at least S, and its errors (the
// series' 2^-70.3 + 2^-71.7 of S, the low part's roundings, 5 * 2^-70.8 S,
// the terms left out, the reduction's 2^-76 D, the rounding test's
// 2^-70.8) stay below 2^-67.3 of it.
template <bool Fma> [[gnu::always_inline]] inline bool cosh_parts_of(double a, double *out)
{
    hyperbolic_parts h = hyperbolic_parts_of<Fma>(a);
    dd s = h.sum, d = h.difference;
    dd p = exact_product<Fma>(d.hi, h.r);
    dd v = fast_two_sum(s.hi, p.hi);
    double rest = mul_add<Fma>(d.lo, h.r, mul_add<Fma>(s.hi, h.even, d.hi * h.odd));
    return round_scaled({v.hi, v.lo + (p.lo + (s.lo + rest)), h.k - 1}, v.hi * 0x1p-67, out);
}

// sinh a for 2^-26 <= a < 40: D (1 + even) + S (r + odd).  When n = 0 it
// is 2 (a + odd), within 2^-70 of itself; else it is at least D/2 >=
// S/370, and errors relative to S of 2^-76 (the reduction), 2^-79 (the
// odd part's roundings) and 2^-53 of the low part (below 2^-25.4 S)
// stay below 2^-66 of it.
template <bool Fma> [[gnu::always_inline]] inline bool sinh_parts_of(double a, bool negative, double *out)
{
    hyperbolic_parts h = hyperbolic_parts_of<Fma>(a);
    dd v = combined<Fma>(h.difference, h.sum, h);
    double bound = v.hi * 0x1p-66;
    if (negative)
        v = dd_neg(v);
    return round_scaled({v.hi, v.lo, h.k - 1}, bound, out);
}

// n / d for d.hi > 0, d.lo below d.hi's last bit and |n.lo| <= 2^-16 n.hi:
// one division for 1/d.hi, the quotient's first part corrected by the
// residual (n.hi - q d.hi exact; the rest of it, up to 2^-16 n, rounded
// once), the correction within 2^-51 of itself: within 2^-67.
template <bool Fma> [[gnu::always_inline]] inline dd quotient(dd n, dd d)
{
    double inverse = 1 / d.hi;
    double q = n.hi * inverse;
    dd p = exact_product<Fma>(q, d.hi);
    double residual = ((n.hi - p.hi) - p.lo) + mul_add<Fma>(-q, d.lo, n.lo);
    return fast_two_sum(q, residual * inverse);
}

// e^a / 2 for 40 <= a < 708, sinh's (with its sign) and cosh's value
// there: e^-a / 2 is below 2^-115 of it.
template <bool Fma> [[gnu::always_inline]] inline bool half_exp_of(double a, bool negative, double *out)
{
    scaled_value v = exp_value<Fma>(a);
    double bound = exp_bound(v.hi);
    if (negative)
        v = {-v.hi, -v.lo, v.k};
    --v.k;
    return round_scaled(v, bound, out);
}

// sinh x for 2^-26 <= |x| < 708.
template <bool Fma> [[gnu::always_inline]] inline bool sinh_of(double x, double *out)
{
    if (!magnitude_within(x, 0x1p-26, 708))
        return false;
    double a = magnitude_of(x);
    if (a < 40)
        return sinh_parts_of<Fma>(a, x < 0, out);
    return half_exp_of<Fma>(a, x < 0, out);
}

// cosh x for 2^-27 <= |x| < 708.
template <bool Fma> [[gnu::always_inline]] inline bool cosh_of(double x, double *out)
{
    if (!magnitude_within(x, 0x1p-27, 708))
        return false;
    double a = magnitude_of(x);
    if (a < 40)
        return cosh_parts_of<Fma>(a, out);
    return half_exp_of<Fma>(a, false, out);
}

// tanh x for 2^-27 <= |x| < 22, a = |x|.  From 0.25 on, (E - 1)/(E + 1)
// with E = e^2a: E - 1 >= 0.39 E and E + 1 > E take E's 2^-67 as at most
// 2^-65.6 and 2^-67 of themselves (E - 1's low part is below 2^-16.4 of
// it), the quotient adds 2^-67: within 2^-64.8.  Below, 2 sinh a /
// 2 cosh a, each as above (within 2^-66.2 and 2^-67.8 before the test):
// within 2^-65.1.
template <bool Fma> [[gnu::always_inline]] inline bool tanh_of(double x, double *out)
{
    if (!magnitude_within(x, 0x1p-27, 22))
        return false;
    double a = magnitude_of(x);
    dd v;
    if (a >= 0.25) {
        scaled_value e = exp_value<Fma>(2 * a);
        double s = scale_of(e.k);
        double big = e.hi * s, low = e.lo * s;
        dd num = fast_two_sum(big, -1.0), den = fast_two_sum(big, 1.0);
        v = quotient<Fma>({num.hi, num.lo + low}, fast_two_sum(den.hi, den.lo + low));
    } else {
        hyperbolic_parts h = hyperbolic_parts_of<Fma>(a);
        dd cosh2 = combined<Fma>(h.sum, h.difference, h);
        v = quotient<Fma>(combined<Fma>(h.difference, h.sum, h), fast_two_sum(cosh2.hi, cosh2.lo));
    }
    return rounds_surely(x < 0 ? dd_neg(v) : v, v.hi * 0x1p-64, out);
}

// A function's whole evaluation: Lean's answer when it decides, else
// General's, built once for processors with fused multiply-add and once
// for the others, and chosen at each call by the cached flag.
template <bool (*Lean)(double, double *), double (*General)(double)>
[[gnu::always_inline]] inline double lean_or_general(double x)
{
    double r;
    if (Lean(x, &r))
        return r;
    return General(x);
}

template <bool (*Lean)(double, double *), double (*General)(double)>
[[gnu::target("fma")]] double with_fma(double x)
{
    return lean_or_general<Lean, General>(x);
}

template <bool (*Fused)(double, double *), bool (*Plain)(double, double *), double (*General)(double)>
inline double evaluate(double x)
{
    return has_fma() ? with_fma<Fused, General>(x) : lean_or_general<Plain, General>(x);
}

}  // namespace libc::fp::lean

#endif
