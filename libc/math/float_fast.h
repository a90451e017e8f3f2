// The float functions' fast paths: each evaluates in double, with a table
// and a short polynomial, an answer v and a bound b on its error, and
// gives its answer only when v - b and v + b round to the same float.
// The exact value lies between them, and rounding is monotonic, so that
// float is the correctly rounded one, in every rounding mode.  Otherwise,
// and outside the range each names (which keeps the results normal, so
// no error is reported), the caller takes its accurate path, a function
// of its own (FUNCTION_accurate) so that the fast path needs no stack
// frame.
//
// The bounds count every rounding of the double arithmetic as at most
// 2^-52 of its result, as in any rounding mode; a table's entry or a
// constant is within 2^-53 of its value.  The index of a table comes from
// adding and taking away 0x1.8p52, which rounds to the nearest integer to
// nearest and to a neighbouring one in the other modes, so the
// polynomials are bounded over twice the interval that rounding to
// nearest leaves (or, for the tables of sines and of arcsines, such an
// argument goes to the caller).
#ifndef LIBC_MATH_FLOAT_FAST_H
#define LIBC_MATH_FLOAT_FAST_H

#include "libc/math/float_tables.h"
#include "libc/math/fp.h"

namespace libc::fp::float_fast {

namespace t = float_tables;

inline double magnitude(double v) { return __builtin_fabs(v); }

// v's float when the whole of [v - b, v + b] rounds to it.
inline bool decided(double v, double b, float *out)
{
    float low = static_cast<float>(v - b), high = static_cast<float>(v + b);
    *out = low;
    return low == high;
}

// v's float when every value within ulps units of v's last place (a
// power of two, at most 2^20) rounds to it: v is a normal float's value
// to be, and the points where some rounding mode changes its float (the
// floats and the halfway points between them) are the doubles whose last
// 28 bits are 0, so no such point is that close.  A relative bound beta
// needs ulps >= beta 2^53.
template <uint64_t ulps> inline bool decided_within(double v, float *out)
{
    *out = static_cast<float>(v);
    return ((bits_of(v) + ulps) & 0x0fffffff) >= 2 * ulps;
}

// v >= 0 with the sign of x, and a or b as c says: without branches,
// which random signs would make a guess of.
inline double signed_like(double v, float x)
{
    return double_of(bits_of(v) ^ (static_cast<uint64_t>(bits_of(x) & 0x80000000u) << 32));
}
inline double choose(bool c, double a, double b)
{
    uint64_t mask = 0 - static_cast<uint64_t>(c);
    return double_of((bits_of(a) & mask) | (bits_of(b) & ~mask));
}

// |x| as bits: the float's magnitude, a NaN above every infinity.
inline uint32_t magnitude_bits(float x) { return bits_of(x) & 0x7fffffff; }
constexpr uint32_t SMALLEST_NORMAL = 0x00800000;

constexpr double SHIFT = 0x1.8p52;

// Near 0 a function whose value is v (1 + d), v = x or 1, 0 < |d| < 2^-30
// with d's sign s, lies strictly between v and its neighbouring float on
// that side, nearer v than half their distance, as v (1 + s 2^-40) (exact
// in double) does: that rounds as the value does in every mode.  There
// the double series would round to v itself and decide nothing.  A
// subnormal result reports ERANGE, as the accurate paths do.
inline bool beside(float v, double s, float *out)
{
    double d = v;
    *out = static_cast<float>(d + d * (s * 0x1p-40));
    if (magnitude_bits(v) < SMALLEST_NORMAL)
        set_errno(ERANGE);
    return true;
}
inline double sign_of(float x) { return x < 0 ? -1.0 : 1.0; }
// Below these |x|, d <= x^2/3 < 2^-31 (odd functions, cos, cosh) and
// |d| <= 2.31 |x| < 2^-30 (exp, exp2, exp10, expm1, log1p).
constexpr uint32_t TINY_SQUARE = 0x38000000;  // 2^-15
constexpr uint32_t TINY_LINEAR = 0x2f000000;  // 2^-33

// ---- exponentials ----

// 2^(z/64) for |z| < 2^15, as *scale times 1 + q: scale = 2^(k/64) for an
// integer k within 1 of z, and r = z - k exactly.  q is the Taylor series
// of 2^(r/64) - 1 to r^5: with w = r ln2/64, |w| < 0.01083, what it leaves
// out is below 1.01 w^6/720 < 2^-48.6 of 1 + q and w^5/720 < 2^-42.1 of
// q, and with r's coefficient near 0.0108 its roundings stay below 2^-50
// of q.
inline double exp2_64_parts(double z, double *scale)
{
    double shifted = z + SHIFT;
    uint64_t k = bits_of(shifted);
    double r = z - (shifted - SHIFT);
    *scale = double_of(t::EXP2_64[k & 63] + (k << 46));
    constexpr double E1 = 0x1.62e42fefa39efp-7, E2 = 0x1.ebfbdff82c58fp-15, E3 = 0x1.c6b08d704a0c0p-23,
                     E4 = 0x1.3b2ab6fba4e77p-31, E5 = 0x1.5d87fe78a6731p-40;
    double r2 = r * r;
    return r * ((E1 + r * E2) + r2 * ((E3 + r * E4) + r2 * E5));
}

// 2^(z/64) with a relative error below 2^-48.2: the series' 2^-48.6 and
// 2^-50.6 of roundings (scale's entry, 1 + q, the product).
inline double exp2_64(double z)
{
    double scale;
    double q = exp2_64_parts(z, &scale);
    return scale * (1 + q);
}

constexpr double INV_LN2_64 = 0x1.71547652b82fep+6;  // 64/ln 2
constexpr double LOG2_10_64 = 0x1.a934f0979a371p+7;  // 64 log2 10

// e^x for |x| < 90 (a float's value or any double): z = x 64/ln2 is
// within 2^-51.9 |z| of its value, which moves the result by at most
// |x| 2^-51.9 < 2^-45.4 of itself; with exp2_64's 2^-48.2, below 2^-45.2.
inline double exp_core(double x) { return exp2_64(x * INV_LN2_64); }
constexpr uint64_t EXP_ULPS = 256;  // 2^-45 2^53

inline bool expf_fast(float x, float *out)
{
    if (magnitude_bits(x) < TINY_LINEAR)
        return x != 0 && beside(1.0f, sign_of(x), out);
    if (!(x > -87.0f && x < 88.0f))
        return false;
    return decided_within<EXP_ULPS>(exp_core(x), out);
}

// 2^x: z = 64 x is exact.
inline bool exp2f_fast(float x, float *out)
{
    if (magnitude_bits(x) < TINY_LINEAR)
        return x != 0 && beside(1.0f, sign_of(x), out);
    if (!(x > -126.0f && x < 128.0f))
        return false;
    return decided_within<EXP_ULPS>(exp2_64(x * 64.0), out);
}

// 10^x: z = 64 x log2 10, |z| < 8200, errs as exp_core's does.
inline bool exp10f_fast(float x, float *out)
{
    if (magnitude_bits(x) < TINY_LINEAR)
        return x != 0 && beside(1.0f, sign_of(x), out);
    if (!(x > -37.5f && x < 38.5f))
        return false;
    return decided_within<EXP_ULPS>(exp2_64(x * LOG2_10_64), out);
}

// e^x - 1 for |x| < 90 as v = (scale - 1) + scale q, and a bound on its
// error.  Where k = 0, scale is 1 and v is q, within 2^-42.1 of itself
// (the series) plus z's 2^-51.9 and roundings.  Elsewhere |scale - 1| >=
// 2^(1/64) - 1 > 2^-6.6, and the errors are at most: q's 2^-42 of |scale
// q| <= |v| + |scale - 1|; z's, (|v| + 1) |x| 2^-51.9, below 2^-44 |v| for
// |x| >= 1 and 2^-51.9 |v| + 2^-45.3 |scale - 1| below; scale's entry,
// scale 2^-53 <= (1 + |scale - 1|) 2^-53 < 2^-46.3 |scale - 1|; and 2^-52
// for each of scale - 1, the product and the sum.  All of it is below
// 2^-41.4 (|v| + |scale - 1|).
inline double expm1_core(double x, double *bound)
{
    double scale;
    double q = exp2_64_parts(x * INV_LN2_64, &scale);
    double v = (scale - 1) + scale * q;
    *bound = (magnitude(v) + magnitude(scale - 1)) * 0x1p-41;
    return v;
}

inline bool expm1f_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < TINY_LINEAR)  // x + x^2/2: d = x/2
        return x != 0 && beside(x, sign_of(x), out);
    if (!(x > -87.0f && x < 88.0f))
        return false;
    double bound;
    double v = expm1_core(x, &bound);
    return decided(v, bound, out);
}

