// The circular functions and their inverses in double with fused
// multiply-add: a short reduction, a table of values at i/64 and short
// series in double, the leading terms exact.  Each error bound below is
// relative to the value; the answer is taken when value +- 2^-64 (2^-63
// where the derivation leaves less room) of itself rounds to one double.
// The bounds are derived for rounding to nearest; in the directed modes
// each rounding may cost twice as much, and a result taken there is
// within one unit of the last place.
#include "libc/math/fused.h"

#include "libc/math/kernels.h"
#include "libc/math/tables.h"
#include "libc/math/trig_tables.h"

#pragma GCC target("fma")

namespace libc::fp {

namespace {

using tables::atan_64;
using tables::cos_64;
using tables::sin_64;
using trig_tables::asin_64;
using trig_tables::PI_2_FUSED;

inline double fmad(double a, double b, double c) { return __builtin_fma(a, b, c); }

inline dd exact_product(double a, double b)
{
    double p = a * b;
    return {p, fmad(a, b, -p)};
}

inline double magnitude(double x) { return x < 0 ? -x : x; }

inline dd negated_if(dd v, bool negative) { return negative ? dd{-v.hi, -v.lo} : v; }

inline dd doubled(dd v) { return {2 * v.hi, 2 * v.lo}; }

// v rounded, when v +- |v.hi| * relative rounds to one double.
inline bool decide(dd v, double relative, double *out)
{
    double bound = magnitude(v.hi) * relative;
    double low = v.hi + (v.lo - bound), high = v.hi + (v.lo + bound);
    *out = low;
    return low == high;
}

// x - n pi/2 as *r and n mod 4 as *q, for |x| < 2^20, when |r| >= 2^-24.
// n * PI_2_FUSED[0] is a multiple of 2^-52 (of 2^-53 when n is 1), as x
// is when n is not 0, and their difference is below 1, so the first fused
// step is exact; n * PI_2_FUSED[1] is taken exactly, and below 2^-34.5,
// so the sum that follows is exact too.  What is left (the low part's
// roundings, n * PI_2_FUSED[2]'s and pi/2's tail beyond it) stays below
// 2^-104 + 2^-140 absolute, 2^-100 of r.
bool reduce_fused(double x, dd *r, int *q)
{
    double n = __builtin_roundeven(x * tables::TWO_OVER_PI.hi);
    double r1 = fmad(-n, PI_2_FUSED[0], x);
    dd p = exact_product(n, PI_2_FUSED[1]);
    double hi = r1 - p.hi;
    double lo = ((r1 - hi) - p.hi) - p.lo;
    lo = fmad(-n, PI_2_FUSED[2], lo);
    if (magnitude(hi) < 0x1p-24)
        return false;
    *r = {hi, lo};
    *q = static_cast<int>(static_cast<long>(n) & 3);
    return true;
}

// The reduced argument |r| = i/64 + t + t_lo (t exact, |t| <= 1/128) and
// the series of sin and cos about i/64 that both functions share:
//   sin(t + t_lo) - t = t_lo + t^3 (-1/6 + t^2/120 - t^4/5040)   (sin_rest)
//   cos(t + t_lo) - 1 = cos_main + cos_rest, where
//   cos_main = -w/2 + w^2 (1/24 - w/720) for w = t^2 rounded, and
//   cos_rest = -w_lo/2 - t t_lo, w_lo being t^2 - w.
// The terms left out: t^9/9! and t^8/8! (below 2^-81 and 2^-71 absolute),
// t_lo (cos t - 1) and t_lo^2 (below 2^-68 of |r|).  sin_rest's roundings
// stay below 2^-75 absolute and 2^-69 of t, cos_main's one rounding below
// 2^-69.
struct reduced_point {
    bool negative;
    int i;
    double t, sin_rest, cos_main, cos_rest;
};

reduced_point point_of(dd r)
{
    reduced_point p;
    p.negative = r.hi < 0;
    double a = p.negative ? -r.hi : r.hi, a_lo = p.negative ? -r.lo : r.lo;
    p.i = static_cast<int>(a * 64 + 0.5);
    p.t = a - p.i * (1.0 / 64);  // exact: a is within 1/128 of i/64
    dd w = exact_product(p.t, p.t);
    double series = fmad(w.hi, fmad(w.hi, -0x1.a01a01a01a01ap-13, 0x1.1111111111111p-7), -0x1.5555555555555p-3);
    p.sin_rest = fmad(p.t * w.hi, series, a_lo);
    p.cos_main = fmad(w.hi * w.hi, fmad(w.hi, -0x1.6c16c16c16c17p-10, 0x1.5555555555555p-5), -0.5 * w.hi);
    p.cos_rest = fmad(-p.t, a_lo, -0.5 * w.lo);
    return p;
}

// sin(S + t) = S + C t + [C sin_rest + S (cos_main + cos_rest) + S_lo + C_lo t]
// for the table's S = sin(i/64), C = cos(i/64).  The value is at least S/2
// and 2^-7 when i >= 1, C t is below S, and the bracket's small terms
// (all but S cos_main, below 2^-22) are summed first with roundings below
// 2^-76; adding S cos_main (below 2^-15 S) rounds once, within 2^-67.4 of
// the value.  With the series' errors above (2^-67.6, 2^-68, 2^-68,
// 2^-70.3 of the value) the whole stays below 2^-65.2 of it; for i = 0
// (sin t itself, t >= 2^-24) below 2^-67.
dd sine_at(const reduced_point &p)
{
    dd v;
    if (p.i == 0) {
        v = fast_two_sum(p.t, p.sin_rest);
    } else {
        dd s = sin_64[p.i], c = cos_64[p.i];
        dd ct = exact_product(c.hi, p.t);
        dd head = fast_two_sum(s.hi, ct.hi);
        double small = head.lo + ct.lo + s.lo + fmad(c.lo, p.t, fmad(c.hi, p.sin_rest, s.hi * p.cos_rest));
        v = fast_two_sum(head.hi, fmad(s.hi, p.cos_main, small));
    }
    return negated_if(v, p.negative);
}

// cos(S + t) = C - S t + [C (cos_main + cos_rest) - S sin_rest + C_lo - S_lo t],
// the value at least 0.69 for i >= 1 and S t below 0.006; the same
// accounting as the sine's gives 2^-66 of the value, and for i = 0
// (1 + cos_main + cos_rest) 2^-68.
dd cosine_at(const reduced_point &p)
{
    if (p.i == 0)
        return fast_two_sum(1.0, p.cos_main + p.cos_rest);
    dd s = sin_64[p.i], c = cos_64[p.i];
    dd st = exact_product(s.hi, p.t);
    dd head = fast_two_sum(c.hi, -st.hi);
    double small = head.lo - st.lo + c.lo - fmad(s.lo, p.t, fmad(s.hi, p.sin_rest, -c.hi * p.cos_rest));
    return fast_two_sum(head.hi, fmad(c.hi, p.cos_main, small));
}

// sin (which 0) or cos (which 1) of x: the quadrant picks which of the
// reduced argument's sine and cosine, and the sign.
bool sin_or_cos_fused(double x, int which, double *out)
{
    dd r;
    int q;
    if (magnitude(x) >= 0x1p20 || !reduce_fused(x, &r, &q))
        return false;
    reduced_point p = point_of(r);
    int k = (q + which) & 3;
    dd v = (k & 1) ? cosine_at(p) : sine_at(p);
    return decide(negated_if(v, k >= 2), 0x1p-64, out);
}

// a / b for double-doubles whose parts are in order, within 2^-100 of
// itself: one division, the remainder exact but for one rounding.
dd quotient(dd a, dd b)
{
    double inverse = 1 / b.hi;
    double q = a.hi * inverse;
    double remainder = fmad(-q, b.hi, a.hi) + (a.lo - q * b.lo);
    return fast_two_sum(q, remainder * inverse);
}

// ---- asin and acos ----

// asin(y + y_lo) for 0 < y <= 1/2, |y_lo| <= 2^-52 y, within 2^-65.3 of
// the value.  Below 1/128: y + y^3 (1/6 + 3/40 y^2 + 5/112 y^4 + 35/1152
// y^6) + y_lo (1 + y^2/2), leaving out 63/2816 y^11 (2^-75 of the value),
// the roundings of the y^3 part (below 2^-16.5 y) within 2^-68.5.  Above,
// the table's fit about c = i/64: asin c + asin'(c) h exact to 2^-106,
// then h^2 (b2 + ... + b9 h^7), below 2^-14.3 of the value and within
// 2^-67.2 of it as fitted; its Horner steps round to 5 * 2^-54 of
// themselves (2^-66 of the value); y_lo moves asin by y_lo asin'(y), its
// Taylor terms to h^2 taken (what is left is below 2^-80); the small terms
// are summed first and the h^2 part added in one rounding (2^-68.3).
dd asin_reduced(double y, double y_lo)
{
    int i = static_cast<int>(y * 64 + 0.5);
    if (i == 0) {
        double w = y * y;
        double series = fmad(w, fmad(w, fmad(w, 0x1.f1c71c71c71c7p-6, 0x1.6db6db6db6db7p-5), 0x1.3333333333333p-4),
                             0x1.5555555555555p-3);
        return fast_two_sum(y, fmad(y * w, series, fmad(0.5 * y_lo, w, y_lo)));
    }
    const double *b = asin_64[i - 1];
    double h = y - i * (1.0 / 64);  // exact
    double p = b[11];
    for (int k = 10; k >= 4; --k)
        p = fmad(p, h, b[k]);
    double part = (h * h) * p;
    dd linear = exact_product(b[2], h);
    dd head = fast_two_sum(b[0], linear.hi);
    double slope = fmad(h, fmad(3 * b[5], h, 2 * b[4]), b[2]);
    double small = head.lo + (linear.lo + fmad(b[3], h, fmad(y_lo, slope, b[1])));
    return fast_two_sum(head.hi, small + part);
}

// For |x| > 1/2: y + y_lo = sqrt((1 - |x|) / 2) within 2^-104 of itself
// (1 - |x| and the halving are exact, and so is the square root's
// remainder), y <= 1/2, with asin |x| = pi/2 - 2 asin y and acos |x| =
// 2 asin y.
dd asin_of_half_complement(double a)
{
    double z = (1 - a) * 0.5;
    double s = hw_sqrt(z);
    double s_lo = fmad(-s, s, z) / (2 * s);
    return asin_reduced(s, s_lo);
}

// c - v and c + v for a constant c (pi/2, pi) and 0 <= v <= pi/2 (v's
// parts in order): c.hi >= v.hi, so the first sum is exact.
dd minus(dd c, dd v)
{
    dd head = fast_two_sum(c.hi, -v.hi);
    return fast_two_sum(head.hi, head.lo + (c.lo - v.lo));
}

dd plus(dd c, dd v)
{
    dd head = fast_two_sum(c.hi, v.hi);
    return fast_two_sum(head.hi, head.lo + (c.lo + v.lo));
}

// ---- atan ----

// atan(a / b) for 0 <= a <= b, within 2^-66 of the value; a and b such
// that 65 b and its float stay in range and a / b is 0 or at least 2^-70.
// With c = i/64 the table's point nearest a / b (found through the
// processor's reciprocal estimate, within 2^-10 of 1/b, so |a/b - c| <=
// 0.5625/64), atan(a/b) = atan c + atan t for t = (a - c b) / (b + c a),
// |t| <= 2^-6.8.  a - c b is exact in two parts (c b exactly, then a -
// its high part, which is within a factor 2.3 of a), b + c a in two
// parts to 2^-105; the quotient to 2^-100.  atan t = t + t_lo (1 - t^2) +
// t^3 (-1/3 + t^2/5 - t^4/7 + t^6/9), leaving out t^11/11 (2^-71.8 of t);
// the t^3 part, below 2^-15.3 t, rounds within 2^-67.3 of t.  The value is
// at least 2^-7.2 when i >= 1 and t below 2^-6.8, and the sums add 2^-68.8.
dd atan_ratio(double a, double b)
{
    float estimate = static_cast<float>(b);
    asm("vrcpss %1, %1, %0" : "=x"(estimate) : "x"(estimate));
    int i = static_cast<int>(a * static_cast<double>(estimate) * 64 + 0.5);
    double c = i * (1.0 / 64);
    dd cb = exact_product(c, b);
    dd ca = exact_product(c, a);
    dd numerator = {a - cb.hi, -cb.lo};
    dd denominator = two_sum(b, ca.hi);
    denominator.lo += ca.lo;
    double inverse = 1 / denominator.hi;
    double t = numerator.hi * inverse;
    double remainder = fmad(-t, denominator.hi, numerator.hi) + (numerator.lo - t * denominator.lo);
    double t_lo = remainder * inverse;
    double w = t * t;
    double series = fmad(w, fmad(w, fmad(w, 0x1.c71c71c71c71cp-4, -0x1.2492492492492p-3), 0x1.999999999999ap-3),
                         -0x1.5555555555555p-2);
    double rest = fmad(t * w, series, fmad(-t_lo, w, t_lo));
    if (i == 0)
        return fast_two_sum(t, rest);
    dd head = fast_two_sum(atan_64[i].hi, t);
    return fast_two_sum(head.hi, (head.lo + atan_64[i].lo) + rest);
}

int exponent_of(double x) { return static_cast<int>((bits_of(x) >> 52) & 0x7ff) - 1023; }

}  // namespace

bool sin_fused(double x, double *out) { return sin_or_cos_fused(x, 0, out); }

bool cos_fused(double x, double *out) { return sin_or_cos_fused(x, 1, out); }

// tan = sin / cos (or -cos / sin in the odd quadrants): the two within
// 2^-65.2 of themselves, their quotient within 2^-64.1.
bool tan_fused(double x, double *out)
{
    dd r;
    int q;
    if (magnitude(x) >= 0x1p20 || !reduce_fused(x, &r, &q))
        return false;
    reduced_point p = point_of(r);
    dd s = sine_at(p), c = cosine_at(p);
    dd v = (q & 1) ? negated_if(quotient(c, s), true) : quotient(s, c);
    return decide(v, 0x1p-63, out);
}

// asin |x| = asin_reduced(|x|) up to 1/2 (2^-65.3), pi/2 - 2 asin y above
// (at least pi/6, the doubled error at most twice as large relative to
// it: 2^-64.3).
bool asin_fused(double x, double *out)
{
    double a = magnitude(x);
    dd v = a <= 0.5 ? asin_reduced(a, 0) : minus(tables::PI_2, doubled(asin_of_half_complement(a)));
    return decide(negated_if(v, x < 0), 0x1p-63, out);
}

// acos x = pi/2 -+ asin |x| up to 1/2 (at least pi/3, twice the term that
// errs), 2 asin y above 1/2 and pi - 2 asin y below -1/2: all within
// 2^-65.2 of the value.
bool acos_fused(double x, double *out)
{
    double a = magnitude(x);
    dd v;
    if (a <= 0.5) {
        dd s = asin_reduced(a, 0);
        v = x < 0 ? plus(tables::PI_2, s) : minus(tables::PI_2, s);
    } else {
        dd twice = doubled(asin_of_half_complement(a));
        v = x < 0 ? minus(tables::PI, twice) : twice;
    }
    return decide(v, 0x1p-64, out);
}

// atan x = atan_ratio(x, 1) up to 1, pi/2 - atan_ratio(1, x) above (at
// least pi/4 and twice the term that errs).
bool atan_fused(double x, double *out)
{
    double a = magnitude(x);
    dd v = a <= 1 ? atan_ratio(a, 1) : minus(tables::PI_2, atan_ratio(1, a));
    return decide(negated_if(v, x < 0), 0x1p-64, out);
}

// atan2 through atan_ratio of the smaller magnitude over the larger, both
// brought exactly near 1 (so that nothing overflows), then pi/2 - v for
// |y| > |x| and pi - v for x < 0: each at least twice the term that errs.
// Left to the general path: magnitudes whose exponents differ by more
// than 60 or that lie outside 2^-1000 ... 2^1000.
bool atan2_fused(double y, double x, double *out)
{
    double ay = magnitude(y), ax = magnitude(x);
    int ey = exponent_of(ay), ex = exponent_of(ax);
    if (ey - ex > 60 || ex - ey > 60 || ey < -1000 || ex < -1000 || ey > 1000 || ex > 1000)
        return false;
    bool steep = ay > ax;
    double big = steep ? ay : ax, small = steep ? ax : ay;
    double scale = pow2(-(steep ? ey : ex));
    dd v = atan_ratio(small * scale, big * scale);
    if (steep)
        v = minus(tables::PI_2, v);
    if (x < 0)
        v = minus(tables::PI, v);
    return decide(negated_if(v, y < 0), 0x1p-64, out);
}

}  // namespace libc::fp
