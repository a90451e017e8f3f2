// The circular functions and their inverses in double with fused
// multiply-add: a short reduction, a table of values at i/64 and short
// series in double, the leading terms exact.  Each error bound below is
// relative to the value; the answer is taken when value +- 2^-64 (2^-63
// where the derivation leaves less room) of itself rounds to one double.
// The bounds are derived for rounding to nearest; in the directed modes
// each rounding may cost twice as much, and a result taken there is
// within one unit of the last place.
#include "libc/math/fused.h"

#include "libc/math/fused_common.h"
#include "libc/math/kernels.h"
#include "libc/math/tables.h"
#include "libc/math/trig_tables.h"

#pragma GCC target("fma")

namespace libc::fp {

namespace {

using namespace fused;
using trig_tables::asin_128;
using trig_tables::PI_2_FUSED;

constexpr uint64_t SIGN = 1ULL << 63;

inline double magnitude(double x) { return __builtin_fabs(x); }

// a when which is true, else b.
inline double chosen(bool which, double a, double b) { return which ? a : b; }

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

// v with its sign flipped where the mask has the sign bit.
inline dd flipped(dd v, uint64_t mask) { return {double_of(bits_of(v.hi) ^ mask), double_of(bits_of(v.lo) ^ mask)}; }

// sin(r + k pi/2) for |r| <= 0.8, with no branch on k or r's sign.  With
// c = i/64 nearest r and r = c + t + t_lo (t exact, |t| <= 1/128), the
// value is A cos(t + t_lo) + B sin(t + t_lo), where (A, B) is (sin c,
// cos c) for k even and (cos c, -sin c) for k odd, both negated for k >=
// 2.  From the series
//   sin(t + t_lo) - t = t_lo + t^3 (-1/6 + t^2/120 - t^4/5040)   (sin_rest)
//   cos(t + t_lo) - 1 = cos_main + cos_rest, where
//   cos_main = -w/2 + w^2 (1/24 - w/720) for w = t^2 rounded, and
//   cos_rest = -w_lo/2 - t t_lo, w_lo being t^2 - w,
// the value is A + B t + [B sin_rest + A (cos_main + cos_rest) + A_lo +
// B_lo t].  The terms left out: t^9/9! and t^8/8! (below 2^-81 and 2^-71
// absolute), t_lo (cos t - 1) and t_lo^2 (below 2^-68 of |r|).
// sin_rest's roundings stay below 2^-75 absolute and 2^-69 of t,
// cos_main's one rounding below 2^-69.
// For the sine (A = sin c, i != 0) the value is at least |A|/2 and 2^-7,
// |B t| is below |A|, and the bracket's small terms (all but A cos_main,
// below 2^-22) are summed first with roundings below 2^-76; adding A
// cos_main (below 2^-15 |A|) rounds once, within 2^-67.4 of the value.
// With the series' errors above (2^-67.6, 2^-68, 2^-68, 2^-70.3 of the
// value) the whole stays below 2^-65.2 of it.  For the cosine (A = cos c,
// the value at least 0.69, |B t| below 0.006) the same accounting gives
// 2^-66; for i = 0, A is 0 (t + sin_rest, within 2^-67 of the sine) or 1
// (1 + cos_main + cos_rest, within 2^-68 of the cosine).
dd sine_quadrant(dd r, int k)
{
    double n = __builtin_roundeven(r.hi * 64);
    int i = static_cast<int>(n);
    double t = r.hi - n * (1.0 / 64);  // exact: r.hi is within 1/128 of n/64
    uint64_t c_negative = static_cast<uint64_t>(i < 0) << 63;
    int j = i < 0 ? -i : i;
    int odd = k & 1;
    const dd *a_table = odd ? tables::cos_64 : tables::sin_64;
    const dd *b_table = odd ? tables::sin_64 : tables::cos_64;
    uint64_t negative = static_cast<uint64_t>(k >> 1) << 63;
    uint64_t odd_mask = 0 - static_cast<uint64_t>(odd);
    dd a = flipped(a_table[j], negative ^ (c_negative & ~odd_mask));
    dd b = flipped(b_table[j], negative ^ ((c_negative ^ SIGN) & odd_mask));
    dd w = exact_product(t, t);
    double series = fmad(w.hi, fmad(w.hi, -0x1.a01a01a01a01ap-13, 0x1.1111111111111p-7), -0x1.5555555555555p-3);
    double sin_rest = fmad(t * w.hi, series, r.lo);
    double cos_main = fmad(w.hi * w.hi, fmad(w.hi, -0x1.6c16c16c16c17p-10, 0x1.5555555555555p-5), -0.5 * w.hi);
    double cos_rest = fmad(-t, r.lo, -0.5 * w.lo);
    dd bt = exact_product(b.hi, t);
    dd head = fast_two_sum(a.hi, bt.hi);
    double small = head.lo + bt.lo + a.lo + fmad(b.lo, t, fmad(b.hi, sin_rest, a.hi * cos_rest));
    return fast_two_sum(head.hi, fmad(a.hi, cos_main, small));
}

// Whether low <= |x| < high, by the bits (so x is no NaN, and finite when
// high is).
inline bool ordinary(double x, uint64_t low, uint64_t high)
{
    return (bits_of(x) & ~SIGN) - low < high - low;
}

inline bool reducible(double x) { return ordinary(x, bits_of(0x1p-27), bits_of(0x1p20)); }

// sin (which 0) or cos (which 1) of x.
answer sin_or_cos_value(double x, int which)
{
    dd r;
    int q;
    if (!reducible(x) || !reduce_fused(x, &r, &q))
        return UNDECIDED;
    return decide(sine_quadrant(r, (q + which) & 3), 0x1p-64);
}

// ---- asin, acos, atan, atan2 ----

// An inverse function's value k + f (angle_i + lead + rest), where the
// row of the table holds k + f angle_i, lead is exact and rest is below
// 2^-13 of the angle, and |f lead| is below the table's entry unless that
// is 0.  head's sum is exact; adding rest rounds twice, each within 2^-68
// of the value.
struct angle_parts {
    int i;
    double lead, rest;
};

dd angle_of(const dd *row, double f, const angle_parts &p)
{
    dd k = row[p.i];
    dd head = fast_two_sum(k.hi, f * p.lead);
    return {head.hi, head.lo + (k.lo + f * p.rest)};
}

// h^2 (b2 + b3 h + ... + b9 h^7) from a row of the inverse sine's fits,
// by Estrin's scheme.
[[gnu::always_inline]] inline double fitted_part(const double *b, double h)
{
    double h2 = h * h, h4 = h2 * h2;
    double low = fmad(fmad(b[7], h, b[6]), h2, fmad(b[5], h, b[4]));
    double high = fmad(fmad(b[11], h, b[10]), h2, fmad(b[9], h, b[8]));
    return h2 * fmad(high, h4, low);
}

// asin y for 2^-30 <= y <= 3/4, within 2^-66.2 of the value with the sums
// of angle_of: the table's fit about c = i/128, asin c (in the angles'
// table) + asin'(c) h exact to 2^-106, then h^2 (b2 + ... + b9 h^7), below
// 2^-15.4 of the value and within 2^-69.5 of it as fitted; b2 leads its
// sum (b3 h is below b2/5, the rest far less; for i = 0, b3 h leads a sum
// of odd terms of one sign), so Estrin's scheme and the multiplications by
// h^2 round within 6 * 2^-54 of it (2^-66.8 of the value); the small terms
// are summed first and the h^2 part added in one rounding (2^-69.4).
[[gnu::always_inline]] inline angle_parts asin_parts(double y)
{
    double n = __builtin_roundeven(y * 128);
    int i = static_cast<int>(n);
    const double *b = asin_128[i];
    double h = y - n * (1.0 / 128);  // exact
    double part = fitted_part(b, h);
    dd linear = exact_product(b[2], h);
    return {i, linear.hi, fmad(b[3], h, linear.lo) + part};
}

// asin(sqrt z) for 2^-54 <= z < 1/8 (z = (1 - |x|) / 2 exactly, for |x| >
// 3/4) as 0 + lead + rest (the angles' tables hold k at i = 0), within
// 2^-68 of the value, without waiting for the square root: asin(sqrt z) =
// sqrt z G(z), G = asin(sqrt z) / sqrt z fitted about j/64 as asin is,
// within 2^-71.2 of itself, its h^2 part (below 2^-17.4) rounding within
// 6 * 2^-54 of that (2^-69); sqrt z = s + s_lo to 2^-104, the square
// root's remainder exact and 1/z, taken beside the root, to 2^-53; the
// product s G exactly in two parts but for terms below 2^-70 of it.
[[gnu::always_inline]] inline angle_parts asin_of_root(double z)
{
    double s = root(z);
    double inverse = 1 / z;
    double s_lo = fmad(-s, s, z) * inverse * (s * 0.5);
    double n = __builtin_roundeven(z * 64);
    const double *g = trig_tables::asin_sqrt_64[static_cast<int>(n)];
    double h = z - n * (1.0 / 64);  // exact
    double part = fitted_part(g, h);
    dd linear = exact_product(g[2], h);
    dd head = fast_two_sum(g[0], linear.hi);
    double tail = head.lo + ((g[1] + fmad(g[3], h, linear.lo)) + part);
    dd product = exact_product(s, head.hi);
    return {0, product.hi, product.lo + fmad(s, tail, s_lo * head.hi)};
}

// The inverse sine's parts: asin |x| up to 3/4; above, asin y for y =
// sqrt((1 - |x|) / 2), with asin |x| = pi/2 - 2 asin y and acos |x| = 2
// asin y.
[[gnu::always_inline]] inline angle_parts inverse_sine_parts(double a, bool far)
{
    return far ? asin_of_root((1 - a) * 0.5) : asin_parts(a);
}

// atan(a / b) = atan(i/64) + t + rest for 0 <= a <= b, within 2^-66 of the
// value with the sums of angle_of; a and b such that 65 b and its float
// stay in range and a / b is 0 or at least 2^-70.  With c = i/64 the
// table's point nearest a / b (found through the processor's reciprocal
// estimate, within 2^-10 of 1/b, so |a/b - c| <= 0.5625/64 and c <= 1),
// atan(a/b) = atan c + atan t for t = (a - c b) / (b + c a), |t| <=
// 2^-6.8.  a - c b is exact in two parts (c b exactly, then a - its high
// part, which is within a factor 2.3 of a), b + c a (c a <= b) in two
// parts to 2^-105; the quotient to 2^-100.  atan t = t + t_lo (1 - t^2) +
// t^3 (-1/3 + t^2/5 - t^4/7 + t^6/9), leaving out t^11/11 (2^-71.8 of t);
// the t^3 part, below 2^-15.3 t, rounds within 2^-67.3 of t.  The value is
// at least 2^-7.2 when i >= 1 and t below 2^-6.8.
[[gnu::always_inline]] inline angle_parts atan_parts(double a, double b)
{
    float estimate = static_cast<float>(b);
    asm("vrcpss %1, %1, %0" : "=x"(estimate) : "x"(estimate));
    double n = __builtin_roundeven(a * static_cast<double>(estimate) * 64);
    double c = n * (1.0 / 64);
    dd cb = exact_product(c, b);
    dd ca = exact_product(c, a);
    dd numerator = {a - cb.hi, -cb.lo};
    dd denominator = fast_two_sum(b, ca.hi);
    denominator.lo += ca.lo;
    double inverse = 1 / denominator.hi;
    double t = numerator.hi * inverse;
    double remainder = fmad(-t, denominator.hi, numerator.hi) + (numerator.lo - t * denominator.lo);
    double t_lo = remainder * inverse;
    double w = t * t, w2 = w * w;
    double series = fmad(w2, fmad(w, 0x1.c71c71c71c71cp-4, -0x1.2492492492492p-3),
                         fmad(w, 0x1.999999999999ap-3, -0x1.5555555555555p-2));
    return {static_cast<int>(n), t, fmad(t * w, series, fmad(-t_lo, w, t_lo))};
}

inline double sign_of(double x) { return double_of((bits_of(x) & SIGN) | bits_of(1.0)); }

inline dd times(dd v, double s) { return {v.hi * s, v.lo * s}; }

int exponent_of(double x) { return static_cast<int>((bits_of(x) >> 52) & 0x7ff) - 1023; }

// tan(c + t + t_lo) = (T + u) / (1 - T u) for T = tan c (the table's, c =
// i/64 nearest r as for the sine) and u = tan(t + t_lo) = t + t_lo (1 +
// t^2) + t^3 (1/3 + 2/15 t^2 + 17/315 t^4 + 62/2835 t^6), leaving out
// 1382/155925 t^11 and t_lo^2 (below 2^-76 absolute); the t^3 part, below
// 2^-22.6, rounds within 2^-74.6, and the sums of the numerator's and the
// denominator's low parts within 2^-75.  The numerator is at least 2^-7.2
// (or t itself, for i = 0) and the denominator at least 0.99, so they are
// within 2^-66.3 and 2^-73 of themselves; their quotient (the divisor's
// parts put in order, the dividend's low part below 2^-15 of its high
// part) adds 2^-67.5: 2^-65.5 in all.  The odd quadrants take
// -(1 - T u) / (T + u), the cotangent.
answer tan_value(double x)
{
    dd r;
    int q;
    if (!reducible(x) || !reduce_fused(x, &r, &q))
        return UNDECIDED;
    double n = __builtin_roundeven(r.hi * 64);
    int i = static_cast<int>(n);
    double t = r.hi - n * (1.0 / 64);  // exact: r.hi is within 1/128 of n/64
    dd big_t = flipped(trig_tables::tan_64[i < 0 ? -i : i], static_cast<uint64_t>(i < 0) << 63);
    double w = t * t, w2 = w * w;
    double series = fmad(w2, fmad(w, 0x1.664f4882c10fap-6, 0x1.ba1ba1ba1ba1cp-5),
                         fmad(w, 0x1.1111111111111p-3, 0x1.5555555555555p-2));
    double rest = fmad(t * w, series, fmad(r.lo, w, r.lo));
    dd head = fast_two_sum(big_t.hi, t);
    dd numerator = {head.hi, head.lo + (big_t.lo + rest)};
    dd product = exact_product(big_t.hi, t);
    dd one_minus = fast_two_sum(1.0, -product.hi);
    dd denominator = {one_minus.hi, one_minus.lo - (product.lo + fmad(big_t.lo, t, big_t.hi * rest))};
    bool odd = q & 1;
    dd top = {chosen(odd, -denominator.hi, numerator.hi), chosen(odd, -denominator.lo, numerator.lo)};
    dd bottom = fast_two_sum(chosen(odd, numerator.hi, denominator.hi), chosen(odd, numerator.lo, denominator.lo));
    double inverse = 1 / bottom.hi;
    double v = top.hi * inverse;
    double remainder = fmad(-v, bottom.hi, top.hi) + (top.lo - v * bottom.lo);
    return decide({v, remainder * inverse}, 0x1p-64);
}

// asin x = +-asin |x| (2^-66.2) up to 3/4, +-(pi/2 - 2 asin y) above (at
// least 0.84, with 2 asin y below 0.73: within 2^-67 of it), the sign in
// the rows of the angles' table.
answer asin_value(double x)
{
    static constexpr double factors[4] = {1, -1, -2, 2};
    if (!ordinary(x, bits_of(0x1p-26), bits_of(1.0)))
        return UNDECIDED;
    double a = magnitude(x);
    bool far = a > 0.75;
    int row = 2 * far + (x < 0);
    dd v = angle_of(trig_tables::asin_angles[row], factors[row], inverse_sine_parts(a, far));
    return decide(v, 0x1p-63);
}

// acos x = pi/2 -+ asin |x| up to 3/4 (at least 0.72, the term that errs
// at most 1.18 times it: 2^-65.9), 2 asin y above 3/4 and pi - 2 asin y
// below -3/4: all within 2^-65.9 of the value.
answer acos_value(double x)
{
    static constexpr double factors[4] = {-1, 1, 2, -2};
    if (!ordinary(x, bits_of(0x1p-30), bits_of(1.0)))
        return UNDECIDED;
    double a = magnitude(x);
    bool far = a > 0.75;
    int row = 2 * far + (x < 0);
    dd v = angle_of(trig_tables::asin_angles[4 + row], factors[row], inverse_sine_parts(a, far));
    return decide(v, 0x1p-64);
}

// atan |x| = atan(|x| / 1) up to 1, pi/2 - atan(1 / |x|) above (at least
// pi/4 and twice the term that errs).
answer atan_value(double x)
{
    if (!ordinary(x, bits_of(0x1p-27), bits_of(0x1p54)))
        return UNDECIDED;
    double a = magnitude(x);
    bool far = a > 1;
    angle_parts p = atan_parts(chosen(far, 1, a), chosen(far, a, 1));
    dd v = angle_of(trig_tables::atan_angles[far], far ? -1 : 1, p);
    return decide(times(v, sign_of(x)), 0x1p-64);
}

// atan2 through atan_parts of the smaller magnitude over the larger, both
// brought exactly near 1 (so that nothing overflows), then pi/2 - v for
// |y| > |x|, pi - v for x < 0 and pi/2 + v for both: each at least twice
// the term that errs.  Left to the general path: magnitudes whose
// exponents differ by more than 60 or that lie outside 2^-1000 ... 2^1001
// (zeros, subnormals, infinities and NaNs among them).
answer atan2_value(double y, double x)
{
    static constexpr double factors[4] = {1, -1, -1, 1};
    double ay = magnitude(y), ax = magnitude(x);
    int ey = exponent_of(ay), ex = exponent_of(ax);
    if (ey - ex > 60 || ex - ey > 60 || ey < -1000 || ex < -1000 || ey > 1000 || ex > 1000)
        return UNDECIDED;
    bool steep = ay > ax;
    double big = chosen(steep, ay, ax), small = chosen(steep, ax, ay);
    double scale = pow2(-(steep ? ey : ex));
    int row = 2 * (x < 0) + steep;
    dd v = angle_of(trig_tables::atan_angles[row], factors[row], atan_parts(small * scale, big * scale));
    return decide(times(v, sign_of(y)), 0x1p-64);
}

}  // namespace

double sin_fused(double x) { return or_general(sin_or_cos_value(x, 0), sin_general, x); }
double cos_fused(double x) { return or_general(sin_or_cos_value(x, 1), cos_general, x); }
double tan_fused(double x) { return or_general(tan_value(x), tan_general, x); }
double asin_fused(double x) { return or_general(asin_value(x), asin_general, x); }
double acos_fused(double x) { return or_general(acos_value(x), acos_general, x); }
double atan_fused(double x) { return or_general(atan_value(x), atan_general, x); }

double atan2_fused(double y, double x) { return or_general(atan2_value(y, x), atan2_general, y, x); }

}  // namespace libc::fp