// sinh |x| = (m + m/(m + 1))/2 with m = e^|x| - 1: every term positive, so
// m's bound b becomes at most 2b, and four roundings 2^-50 of the result.
inline bool sinhf_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < TINY_SQUARE)  // x + x^3/6
        return x != 0 && beside(x, 1, out);
    if (a >= 0x42b20000)  // |x| >= 89
        return false;
    double ax = __builtin_fabs(static_cast<double>(x));
    double bound;
    double m = expm1_core(ax, &bound);
    double v = signed_like(0.5 * (m + m / (m + 1)), x);
    return decided(v, 2 * bound + magnitude(v) * 0x1p-50, out);
}

// cosh x = (e + 1/e)/2: both terms positive, exp_core's bound and three
// roundings.
inline bool coshf_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < TINY_SQUARE)  // 1 + x^2/2
        return x != 0 && beside(1.0f, 1, out);
    if (a >= 0x42b20000)  // |x| >= 89, or a NaN
        return false;
    double e = exp_core(__builtin_fabs(static_cast<double>(x)));
    return decided_within<2 * EXP_ULPS>(0.5 * (e + 1 / e), out);
}

// tanh |x| = m/(m + 2) with m = e^(2|x|) - 1 > 0: an error d in m moves it
// by 2d/(m + 2)^2, and the roundings of m + 2, its inverse and the
// product add 2^-50.4 of the result.
inline bool tanhf_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < TINY_SQUARE)  // x - x^3/3
        return x != 0 && beside(x, -1, out);
    if (a >= 0x41a00000)  // |x| >= 20
        return false;
    double bound;
    double m = expm1_core(2 * __builtin_fabs(static_cast<double>(x)), &bound);
    double inverse = 1 / (m + 2);
    double v = m * inverse;
    double b = 2 * bound * inverse * inverse + v * 0x1p-50;
    return decided(signed_like(v, x), b, out);
}

