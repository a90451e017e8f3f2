// Fast evaluations of the long double functions in the x87 unit's own
// 64-bit arithmetic, to round to nearest.  Each forms its answer as
// hi + lo with a bound on the error of that sum and takes hi + lo rounded
// once only when the bound decides the rounding; otherwise (and in the
// other modes) the double-double evaluation runs.
#ifndef LIBC_MATH_X87_FAST_H
#define LIBC_MATH_X87_FAST_H

#include "libc/math/kernels.h"
#include "libc/math/tables.h"
#include "libc/math/tables_long.h"

namespace libc::fp {

using L = long double;

// Whether the x87 unit rounds to nearest with a 64-bit significand, the
// state the fast evaluations assume.
[[gnu::always_inline]] inline bool x87_rounds_to_nearest()
{
    unsigned short control;
    asm volatile("fnstcw %0" : "=m"(control));
    return (control & 0xf00) == 0x300;
}

// hi + lo rounded, when both ends of hi + lo +- bound round alike
// (lo - bound and lo + bound are within 2^-64 of themselves, far below
// the bound's own margin).
[[gnu::always_inline]] inline bool rounds_surely(L hi, L lo, L bound, L *out)
{
    L low = hi + (lo - bound), high = hi + (lo + bound);
    *out = low;
    return low == high;
}

struct pair_l {
    L hi, lo;
};

// a + b exactly as hi + lo.
[[gnu::always_inline]] inline pair_l two_sum_l(L a, L b)
{
    L s = a + b;
    L bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// The integer nearest x, ties to even (the unit rounds to nearest here),
// without the change of rounding mode a C conversion would make.
[[gnu::always_inline]] inline long nearest_l(L x)
{
    long n;
    asm("fistpll %0" : "=m"(n) : "t"(x) : "st");
    return n;
}

// The integer nearest x (|x| < 2^62), ties to even, as a long double,
// without a trip through memory: x + 1.5 2^63 lies in [2^63, 2^64), where
// the spacing is 1.
[[gnu::always_inline]] inline L nearest_value_l(L x) { return (x + 0x1.8p63L) - 0x1.8p63L; }

// A coefficient rounded to double, whose load is one operation (where
// the derivation allows it).
[[gnu::always_inline]] inline L coefficient_d(L c) { return static_cast<double>(c); }

// 2^k for a normal long double exponent k.
// (As a double where it can be one: the double's bits, stored and loaded
// whole, come back at once; a long double's, stored in two parts, wait.)
[[gnu::always_inline]] inline L pow2_l(int k)
{
    if (k >= -1022 && k <= 1023)
        return __builtin_bit_cast(double, static_cast<unsigned long long>(k + 1023) << 52);
    return from_fields<L>(false, k + format<L>::BIAS, 1ULL << 63);
}

// a as two halves of at most 32 bits each (Veltkamp's splitting).
[[gnu::always_inline]] inline pair_l halves_l(L a)
{
    L c = a * 4294967297.0L;  // 2^32 + 1
    L h = c - (c - a);
    return {h, a - h};
}

// a b exactly as hi + lo (Dekker's product on 32-bit halves).
[[gnu::always_inline]] inline pair_l two_prod_l(L a, L b)
{
    L p = a * b;
    pair_l x = halves_l(a), y = halves_l(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// e^x for -11350 < x < 11355 (x not NaN).  x = k ln2/128 + r with
// |r| <= 2^-8.5 and e^x = 2^(k >> 7) T e^r, T = 2^((k & 127)/128) from
// the double-double table.
//   r: |k| < 2^21, so k LN2_128_1 (40 bits) is exact, and so is
//   x - k LN2_128_1 (Sterbenz: the two are within a factor 2 once k != 0);
//   k LN2_128_2 is rounded (2^-64 of |k LN2_128_2| < 2^-28: 2^-92); the
//   pieces miss ln2/128 by 2^-111, times k: 2^-90; r + r_lo is then exact.
//   So r + r_lo is within 2^-89 of x - k ln2/128.
//   q = e^r - 1 - r = r^2 (1/2 + r/6 + ... + r^5/7!) by Estrin's scheme,
//   truncated below 2^-83.3 (r^8/8!), its roundings within 2^-62 of |q| < 2^-18: 2^-80; r r_lo
//   (< 2^-80) is left out; 1/k! from k = 4 on is rounded to double (2^-54
//   of r^4/24 < 2^-38.5: 2^-92.5).
//   T (1 + w) = th + (tl + T w), T w from T rounded to 64 bits (2^-64 of
//   T, times w: 2^-72.5 T).  w = r + (r_lo + q) rounds once (2^-64 of
//   |w| <= 2^-8.5: 2^-72.5), T w once (2^-72.5 T) and lo once (2^-72.5
//   T).  Total below 2^-70 th.
//   The series may take its argument h from a shorter computation than
//   r's pair's (within 2^-62 of r relatively, moving q by 2^-62 r^2 <
//   2^-79; the total stays below 2^-70 th).
[[gnu::always_inline]] inline pair_l exp_reduced_l(pair_l r, L h, long k, int *m)
{
    using namespace tables_long;
    L h2 = h * h, h4 = h2 * h2;
    const L *c = INV_FACTORIAL;
    L c4 = coefficient_d(c[4]), c5 = coefficient_d(c[5]), c6 = coefficient_d(c[6]);
    L c7 = coefficient_d(c[7]);
    L q = ((c[2] + c[3] * h) + (c4 + c5 * h) * h2 + (c6 + c7 * h) * h4) * h2;
    L w = r.hi + (r.lo + q);
    dd t = tables::exp2_128[k & 127];
    L th = t.hi, tl = t.lo;
    *m = static_cast<int>(k >> 7);
    return {th, tl + (th + tl) * w};
}

// e^x as (hi + lo) 2^m, within 2^-70 hi 2^m; hi is the table's value
// and |lo| < 2^-7.9 hi.
[[gnu::always_inline]] inline pair_l exp_parts_l(L x, int *m)
{
    using namespace tables_long;
    L t = x * INV_LN2_128;
    long k = nearest_l(t);
    L kl = nearest_value_l(t);
    L r1 = x - kl * LN2_128_1;
    pair_l r = two_sum_l(r1, -(kl * LN2_128_2));
    return exp_reduced_l(r, r.hi, k, m);
}

[[gnu::always_inline]] inline bool exp_round_l(pair_l v, int m, L *out)
{
    L rounded;
    if (!rounds_surely(v.hi, v.lo, v.hi * 0x1p-70L, &rounded))
        return false;
    *out = rounded * pow2_l(m);
    return true;
}

[[gnu::always_inline]] inline bool exp_fast_l(L x, L *out)
{
    int m;
    pair_l v = exp_parts_l(x, &m);
    return exp_round_l(v, m, out);
}

// 2^x for |x| < 16380: k = 128 x rounded, f = x - k/128 (exact: |f| <= 2^-8
// is a multiple of x's last place), r = f ln2 with f's 32-bit halves
// times LN2_32_1 exact and f LN2_32_2 rounded (2^-64 of 2^-40: 2^-104),
// so r + r_lo is within 2^-100 of f ln2; then as e^x above.
[[gnu::always_inline]] inline bool exp2_fast_l(L x, L *out)
{
    using namespace tables_long;
    long k = nearest_l(x * 128);
    L f = x - nearest_value_l(x * 128) * 0.0078125L;
    pair_l fh = halves_l(f);
    pair_l r = two_sum_l(fh.hi * LN2_32_1, fh.lo * LN2_32_1);
    L lo = r.lo + f * LN2_32_2;
    L hi = r.hi + lo;
    int m;
    pair_l v = exp_reduced_l({hi, lo - (hi - r.hi)}, f * (LN2_32_1 + LN2_32_2), k, &m);
    return exp_round_l(v, m, out);
}

// 10^x for 2^-68 <= |x| < 4930: y = x log2(10) as a pair (x's 32-bit
// halves times LOG2_10_1 exact, their sum by a two-sum, x LOG2_10_2
// rounded), k = 128 y rounded, f = y_hi - k/128 exact (as for 2^x), and
// r = (f + y_lo) ln2 as a pair, then as e^x.
//   y_lo (|y_lo| < 2^-50 + 2^-20) carries x LOG2_10_2's rounding
//   (2^-84), LOG2_10_2's own (2^-97 times |x| < 2^12.3: 2^-84.7) and
//   its sum's (2^-84); y_lo times ln2 is y_lo (LN2_32_1 + LN2_32_2),
//   the constant rounded (2^-65) and the product (2^-64): 2^-83.5; f
//   LN2_32_2 rounds within 2^-104, and the low sum (below 2^-19.9) within
//   2^-83.9.  In all below 2^-81.5, against 2^-89 for e^x's reduction;
//   |r| < 2^-8.5 still, and exp_reduced_l's 2^-70.9 th with it is below
//   2^-70 th.
[[gnu::always_inline]] inline bool exp10_fast_l(L x, L *out)
{
    using namespace tables_long;
    pair_l xh = halves_l(x);
    pair_l y = two_sum_l(xh.hi * LOG2_10_1, xh.lo * LOG2_10_1);
    L y_lo = y.lo + x * LOG2_10_2;
    long k = nearest_l(y.hi * 128);
    L f = y.hi - nearest_value_l(y.hi * 128) * 0.0078125L;
    pair_l fh = halves_l(f);
    pair_l r = two_sum_l(fh.hi * LN2_32_1, fh.lo * LN2_32_1);
    L lo = r.lo + (f * LN2_32_2 + y_lo * (LN2_32_1 + LN2_32_2));
    int m;
    pair_l v = exp_reduced_l(two_sum_l(r.hi, lo), (f + y_lo) * (LN2_32_1 + LN2_32_2), k, &m);
    return exp_round_l(v, m, out);
}

// e^a and e^-a for 1/4 <= a < 40 as pairs, within 2^-70 of each (and of
// e^a from 4 on): e^a from exp_parts_l scaled exactly, e^-a its
// reciprocal, below 4 refined once from Dekker's product (adding
// 2^-120).
struct exp_both {
    pair_l up, down;
};
[[gnu::always_inline]] inline exp_both exp_both_l(L a)
{
    int m;
    pair_l e = exp_parts_l(a, &m);
    L hi = e.hi + e.lo;  // normalised: the table's part and the rest
    L scale = pow2_l(m);
    L eh = hi * scale, el = (e.lo - (hi - e.hi)) * scale;
    L y = 1 / eh;
    if (a >= 4)  // e^-a's rounding and el's part are below 2^-75 of e^a
        return {{eh, el}, {y, 0}};
    pair_l p = two_prod_l(eh, y);
    return {{eh, el}, {y, ((1 - p.hi) - p.lo - y * el) * y}};
}

// cosh a, sinh a and tanh a for 1/4 <= a < 40 from exp_both_l; cosh's
// error is below 2^-69.5 of itself, sinh's below 2^-69.5 of e^a + e^-a
// (at most 2^-67.5 of sinh a); tanh's relative error below 4 is 2^-70
// times 4/((e^a - e^-a)(e^a + e^-a)) (2^-68 below 1, 2^-71 from 1) plus
// 2^-110 for its quotient, and from 4 on tanh a = 1 - 2/(e^2a + 1), the
// fraction (below 2^-10.5) within 2^-62 of itself.
[[gnu::always_inline]] inline bool cosh_fast_l(L a, L *out)
{
    exp_both e = exp_both_l(a);
    pair_l s = two_sum_l(e.up.hi, e.down.hi);
    L lo = s.lo + e.up.lo + e.down.lo;
    return rounds_surely(s.hi * 0.5L, lo * 0.5L, s.hi * 0x1.6a09e667f3bcc908p-71L, out);
}

[[gnu::always_inline]] inline bool sinh_fast_l(L a, L *out)
{
    exp_both e = exp_both_l(a);
    pair_l s = two_sum_l(e.up.hi, -e.down.hi);
    L lo = s.lo + e.up.lo - e.down.lo;
    return rounds_surely(s.hi * 0.5L, lo * 0.5L, (e.up.hi + e.down.hi) * 0x1.6a09e667f3bcc908p-71L, out);
}

[[gnu::always_inline]] inline bool tanh_fast_l(L a, L *out)
{
    if (a >= 4) {
        int m;
        pair_l e = exp_parts_l(2 * a, &m);
        L e2 = (e.hi + e.lo) * pow2_l(m);
        return rounds_surely(1.0L, -2 / (e2 + 1), 0x1p-71L, out);
    }
    exp_both e = exp_both_l(a);
    pair_l n = two_sum_l(e.up.hi, -e.down.hi);
    n.lo += e.up.lo - e.down.lo;
    pair_l d = two_sum_l(e.up.hi, e.down.hi);
    d.lo += e.up.lo + e.down.lo;
    L reciprocal = 1 / d.hi;
    L q = n.hi * reciprocal;  // within 2 units of its last place: the residual stays exact
    pair_l p = two_prod_l(q, d.hi);
    L q_lo = ((n.hi - p.hi) - p.lo + n.lo - q * d.lo) * reciprocal;
    L relative = a < 1 ? 0x1p-68L : 0x1p-71L;
    return rounds_surely(q, q_lo, q * relative, out);
}

// e^x - 1 for 1/4 <= |x| < 40: e^x's pair less 1 (exactly, by a two-sum),
// within 2^-70 e^x.
[[gnu::always_inline]] inline bool expm1_fast_l(L x, L *out)
{
    int m;
    pair_l e = exp_parts_l(x, &m);
    L scale = pow2_l(m);
    L eh = e.hi * scale, el = e.lo * scale;
    pair_l s = two_sum_l(eh, -1);
    return rounds_surely(s.hi, s.lo + el, eh * 0x1p-70L, out);
}

// log x for a normal x > 0.  x = 2^e m, 1 <= m < 2; j = m's top 7
// fraction bits picks r_j (24 bits) with z = m r_j - 1 in [-2^-8, 2^-7]
// (from bin 53 on r_j is near 1/m and one more counts in e, so that x
// just below 1 meets no cancellation; r_j = 1 in the bins next to 1), and
// log x = e ln2 - log r_j + log1p(z).
//   z: m = mh + ml (32 bits each), mh r_j and ml r_j are exact (56 bits)
//   and so is mh r_j - 1 (Sterbenz): z + z_lo is exactly m r_j - 1.
//   log1p(z + z_lo) = z - z^2/2 + z^3 Q(z) + z_lo (1 - z), Q the series
//   1/3 - z/4 + ... - z^9/12 (truncation below 2^-84 |z|), by Estrin's
//   scheme within 2^-61 of |Q| < 1/2: 2^-76 |z|; z_lo z^2 (2^-78 |z|) is
//   left out; the coefficients from 1/5 on are rounded to double (2^-56
//   of z^5/5: 2^-84 |z|).  e LN2_1 is exact (15 + 48 bits), e LN2_2 rounded (2^-99);
//   the table is within 2^-106 of itself.
//   hi is the exact sum of e LN2_1, the table's high part and z.  Every
//   bin has |hi| >= |z|/2 (|log r_j| >= 2^-7.4 > 2|z| where r_j != 1, and
//   hi is z itself where r_j = 1 and e = 0), so z^2/2 rounds within 2^-72
//   |hi| and the last sum of lo (|lo| <= 2^-7.9 |hi|) within 2^-72 |hi|;
//   the other terms of lo are below 2^-14 |hi| and round within 2^-76.
//   Total below 2^-70 |hi|.  extra (a term of log's argument's pair,
//   below 2^-20 |hi|) joins the small terms, rounding with them.
[[gnu::always_inline]] inline pair_l log_parts_l(fields f, L extra = 0)
{
    using namespace tables_long;
    int e = f.biased - format<L>::BIAS;
    int j = static_cast<int>((f.significand >> 56) & 127);
    // The double logarithm's intervals of [0.707, 1.414) are these bins:
    // bin j < 53 is its interval j + 75, bin j >= 53 (m/2 below 1) its
    // interval j - 53, whose reciprocal is near 2/m.  Bin 127 takes 1/2
    // and no table term instead, so that x just below 1 meets no
    // cancellation.
    bool upper = j >= 53;
    int i = upper ? j - 53 : j + 75;
    if (upper)
        ++e;
    L mh = from_fields<L>(false, format<L>::BIAS, f.significand & 0xffffffff00000000ULL);
    L ml = from_fields<L>(false, format<L>::BIAS, f.significand) - mh;
    L r = j == 127 ? 0.5L : upper ? tables::log_inverse[i] * 0.5 : tables::log_inverse[i];
    pair_l z = two_sum_l(mh * r - 1, ml * r);
    L u = z.hi, u2 = u * u, u4 = u2 * u2;
    const L *c = LOG1P_COEFFICIENT;
    L b0 = c[3] + c[4] * u, b1 = coefficient_d(c[5]) + coefficient_d(c[6]) * u;
    L b2 = coefficient_d(c[7]) + coefficient_d(c[8]) * u;
    L b3 = coefficient_d(c[9]) + coefficient_d(c[10]) * u, b4 = coefficient_d(c[11]) + coefficient_d(c[12]) * u;
    L series = (b0 + b1 * u2) + (b2 + b3 * u2) * u4 + b4 * (u4 * u4);
    dd t = j == 127 ? dd{0, 0} : tables::log_of_inverse[i];
    L el = static_cast<L>(e);
    pair_l s1 = two_sum_l(el * LN2_1, t.hi);
    pair_l s2 = two_sum_l(s1.hi, u);
    L small = s1.lo + s2.lo + el * LN2_2 + static_cast<L>(t.lo) + (z.lo - u * z.lo) + series * (u2 * u) + extra;
    return {s2.hi, small - u2 * 0.5L};
}

[[gnu::always_inline]] inline L magnitude_l(L x) { return __builtin_fabsl(x); }

[[gnu::always_inline]] inline bool log_fast_l(fields f, L *out)
{
    pair_l v = log_parts_l(f);
    return rounds_surely(v.hi, v.lo, magnitude_l(v.hi) * 0x1p-70L, out);
}

// log(1 + x) for 2^-40 <= |x|, 1 + x normal: 1 + x = s + d exactly,
// log(1 + x) = log s + log(1 + d/s) with |d/s| <= 2^-64, taken as d/s
// (the rest below 2^-128; the quotient within 2^-128), both below 2^-86
// of the value.  So the bound is log's 2^-70 |hi| and 2^-86 of that.
[[gnu::always_inline]] inline bool log1p_fast_l(L x, L *out)
{
    pair_l s = two_sum_l(1, x);
    fields f = fields_of(s.hi);
    if (f.biased == 0)
        return false;
    pair_l v = log_parts_l(f);
    return rounds_surely(v.hi, v.lo + s.lo / s.hi, magnitude_l(v.hi) * 0x1.0001p-70L, out);
}

// log(a + sqrt(w)) as a pair, for a >= 0 and a pair w (w_hi normal,
// |w_lo| <= 2^-62 w_hi) with a + sqrt(w) normal and its logarithm at
// least 2^-33: s, the root of w_hi correctly rounded, and the residual
// w - s^2 (its square from Dekker's product), so that sqrt(w) is
// s + residual/(2s) (the second-order term below 2^-127 s); a + s as
// u_hi + u_lo exactly (a two-sum); then log u_hi + c with c the rest over
// u_hi, (2s u_lo + residual)/(2s u_hi), one quotient (|c| < 2^-61, four
// roundings, within 2^-123), and log(1 + c) = c - c^2/2 (the square left
// out, below 2^-123): below 2^-89 of the value; c joins log_parts_l's
// small terms, within 2^-70 |hi| as log_parts_l.
[[gnu::always_inline]] inline pair_l log_root_sum_l(L a, pair_l w)
{
    L s = __builtin_sqrtl(w.hi);
    pair_l s2 = two_prod_l(s, s);
    L residual = (w.hi - s2.hi) - s2.lo + w.lo;
    pair_l u = two_sum_l(a, s);
    L twice = s + s;
    return log_parts_l(fields_of(u.hi), (twice * u.lo + residual) / (twice * u.hi));
}

// asinh a for 2^-33 <= a < 2^32: log(a + sqrt(a^2 + 1)), a^2 + 1 as a
// pair within 2^-126 of itself (a^2 exact from Dekker's product, 1 added
// by two-sums, the low parts' sum rounded), then log_root_sum_l: within
// 2^-89 of asinh a >= 2^-33.1.  From 2^32,
// asinh a = log 2a + 1/(4a^2) (the rest below 2^-131 of the value): log a
// with one more in the exponent (log_parts_l reads the exponent as a
// number, so that the largest a are fine), 1/(4a^2) taken as u_lo/u_hi,
// and left out from 2^64 (below 2^-130).  The bound is log's 2^-70.
[[gnu::always_inline]] inline bool asinh_fast_l(L a, L *out)
{
    pair_l v;
    if (a < 0x1p32L) {
        pair_l p = two_prod_l(a, a);
        pair_l d = two_sum_l(1, p.hi);
        v = log_root_sum_l(a, two_sum_l(d.hi, d.lo + p.lo));
    } else {
        fields f = fields_of(a);
        ++f.biased;
        v = log_parts_l(f, a < 0x1p64L ? 0.25L / (a * a) : 0.0L);
    }
    return rounds_surely(v.hi, v.lo, v.hi * 0x1p-70L, out);
}

// acosh x for 1 < x < 2^32: log(x + sqrt(x^2 - 1)), x^2 - 1 as a pair
// (x^2 exact; its high part less 1 exact by Sterbenz below sqrt 2, where
// the low parts' sum is then exact too; above, that sum rounds within
// 2^-126 of x^2 - 1 >= 1), then log_root_sum_l as for asinh; acosh x >=
// 2^-31.5.  From 2^32, acosh x = log 2x -
// 1/(4x^2) (the rest below 2^-131).  The bound is log's 2^-70.
[[gnu::always_inline]] inline bool acosh_fast_l(L x, L *out)
{
    pair_l v;
    if (x < 0x1p32L) {
        pair_l p = two_prod_l(x, x);
        pair_l d = two_sum_l(p.hi, -1);
        v = log_root_sum_l(x, two_sum_l(d.hi, d.lo + p.lo));
    } else {
        fields f = fields_of(x);
        ++f.biased;
        v = log_parts_l(f, x < 0x1p64L ? -0.25L / (x * x) : 0.0L);
    }
    return rounds_surely(v.hi, v.lo, v.hi * 0x1p-70L, out);
}

// atanh a for 2^-33 <= a < 1: log(n/d)/2 with n = 1 + a and d = 1 - a
// as pairs (two-sums; d exact by Sterbenz from 1/2).  With
// t = 1/(n_hi d_hi) (within 2^-63 of itself), q = n_hi^2 t is within
// 2^-62 of n_hi/d_hi, and n_hi - q d_hi is exact (Dekker's product, then
// Sterbenz); so n/d = q (1 + c) with c = (n_hi - q d_hi + n_lo - q d_lo) /
// (q d_hi), taken as that residual times d_hi t (= 1/n_hi within 2^-62):
// |c| < 2^-61, its error below 2^-122 and c^2/2 below 2^-121, against
// log(n/d) >= 2^-32.  log q + c, c joining log_parts_l's
// small terms, within 2^-70 |hi|.
[[gnu::always_inline]] inline bool atanh_fast_l(L a, L *out)
{
    pair_l n = two_sum_l(1, a), d = two_sum_l(1, -a);
    L t = 1 / (n.hi * d.hi);
    L q = n.hi * n.hi * t;
    pair_l p = two_prod_l(q, d.hi);
    L c = ((n.hi - p.hi) - p.lo + n.lo - q * d.lo) * (d.hi * t);
    pair_l v = log_parts_l(fields_of(q), c);
    return rounds_surely(v.hi * 0.5L, v.lo * 0.5L, v.hi * 0x1p-71L, out);
}

// log x times c = c1 + c2 (c1 of 32 bits, c log2 e or log10 e): hi's
// 32-bit halves times c1 are exact; hi c2 rounds within 2^-96 |hi|; lo c
// (|lo| <= 2^-7.9 |hi|, so |lo c| <= 2^-7.9 c |hi|) and the two sums
// after it round within 2^-64 of that each, 3 2^-71.9 c |hi| in all; log's
// own 2^-70 |hi| becomes 2^-70 c |hi|.  So the error is below
// 2^-70 c |hi| (1 + 0.81) = 2^-69.14 c |hi|, and p_hi is within 2^-31 of
// c hi: the bound taken is 2^-69 |p_hi|.
[[gnu::always_inline]] inline bool log_scaled_fast_l(fields f, L c1, L c2, L *out)
{
    pair_l v = log_parts_l(f);
    pair_l h = halves_l(v.hi);
    pair_l p = two_sum_l(h.hi * c1, h.lo * c1);
    L lo = p.lo + (v.hi * c2 + v.lo * (c1 + c2));
    return rounds_surely(p.hi, lo, magnitude_l(p.hi) * 0x1p-69L, out);
}

// c - v for a double-double constant c (pi/2, pi) and a pair v.
[[gnu::always_inline]] inline pair_l constant_less(dd c, pair_l v)
{
    pair_l r = two_sum_l(c.hi, -v.hi);
    return {r.hi, r.lo + static_cast<L>(c.lo) - v.lo};
}

// atan a for 2^-33 <= a < 2^60.  Above 1, atan a = pi/2 - atan t with
// t = 1/a as a pair (1 - a t_hi is exact from Dekker's product).  With
// c = i/64 the nearest such to t, atan t = atan c + atan u,
// u = (t - c)/(1 + t c), |u| <= 1/128: t_hi - c is exact (Sterbenz), the
// denominator's products with c exact on t's 32-bit halves, and the
// quotient refined once from Dekker's product, so u_hi + u_lo is within
// 2^-120 of itself.  atan u = u + u^3 (-1/3 + u^2/5 - ... + u^12/13)
// (truncation below 2^-105 u; by Estrin's scheme), the series' roundings within 2^-62 of
// |u^3/3| <= 2^-15.6 |u|: 2^-77.6 |u|, |u| at most the value (the
// coefficients from 1/5 on rounded to double: 2^-56 of u^5/5, 2^-84 |u|); the table
// and pi/2 are within 2^-106, and the sums of the low parts (each below
// 2^-14 of the value) round within 2^-78.  Total below 2^-76 of the
// value; the bound taken is 2^-74.
[[gnu::always_inline]] inline pair_l atan_parts_l(pair_l t)
{
    using namespace tables_long;
    bool inverted = t.hi > 1;
    if (inverted) {
        L y = 1 / t.hi;
        pair_l p = two_prod_l(t.hi, y);
        t = {y, ((1 - p.hi) - p.lo - y * t.lo) * y};
    }
    long i = nearest_l(t.hi * 64);
    pair_l u = t;
    if (i != 0) {
        L c = nearest_value_l(t.hi * 64) * 0.015625L;
        L num = t.hi - c;
        pair_l th = halves_l(t.hi);
        pair_l d = two_sum_l(1, th.hi * c);
        L den_lo = d.lo + th.lo * c + t.lo * c;
        L reciprocal = 1 / (d.hi + den_lo);
        L q = (num + t.lo) * reciprocal;
        pair_l qd = two_prod_l(q, d.hi);
        u = {q, ((num - qd.hi) - qd.lo + t.lo - q * den_lo) * reciprocal};
    }
    const L *k = ATAN_COEFFICIENT;
    L w = u.hi * u.hi;
    L w2 = w * w;
    L series = (k[1] + w * coefficient_d(k[2])) + w2 * (coefficient_d(k[3]) + w * coefficient_d(k[4])) +
               (w2 * w2) * (coefficient_d(k[5]) + w * coefficient_d(k[6]));
    L tail = u.lo + u.hi * w * series;
    pair_l v = {u.hi, tail};
    if (i != 0) {
        dd angle = tables::atan_64[i];
        pair_l s = two_sum_l(angle.hi, u.hi);
        v = {s.hi, s.lo + static_cast<L>(angle.lo) + tail};
    }
    return inverted ? constant_less(tables::PI_2, v) : v;
}

[[gnu::always_inline]] inline bool atan_fast_l(L a, L *out)
{
    pair_l v = atan_parts_l({a, 0});
    return rounds_surely(v.hi, v.lo, magnitude_l(v.hi) * 0x1p-74L, out);
}

// atan2(y, x) for y and x (not NaN) with |y| and |x| in [2^-16000,
// 2^16000] and the smaller at least 2^-60 of the larger (y taken as |y|):
// t = min/max of |y| and |x| as a pair (a reciprocal, the quotient's
// residual exact from Dekker's product, whose low parts stay normal, and
// Sterbenz, so within 2^-125 of itself), atan t from atan_parts_l, then
// pi/2 - atan t where |y| > |x| and pi less that where x < 0.  Every step
// leaves a value at least atan t (pi/2 - atan t >= pi/4 >= atan t), so
// atan's 2^-76 (bound 2^-74) and pi's 2^-106 stay below 2^-74 of the
// answer.
[[gnu::always_inline]] inline bool atan2_fast_l(L y, L x, L *out)
{
    L ay = __builtin_fabsl(y), ax = __builtin_fabsl(x);
    bool swapped = ay > ax;
    L num = swapped ? ax : ay, den = swapped ? ay : ax;
    if (!(den <= 0x1p16000L && num >= 0x1p-16000L && num >= den * 0x1p-60L))
        return false;
    L r = 1 / den;
    L q = num * r;
    pair_l p = two_prod_l(q, den);
    pair_l v = atan_parts_l({q, ((num - p.hi) - p.lo) * r});
    if (swapped)
        v = constant_less(tables::PI_2, v);
    if (x < 0)
        v = constant_less(tables::PI, v);
    return rounds_surely(v.hi, v.lo, v.hi * 0x1p-74L, out);
}

// sqrt(a^2 + b^2) for 2^-8000 <= a <= 2^8000 and a 2^-70 <= b <= a:
// the sum of squares S as h + lo (Dekker's products, exact: the squares'
// low parts stay above 2^-16204, normal; a two-sum; the low parts' sum
// rounds within 2^-126 of S).  A candidate c is S's correctly rounded
// root when S lies strictly between (c - u/2)^2 and (c + u/2)^2 (u = ulp
// c), that is when |S - c^2| < c u -+ u^2/4, and |S - c^2| below (1 -
// 2^-9) c u decides it (c u 2^-9 is far above u^2/4 and the residual's
// errors).  The first candidate is r, h's correctly rounded root: S - r^2
// is h - r^2 (exact from Dekker's product) plus lo, within 2^-124 r^2
// (2^-60 r u).  u is (r + r 2^-64) - r: r 2^-64 lies in [u/2, u), so the
// sum rounds to r + u, except at a power of 2, where the tie goes to r and
// u is 0 (no answer taken).  S's root may round to r's neighbour on the
// residual's side instead (lo is up to about r u/2): S - (r +- u)^2 is
// the residual -+ 2 r u (exact) - u^2, rounded twice (2^-62 r u).  At the
// top of a binade the neighbour's spacing above is 2u, and the test with
// u is the stricter one.
[[gnu::always_inline]] inline bool hypot_fast_l(L a, L b, L *out)
{
    if (!(a >= 0x1p-8000L && a <= 0x1p8000L && b >= a * 0x1p-70L))
        return false;
    pair_l pa = two_prod_l(a, a), pb = two_prod_l(b, b);
    pair_l h = two_sum_l(pa.hi, pb.hi);
    L r = __builtin_sqrtl(h.hi);
    pair_l r2 = two_prod_l(r, r);
    L residual = (h.hi - r2.hi) - r2.lo + (h.lo + pa.lo + pb.lo);
    L u = (r + r * 0x1p-64L) - r;
    L limit = r * u * 0x1.ff8p-1L;
    *out = r;
    if (residual < limit && residual > -limit)
        return true;
    L side = residual > 0 ? u : -u;
    L next = r + side;
    L rest = (residual - 2 * r * side) - u * u;
    limit = next * u * 0x1.ff8p-1L;
    *out = next;
    return rest < limit && rest > -limit;
}

// cbrt |x| for a normal x: |x| = 2^(3q + j) m, m in [1, 2), j in {0, 1,
// 2}, M = 2^j m (exact, from the fields) in [1, 8).
//   y = P(m) 2^(j/3) within 2^-21.9 of cbrt M (the polynomial's own
//   error, its roundings and the constants' below 2^-50), so
//   d = (M - y^3)/y^3 has |d| < 2^-20.3.  y^3 = p y with p = y^2 exact
//   from Dekker's product, p_hi y exact again (P), p_lo y rounded (2^-128
//   M); M - P_hi is exact (Sterbenz), so the residual
//   M - P_hi - P_lo - p_lo y is within 2^-64 of itself (< 2^-20 M) plus
//   2^-127 M, and d = residual / P_hi within 2^-62.9 |d| + 2^-126 (P_hi
//   misses y^3 by 2^-64 of it).
//   cbrt M = y (1 + d)^(1/3) = y + y (d/3 - d^2/9 + 5 d^3/81), the rest
//   below 10/243 d^4 (2^-85.8); lo = y d (1/3 - d/9 + 5 d^2/81),
//   |lo| < 2^-21.8 y, rounds within 2^-62 of itself (2^-83.8 y), d's error
//   adds 2^-62.9 |d|/3 + 2^-127 (2^-84.8 y).  Total below 2^-82.5 y; the bound
//   taken is 2^-80.  The answer times 2^q (|q| <= 5461) is normal.
[[gnu::always_inline]] inline bool cbrt_fast_l(fields f, L *out)
{
    using namespace tables_long;
    int e = f.biased - format<L>::BIAS;
    int q = e >= 0 ? e / 3 : -((2 - e) / 3);
    int j = e - 3 * q;
    L m = from_fields<L>(false, format<L>::BIAS, f.significand);
    L big_m = from_fields<L>(false, format<L>::BIAS + j, f.significand);
    const double *c = CBRT_POLYNOMIAL;
    L m2 = m * m;
    L poly = (c[0] + c[1] * m) + (c[2] + c[3] * m) * m2 + ((c[4] + c[5] * m) + c[6] * m2) * (m2 * m2);
    L y = poly * static_cast<L>(CBRT_2[j]);
    pair_l p = two_prod_l(y, y);
    pair_l cube = two_prod_l(p.hi, y);
    L d = (((big_m - cube.hi) - cube.lo) - p.lo * y) / cube.hi;
    L lo = y * d * (0.33333333333333333334L - d * (0.11111111111111111111L - d * 0.061728395061728395L));
    L rounded;
    if (!rounds_surely(y, lo, y * 0x1p-80L, &rounded))
        return false;
    *out = rounded * pow2_l(q);
    return true;
}

// sqrt(1 - x^2) for 0 < |x| < 1 as a pair within 2^-124 of itself, and
// the reciprocal of its high part: x^2 exactly from Dekker's product, 1
// less it by two-sums, the root correctly rounded and refined once (its
// square again from Dekker's product).
struct root_l {
    pair_l value;
    L reciprocal;
};
[[gnu::always_inline]] inline root_l complement_l(L x)
{
    pair_l p = two_prod_l(x, x);
    pair_l d = two_sum_l(1, -p.hi);
    pair_l w = two_sum_l(d.hi, d.lo - p.lo);  // normalised, so the root's
    L s = __builtin_sqrtl(w.hi);              // second-order term is negligible
    L r = 1 / s;
    pair_l s2 = two_prod_l(s, s);
    return {{s, ((w.hi - s2.hi) - s2.lo + w.lo) * (0.5L * r)}, r};
}

// n / d for a pair n and a long double d whose reciprocal r is at hand,
// within 2^-120 of the quotient (the residual from Dekker's product).
[[gnu::always_inline]] inline pair_l divide_l(pair_l n, L d, L r)
{
    L q = n.hi * r;
    pair_l p = two_prod_l(q, d);
    return {q, ((n.hi - p.hi) - p.lo + n.lo) * r};
}

// asin a and acos a for 2^-33 <= a < 1 (a = |x|) as pairs through atan of
// an argument at most 1: with s = sqrt(1 - a^2), asin a = atan(a/s) below
// 1/sqrt 2 and pi/2 - atan(s/a) above, acos the other way round.  The
// quotients add below 2^-118 to atan's error, pi/2's pair 2^-106.

[[gnu::always_inline]] inline pair_l asin_or_acos_parts_l(L a, bool cosine)
{
    root_l s = complement_l(a);
    bool below = a < 0.70710678118654752440L;
    pair_l t;
    if (below) {  // a / s, s's low part folded into the numerator
        pair_l q = divide_l({a, 0}, s.value.hi, s.reciprocal);
        q.lo -= q.hi * s.value.lo * s.reciprocal;
        t = q;
    } else {
        L r = 1 / a;
        t = divide_l(s.value, a, r);
    }
    pair_l v = atan_parts_l(t);
    return below == cosine ? constant_less(tables::PI_2, v) : v;
}

[[gnu::always_inline]] inline bool asin_fast_l(L x, L *out)
{
    pair_l v = asin_or_acos_parts_l(magnitude_l(x), false);
    if (!rounds_surely(v.hi, v.lo, v.hi * 0x1p-74L, out))
        return false;
    if (x < 0)
        *out = -*out;
    return true;
}

[[gnu::always_inline]] inline bool acos_fast_l(L x, L *out)
{
    pair_l v = asin_or_acos_parts_l(magnitude_l(x), true);
    if (x < 0)
        v = constant_less(tables::PI, v);
    return rounds_surely(v.hi, v.lo, v.hi * 0x1p-74L, out);
}

// a - q pi/2 as a double-double, q the integer nearest a 2/pi, for
// pi/4 <= a < 2^28; false where the remainder is below 2^-40 (there its
// relative error could grow, and the exact reduction takes over).
//   q < 2^28, so q times each 32-bit piece of pi/2 is exact and
//   a - q HALF_PI_1 is exact (Sterbenz); the next two products are taken
//   off exactly by two-sums, their rests gathered in lo (rounding 2^-64 of
//   |lo| < 2^-60: 2^-124); q HALF_PI_4 is rounded (2^-64 of 2^-75: 2^-139),
//   and the four pieces miss pi/2 by 2^-161, times q: 2^-133.  The
//   remainder is then within 2^-123 of itself, 2^-83 of its value.
[[gnu::always_inline]] inline bool reduce_half_pi_l(L a, dd *r, int *quadrant)
{
    using namespace tables_long;
    L qf = a * TWO_OVER_PI;
    long q = x87_rounds_to_nearest() ? nearest_l(qf) : static_cast<long>(qf + 0.5L);
    L ql = static_cast<L>(q);
    L t = a - ql * HALF_PI_1;
    pair_l s = two_sum_l(t, -(ql * HALF_PI_2));
    pair_l s3 = two_sum_l(s.hi, -(ql * HALF_PI_3));
    L lo = (s.lo + s3.lo) - ql * HALF_PI_4;
    L hi = s3.hi;
    if (magnitude_l(hi) < 0x1p-40L)
        return false;
    double h = static_cast<double>(hi);
    *r = {h, static_cast<double>((hi - h) + lo)};
    *quadrant = static_cast<int>(q & 3);
    return true;
}

}  // namespace libc::fp

#endif