// ---- logarithms ----

// A positive normal double u as 2^e m, m within [0.75 - 2^-9, 1.5 - 2^-9),
// and the centre c of the table nearest m (its index j): u's significand
// rounded to 7 bits gives 2^e' (1 + j/128), and from j = 64 on the
// centre is (1 + j/128)/2 with e = e' + 1.  m - c is exact, and
// |m - c| <= 2^-8 c.
struct log_split {
    int e;
    unsigned j;
    double r;  // (m - c)/c, within 2^-51.4 of itself: 1/c's entry and the product
};

inline log_split split_log(double u)
{
    uint64_t b = bits_of(u);
    uint64_t rounded = b + (1ULL << 44);
    unsigned j = static_cast<unsigned>(rounded >> 45) & 127;
    int e = static_cast<int>(rounded >> 52) - 1023 + static_cast<int>(j >> 6);
    double m = double_of(b - (static_cast<uint64_t>(static_cast<int64_t>(e)) << 52));
    return {e, j, (m - t::LOG_CENTRE[j]) * t::LOG_INVERSE[j]};
}

// log(1 + r) for |r| <= 2^-8 (within 2^-51.4 of itself) by its Taylor
// series to r^6 (or to r^5), with c the coefficients of log's or log2's
// (which are log's over ln 2): the series
// leaves out less than |r|^7/7 < 2^-50.8 |r| (|r|^6/6 < 2^-42.6 |r| and
// 2^-50.6), r's own error moves it 2^-51.3 of itself, the roundings of
// the steps 2^-50.5: in all below 2^-49.4 of the value (2^-42.5 of it and
// 2^-50.5).
template <int degree> inline double log1p_series(double r, const double *c)
{
    double r2 = r * r, r4 = r2 * r2;
    double low = r * c[0] + r2 * (c[1] + r * c[2]);
    if constexpr (degree == 6)
        return low + r4 * ((c[3] + r * c[4]) + r2 * c[5]);
    return low + r4 * (c[3] + r * c[4]);
}
constexpr double LOG_SERIES[6] = {1.0, -0.5, 0x1.5555555555555p-2, -0.25, 0x1.999999999999ap-3,
                                  -0x1.5555555555555p-3};
constexpr double LOG2_SERIES[6] = {0x1.71547652b82fep+0,  -0x1.71547652b82fep-1, 0x1.ec709dc3a03fdp-2,
                                   -0x1.71547652b82fep-2, 0x1.2776c50ef9bfep-2,  -0x1.ec709dc3a03fdp-3};
constexpr double LN2 = 0x1.62e42fefa39efp-1;
constexpr double INV_LN10 = 0x1.bcb7b1526e50ep-2;

// log u for a positive normal double u, within 2^-47.1 of itself with the
// series to r^6 and 2^-41.5 with that to r^5.  Where e = 0 and c = 1 the
// answer is the series alone (2^-49.4, or 2^-42.5).  Elsewhere
// |log u| >= 2^-9 (for e = 0, |log c| >= 2^-8 and log(1 + r) takes at
// most half of it away; for e != 0, |log u| >= log(2 * 0.747) > 0.4 or
// |log u| >= -log(1.496/2) > 0.29), |log c| <= 2 |log u| and |log(1 + r)|
// <= |log u|, and the terms e ln2 and log c come to at most 4 |log u|
// (at e = -1, 1.1/0.29).  The errors: e ln2's 2^-51.4 and log c's entry's
// 2^-53 of at most 4 |log u|, the first sum's 2^-52 of as much, the
// series' 2^-49.4 of at most |log u| (or its 2^-50.5, 2^-41.5 of |log u|
// at least 2^-9), the last sum's 2^-52: below 2^-47.1 |log u| (2^-41.5).
template <int degree = 5> inline double log_core(double u)
{
    log_split s = split_log(u);
    return (s.e * LN2 + t::LOG_OF_CENTRE[s.j]) + log1p_series<degree>(s.r, LOG_SERIES);
}

// log2 u likewise: e is exact, so the bound holds with room to spare.
template <int degree = 5> inline double log2_core(double u)
{
    log_split s = split_log(u);
    return (s.e + t::LOG2_OF_CENTRE[s.j]) + log1p_series<degree>(s.r, LOG2_SERIES);
}
constexpr double LOG_BOUND = 0x1.7p-41;  // 2^-40.48, to r^5
constexpr uint64_t LOG_ULPS = 8192;       // > 2^-40.44 2^53, log10's bound

// The positive finite floats, subnormals included (their doubles are
// normal).
inline bool positive_finite(float x) { return bits_of(x) - 1 < 0x7f7fffffu; }

inline bool logf_fast(float x, float *out)
{
    if (!positive_finite(x))
        return false;
    return decided_within<LOG_ULPS>(log_core(x), out);
}

inline bool log2f_fast(float x, float *out)
{
    if (!positive_finite(x))
        return false;
    return decided_within<LOG_ULPS>(log2_core(x), out);
}

// log10 = log times 1/ln 10: two more roundings.
inline bool log10f_fast(float x, float *out)
{
    if (!positive_finite(x))
        return false;
    return decided_within<LOG_ULPS>(log_core(x) * INV_LN10, out);
}

// log(1 + x): below 2^-12 its series to x^4 (leaving out less than
// x^5/5 < 2^-50.3 |x| ...); above, log_core(1 + x), where 1 + x is exact
// up to 2^29 and within 2^-52 of itself beyond (a change of 2^-52 in a
// value whose logarithm exceeds 20).
inline bool log1pf_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < TINY_LINEAR)  // x - x^2/2: d = -x/2
        return x != 0 && beside(x, -sign_of(x), out);
    if (!(x > -1.0f) || a >= 0x7f800000)
        return false;
    double d = x;
    double v;
    if (a < 0x39800000)  // |x| < 2^-12
        v = d * (1 + d * (-0.5 + d * (0x1.5555555555555p-2 - d * 0.25)));
    else
        v = log_core(1 + d);
    return decided_within<LOG_ULPS>(v, out);
}

// ---- powers ----

// x^y = 2^(y log2 x) for x > 0.  log2 x (its series to r^6) is within
// 2^-46.48 of itself, so t = y log2 x is within 2^-46.4 |t| of its value,
// which with |t| < 128 moves the result by at most 2^-39.4 ln 2 < 2^-39.9
// of itself; with exp2_64's 2^-48.2 (z = 64 t is exact), below 2^-39.89.
inline bool powf_fast(float x, float y, float *out)
{
    if (!positive_finite(x) || magnitude_bits(y) >= 0x7f800000)
        return false;
    double t = y * log2_core<6>(x);
    if (magnitude(t) < 125.9)
        return decided_within<16384>(exp2_64(t * 64), out);  // 2^-39.89 2^53 < 2^14
    if (t > 128.1) {  // beyond doubt
        *out = overflow<float>(false);
        return true;
    }
    if (t < -151.1) {  // below half the smallest subnormal
        *out = underflow<float>(false);
        return true;
    }
    return false;  // near the thresholds, or a NaN
}

// ---- circular functions ----

// sin x, cos x and tan x for |x| < 2^12, from the reduction x = k pi/256
// + r: k is the integer nearest z = x 256/pi (z is within 2^-52 |z| <
// 2^-33.6 of its value; a directed rounding mode may give a neighbour,
// and then |z - k| > 1/2 sends the argument to the caller), so |r| <=
// pi/512 (1 + 2^-32); r = (x - k P1) - k P2 with P1 the first 34 bits of
// pi/256 (k P1 and the first difference exact, |k| < 2^18.35) and P2 the
// rest to double.  What P2 leaves out, its rounding and that of k P2 come
// to less than 2^-73.8, the last difference's rounding to 2^-52 |r|; and
// where r is the answer's size (k pi/256 a multiple of pi/2, where the
// table's sine or cosine is 0) the floats below 2^12 keep |r| >= 2^-27.83
// (nearest a multiple of pi/2 is 0x1.f9d7b8p+7, 161 pi/2, by 2^-27.83),
// so r is within 2^-45.9 of itself there.
//
// With S = sin(k pi/256), C = cos(k pi/256) (exact at the quarters),
//     sin x = S cos r + C sin r,  cos x = C cos r - S sin r,
// cos r by its Taylor series to r^4 (leaving out less than r^6/720 <
// 2^-53.6) and sin r by its to r^5 (r^7/7! < 2^-62 |r|).  The entries, the
// series, the products and the sum come to below 2^-50 (|S cos r| +
// |C sin r|).  Where neither S nor C is 0 the angle is at least pi/512
// from every multiple of pi/2, so the terms are at most 3 times the
// result; where one of them is 0 the other is +-1 and the result is one
// series, within 2^-45.9 + 2^-50 of itself from r's error.  Either way the
// result is within 2^-45.7 of itself.
inline bool reduce_pi_256(double x, double *r, unsigned *k)
{
    constexpr double INV_PI_256 = 0x1.45f306dc9c883p+6, P1 = 0x1.921fb54400000p-7,
                     P2 = 0x1.0b4611a626331p-41;
    double z = x * INV_PI_256;
    double shifted = z + SHIFT;
    double n = shifted - SHIFT;
    *k = static_cast<unsigned>(bits_of(shifted));
    *r = (x - n * P1) - n * P2;
    return magnitude(z - n) <= 0.5;
}

inline double sin_series(double r, double r2)
{
    constexpr double S3 = -0x1.5555555555555p-3, S5 = 0x1.1111111111111p-7;
    return r + r * r2 * (S3 + r2 * S5);
}

inline double cos_series(double r2)
{
    constexpr double C2 = -0.5, C4 = 0x1.5555555555555p-5;
    return 1 + r2 * (C2 + r2 * C4);
}

// The same for a float 2^12 <= |x| < 2^128, exactly: |x| = m 2^e with m <
// 2^24, and |x| 256/pi = m 2^(e + 7) (2/pi).  The bits of 2/pi whose
// products with m 2^(e + 7) are multiples of 512 drop out (those before
// bit i0 = max(0, e - 2)), and the next 128 bits W give |x| 256/pi mod 512
// as m W / 2^L, L = 128 - (e + 7) + i0; what W leaves out is below m
// 2^(9 - 128) < 2^-95.  Of the product's fraction 64 bits are kept
// (within 2^-64), rounded to the nearest integer k: r is the rest times
// pi/256, within 2^-70.2 of its value and 2^-51 of itself (the conversion,
// pi/256's entry and the product).
inline void reduce_pi_256_wide(uint32_t bits, double *r, unsigned *k)
{
    using u128 = unsigned __int128;
    int e = static_cast<int>(bits >> 23) - 150;
    uint64_t m = (bits & 0x7fffff) | 0x800000;
    int i0 = e - 2 > 0 ? e - 2 : 0;
    int w = i0 >> 6, shift = i0 & 63;
    const uint64_t *T = t::TWO_OVER_PI;
    uint64_t high = T[w], middle = T[w + 1], low = T[w + 2];
    if (shift != 0) {
        high = (high << shift) | (middle >> (64 - shift));
        middle = (middle << shift) | (low >> (64 - shift));
    }
    u128 a = static_cast<u128>(m) * middle;
    u128 b = static_cast<u128>(m) * high + (a >> 64);
    // the product from bit 55 up, then from bit L - 64 up
    u128 top = (b << 9) | (static_cast<uint64_t>(a) >> 55);
    top >>= 128 - (e + 7) + i0 - 119;
    uint64_t fraction = static_cast<uint64_t>(top);
    unsigned n = static_cast<unsigned>(top >> 64) + static_cast<unsigned>(fraction >> 63);
    *k = n;
    constexpr double PI_256 = 0x1.921fb54442d18p-7;
    *r = static_cast<double>(static_cast<int64_t>(fraction)) * 0x1p-64 * PI_256;
}

// sin |x| (which 0) or cos |x| (which 1) for 2^12 <= |x| < 2^128, and the
// bound on its error: the terms' 2^-49 (as above, |r| <= pi/512) and
// 1.42 times r's 2^-70.2.
inline double sin_or_cos_wide(uint32_t bits, int which, double *bound)
{
    double r;
    unsigned k;
    reduce_pi_256_wide(bits, &r, &k);
    k += static_cast<unsigned>(which) * 128;
    double r2 = r * r;
    double s = t::SIN_256[k & 511] * cos_series(r2), c = t::SIN_256[(k + 128) & 511] * sin_series(r, r2);
    *bound = (magnitude(s) + magnitude(c)) * 0x1p-48 + 0x1p-69;
    return s + c;
}

// S cos r + C sin r with the two series above, their terms gathered by
// powers of r (the same products and roundings, fewer waiting on each
// other).
inline double sin_of_sum(double S, double C, double r)
{
    constexpr double S3 = -0x1.5555555555555p-3, S5 = 0x1.1111111111111p-7, C2 = -0.5,
                     C4 = 0x1.5555555555555p-5;
    double r2 = r * r, r4 = r2 * r2, Cr = C * r;
    return ((S + Cr) + r2 * (S * C2 + Cr * S3)) + r4 * (S * C4 + Cr * S5);
}

constexpr uint32_t CIRCULAR_LIMIT = 0x45800000;  // 2^12
constexpr uint64_t CIRCULAR_ULPS = 256;          // > 2^-45.7 2^53

// sin x (which 0) or cos x (which 1) as *v; false when the reduction
// fails.
inline bool sin_or_cos_core(double x, int which, double *v)
{
    double r;
    unsigned k;
    bool reduced = reduce_pi_256(x, &r, &k);
    k += static_cast<unsigned>(which) * 128;  // cos x = sin(x + pi/2)
    *v = sin_of_sum(t::SIN_256[k & 511], t::SIN_256[(k + 128) & 511], r);
    return reduced;
}

// Beyond 2^12 (sinf_wide, cosf_wide, tanf_wide), the accurate paths try
// these first, so that the common case needs no stack frame.
inline bool sin_or_cos_wide_decided(float x, int which, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < CIRCULAR_LIMIT || a >= 0x7f800000)
        return false;
    double bound;
    double v = sin_or_cos_wide(a, which, &bound);
    return decided(which == 0 ? signed_like(v, x) : v, bound, out);
}
inline bool sinf_wide(float x, float *out) { return sin_or_cos_wide_decided(x, 0, out); }
inline bool cosf_wide(float x, float *out) { return sin_or_cos_wide_decided(x, 1, out); }

inline bool sinf_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < TINY_SQUARE)  // x - x^3/6
        return x != 0 && beside(x, -1, out);
    double v;
    return a < CIRCULAR_LIMIT && sin_or_cos_core(x, 0, &v) && decided_within<CIRCULAR_ULPS>(v, out);
}

inline bool cosf_fast(float x, float *out)
{
    if (magnitude_bits(x) < TINY_SQUARE)  // 1 - x^2/2
        return x != 0 && beside(1.0f, -1, out);
    double v;
    return magnitude_bits(x) < CIRCULAR_LIMIT && sin_or_cos_core(x, 1, &v) &&
           decided_within<CIRCULAR_ULPS>(v, out);
}

// tan |x| = s/c for 2^12 <= |x| < 2^128: errors ds, dc in s and c move the
// quotient by (ds + |tan x| dc)/|c|, and the inverse and the product add
// 2^-51 of it.
inline bool tanf_wide(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < CIRCULAR_LIMIT || a >= 0x7f800000)
        return false;
    double bs, bc;
    double s = sin_or_cos_wide(a, 0, &bs), c = sin_or_cos_wide(a, 1, &bc);
    double inverse = 1 / c;
    double v = s * inverse;
    double b = (bs + magnitude(v) * bc) * magnitude(inverse) + magnitude(v) * 0x1p-50;
    return decided(signed_like(v, x), b, out);
}

// tan x = s/c from the same reduction: each within 2^-45.7 of itself, and
// the quotient's rounding: 2^-44.6.
inline bool tanf_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < TINY_SQUARE)  // x + x^3/3
        return x != 0 && beside(x, 1, out);
    if (a >= CIRCULAR_LIMIT)
        return false;
    double r;
    unsigned k;
    if (!reduce_pi_256(x, &r, &k))
        return false;
    double r2 = r * r;
    double S = t::SIN_256[k & 511], C = t::SIN_256[(k + 128) & 511];
    double cr = cos_series(r2), sr = sin_series(r, r2);
    return decided_within<2 * CIRCULAR_ULPS>((S * cr + C * sr) / (C * cr - S * sr), out);
}

// ---- inverse circular functions ----

constexpr double PI_2 = 0x1.921fb54442d18p+0, PI = 0x1.921fb54442d18p+1;

// atan a for a double a >= 0 (a NaN excluded), within 2^-48.5 of itself
// plus the error a brings.  Below 2^-12, a - a^3/3 + a^5/5 (leaving out
// less than 2^-74 a).  From 2^24 on, pi/2 - 1/a (leaving out 1/(3 a^3) <
// 2^-73).  Between, c = a rounded to 5 significant bits, atan c from the
// table and t = (a - c)/(1 + a c): a - c is exact, a c within 2^-52 (exact
// for a float a), and the sum and quotient add 2^-52 each, so t is within
// 2^-50.4 of itself; |a - c| <= 2^-5 2^e for 2^e <= c, so |t| <= 2^-5.9.
// atan t by its series to t^7 leaves out less than t^9/9 < 2^-50.3 |t|;
// with t's error and the roundings of the series it is within 2^-49.2 of
// itself.  Its size is less than 2^-4.6 of atan c > 0, so with atan c's
// entry (2^-53) and the sum (2^-52) the whole is within 2^-51 of itself.
inline double atan_core(double a)
{
    if (a < 0x1p-12) {
        double a2 = a * a;
        return a + a * a2 * (-0x1.5555555555555p-2 + a2 * 0x1.999999999999ap-3);
    }
    if (a >= 0x1p24)
        return PI_2 - 1 / a;
    uint64_t centre = (bits_of(a) + (1ULL << 47)) & ~((1ULL << 48) - 1);
    double c = double_of(centre);
    unsigned index = static_cast<unsigned>(centre >> 48) - (1023 - 12) * 16;
    double u = (a - c) / (1 + a * c);
    double u2 = u * u;
    constexpr double A3 = -0x1.5555555555555p-2, A5 = 0x1.999999999999ap-3, A7 = -0x1.2492492492492p-3;
    return t::ATAN_CENTRE[index] + (u + u * u2 * (A3 + u2 * (A5 + u2 * A7)));
}
// 2^-47 of the value: atan_core's 2^-51, an argument's error up to 2^-50.7
// and pi's and the difference's for the angles past pi/2.
constexpr uint64_t ATAN_ULPS = 64;

inline bool atanf_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < TINY_SQUARE)  // x - x^3/3
        return x != 0 && beside(x, -1, out);
    if (a >= 0x7f800000)
        return false;
    double v = atan_core(__builtin_fabs(static_cast<double>(x)));
    return decided_within<ATAN_ULPS>(signed_like(v, x), out);
}

// atan2(y, x) = +-atan |y/x| (x > 0) or +-(pi - atan |y/x|) (x < 0, where
// pi - atan > pi/2: a rounding 2^-52 and pi's 2^-53).  |y/x| is within
// 2^-52 of itself, which moves atan by less than that part of itself.
// Both finite and non-zero; a quotient that would give a subnormal
// result is left to the caller.
inline bool atan2f_fast(float y, float x, float *out)
{
    uint32_t ay = magnitude_bits(y), ax = magnitude_bits(x);
    if (ay >= 0x7f800000 || ax >= 0x7f800000 || ay == 0 || ax == 0)
        return false;
    double q = __builtin_fabs(static_cast<double>(y) / static_cast<double>(x));
    if (q < 0x1p-125 && x > 0)
        return false;
    double v = atan_core(q);
    return decided_within<ATAN_ULPS>(signed_like(choose(x < 0, PI - v, v), y), out);
}

// asin a for 0 <= a <= 0.5 (a little more is fine) from the Taylor
// coefficients about c = j/64 nearest a, to h^6 for h = a - c (exact):
// with |h| <= 1/128 what it leaves out is below 2^-46.3 of the value at
// every centre (the largest relative to it at c = 0 and 1/64), and the
// coefficients' entries and the roundings (where the first two terms
// take away at most half of each other) add 2^-50: within 2^-46 of
// itself.  False when a directed rounding mode takes a neighbouring j.
inline bool asin_core(double a, double *v)
{
    double z = a * 64;
    double shifted = z + SHIFT;
    double n = shifted - SHIFT;
    const double *c = &t::ASIN_TAYLOR[8 * static_cast<unsigned>(bits_of(shifted))];
    double h = (z - n) * 0x1p-6;
    double h2 = h * h;
    *v = (c[0] + h * c[1]) + h2 * ((c[2] + h * c[3]) + h2 * ((c[4] + h * c[5]) + h2 * c[6]));
    return magnitude(z - n) <= 0.5;
}

// acos(1 - z) for 0 < z <= 1/2 (z exact) as sqrt(2z) G(z), G analytic
// (its nearest singularity at z = 2): G's Taylor coefficients about c =
// j/64 nearest z, to h^5 for h = z - c (exact), leave out less than
// 2^-51.6 of G at every centre, and with the entries and roundings G is
// within 2^-50 of itself; the root (of an exact 2z) adds 2^-52 and the
// product 2^-52.  The table's work does not wait for the root.  False
// when a directed rounding mode takes a neighbouring j.
inline bool acos_near_one(double z, double *v)
{
    double y = z * 64;
    double shifted = y + SHIFT;
    double n = shifted - SHIFT;
    const double *c = &t::ACOS_NEAR_ONE[8 * static_cast<unsigned>(bits_of(shifted))];
    double h = (y - n) * 0x1p-6;
    double h2 = h * h, h4 = h2 * h2;
    double g = ((c[0] + h * c[1]) + h2 * (c[2] + h * c[3])) + h4 * (c[4] + h * c[5]);
    *v = hw_sqrt(2 * z) * g;
    return magnitude(y - n) <= 0.5;
}

// asin |x| = asin_core(|x|) up to 1/2; above, pi/2 - acos |x|: acos |x| <=
// pi/3 is at most twice the result, so the result is within 2^-45 of
// itself.
constexpr uint64_t ASIN_ULPS = 256;  // 2^-45 2^53

inline bool asinf_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < TINY_SQUARE)  // x + x^3/6
        return x != 0 && beside(x, 1, out);
    if (a >= 0x3f800000)
        return false;
    double d = __builtin_fabs(static_cast<double>(x));
    double v;
    bool reduced;
    if (a <= 0x3f000000) {
        reduced = asin_core(d, &v);
    } else {
        double w;
        reduced = acos_near_one(1 - d, &w);
        v = PI_2 - w;
    }
    return reduced && decided_within<ASIN_ULPS>(signed_like(v, x), out);
}

// acos x = pi/2 - asin x up to 1/2 (asin x at most half the result),
// acos_near_one above 1/2 and pi less that below -1/2.
inline bool acosf_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a >= 0x3f800000)
        return false;
    double d = __builtin_fabs(static_cast<double>(x));
    double v, w;
    bool reduced;
    if (a <= 0x3f000000) {
        reduced = asin_core(d, &w);
        v = PI_2 - signed_like(w, x);
    } else {
        reduced = acos_near_one(1 - d, &w);
        v = choose(x > 0, w, PI - w);
    }
    return reduced && decided_within<ASIN_ULPS>(v, out);
}

// ---- inverse hyperbolic functions ----

// asinh |x| = log(|x| + sqrt(x^2 + 1)): x^2 is exact, the sum, the root
// and the last sum are within 2^-52 each, so the argument is within
// 2^-50.4 of itself, which moves the logarithm by 2^-50.4, at most 2^-38.4
// of it from 2^-12 on.  Below, x - x^3/6 + 3x^5/40 (2^-76).  From 2^12 on,
// log 2|x| + 1/(4 x^2), leaving out less than 3/(32 x^4) < 2^-51.4, with
// the quotient's and the sum's roundings: within LOG_BOUND of itself and
// 2^-51.  With log_core's LOG_BOUND, in all within 2^-37.97 of itself;
// acosh's and atanh's below come to 2^-38.2 and 2^-39.7.
constexpr uint64_t INVERSE_HYPERBOLIC_ULPS = 65536;  // 2^-37 2^53

inline bool asinhf_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < TINY_SQUARE)  // x - x^3/6
        return x != 0 && beside(x, -1, out);
    if (a >= 0x7f800000)
        return false;
    double d = __builtin_fabs(static_cast<double>(x));
    double v;
    if (a < 0x39800000) {
        double d2 = d * d;
        v = d - d * d2 * (0x1.5555555555555p-3 - d2 * 0x1.3333333333333p-4);
    } else if (a < 0x45800000) {
        v = log_core(d + hw_sqrt(d * d + 1));
    } else {
        v = log_core(d + d) + 0.25 / (d * d);
    }
    return decided_within<INVERSE_HYPERBOLIC_ULPS>(signed_like(v, x), out);
}

// acosh x = log(x + sqrt((x - 1)(x + 1))) for x > 1: x - 1 and x + 1 exact
// (within 2^-52 beyond 2^53), the product, root and sum within 2^-52 each
// (the root at most half the sum): the argument within 2^-51 of itself,
// the logarithm moved by as much, and acosh x >= 2^-11.5.  From 2^12 on,
// log 2x - 1/(4 x^2), as asinh's.
inline bool acoshf_fast(float x, float *out)
{
    if (!(x > 1.0f) || magnitude_bits(x) >= 0x7f800000)
        return false;
    double d = x;
    double v = x >= 0x1p12f ? log_core(d + d) - 0.25 / (d * d) : log_core(d + hw_sqrt((d - 1) * (d + 1)));
    return decided_within<INVERSE_HYPERBOLIC_ULPS>(v, out);
}

// atanh |x| = log((1 + |x|)/(1 - |x|))/2: the quotient of exact terms is
// within 2^-52, half its logarithm moves by 2^-53, at most 2^-41 of it
// from 2^-12 on.  Below, x + x^3/3 + x^5/5 (2^-74).
inline bool atanhf_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a < TINY_SQUARE)  // x + x^3/3
        return x != 0 && beside(x, 1, out);
    if (a >= 0x3f800000)
        return false;
    double d = __builtin_fabs(static_cast<double>(x));
    double v;
    if (a < 0x39800000) {
        double d2 = d * d;
        v = d + d * d2 * (0x1.5555555555555p-2 + d2 * 0x1.999999999999ap-3);
    } else {
        v = 0.5 * log_core((1 + d) / (1 - d));
    }
    return decided_within<INVERSE_HYPERBOLIC_ULPS>(signed_like(v, x), out);
}

// ---- roots ----

// cbrt x for a finite x != 0: |x| = 2^(3q + i) w with w in [1, 2) and i in
// {0, 1, 2}, so cbrt |x| = 2^q cbrt(2^i w); c = 2^i w rounded to 5 bits
// after the point (2^i w - c exact, |u| = |2^i w - c|/c <= 2^-6, u
// within 2^-52 of itself) and cbrt(2^i w) = cbrt c (1 + u)^(1/3) with the
// binomial series to u^5 (leaving out less than 0.0235 u^6 < 2^-41.4).
// The entries and roundings add 2^-50: within 2^-41.3 of itself.
inline bool cbrtf_fast(float x, float *out)
{
    uint32_t a = magnitude_bits(x);
    if (a >= 0x7f800000 || a == 0)
        return false;
    uint64_t b = bits_of(__builtin_fabs(static_cast<double>(x)));
    int biased = static_cast<int>(b >> 52) - 1023 + 150;  // 1 ... 277
    int q = biased / 3, i = biased - 3 * q;
    double w = double_of((b & 0xfffffffffffffULL) | (static_cast<uint64_t>(1023 + i) << 52));
    uint64_t centre = (bits_of(w) + (1ULL << 46)) & ~((1ULL << 47) - 1);
    unsigned j = static_cast<unsigned>(centre >> 47) - (1023 << 5);
    double u = (w - double_of(centre)) * t::CBRT_INVERSE[j];
    constexpr double B1 = 0x1.5555555555555p-2, B2 = -0x1.c71c71c71c71cp-4, B3 = 0x1.f9add3c0ca458p-5,
                     B4 = -0x1.511e8d2b3183bp-5, B5 = 0x1.ee7113506ac12p-6;
    double root = t::CBRT_OF_CENTRE[j] * (1 + u * (B1 + u * (B2 + u * (B3 + u * (B4 + u * B5)))));
    double v = root * double_of(static_cast<uint64_t>(q - 50 + 1023) << 52);
    return decided_within<4096>(signed_like(v, x), out);  // 2^-41 2^53
}

// sqrt(x^2 + y^2): the squares exact, the sum and the root within 2^-52
// each: 2^-51.4 of the result.  Results that would overflow or be
// subnormal, and infinities and NaNs, are the caller's.
inline bool hypotf_fast(float x, float y, float *out)
{
    double dx = x, dy = y;
    double v = hw_sqrt(dx * dx + dy * dy);
    if (!(v >= 0x1p-126 && v < 0x1p128))
        return false;
    return decided_within<4>(v, out);
}

}  // namespace libc::fp::float_fast

#endif
