// The circular functions and their inverses, in double and float, over
// the double-double kernels: arguments reduced exactly (Cody and Waite's
// splitting of pi/2 up to 2^20, Payne and Hanek's bits of 2/pi beyond).
#include <math.h>

#include "libc/math/elementary.h"
#include "libc/math/float_fast.h"
#include "libc/math/last_resort.h"
#include "libc/math/fused.h"

namespace libc {

using namespace fp;

namespace {


// sin (which 0) or cos (which 1) of a finite x: the fast evaluation when
// its bound decides the rounding (*decided), else the double-double one.
dd sin_or_cos(double x, int which, bool *decided = nullptr)
{
    dd r, s, c;
    int q = reduce_half_pi(x, &r);
    sincos_fast(r, &s, &c);
    dd values[4] = {s, c, dd_neg(s), dd_neg(c)};
    dd v = values[(q + which) & 3];
    if (decided == nullptr)
        return v;
    double rounded;
    *decided = rounds_surely(v, relative_bound(v), &rounded);
    return *decided ? v : sin_or_cos_reduced(r, q, which);
}

dd tan_of(double x)
{
    dd r, s, c;
    int q = reduce_half_pi(x, &r);
    sincos_fast(r, &s, &c);
    dd v = (q & 1) ? dd_neg(dd_div(c, s)) : dd_div(s, c);
    double rounded;
    if (rounds_surely(v, relative_bound(v), &rounded))
        return v;
    return tan_reduced(r, q);
}

// asin x (acos false) or acos x for 0 < |x| < 1 through atan_fast, when
// its bound decides the rounding.
bool inverse_sine_fast(double x, bool acos_wanted, double *out)
{
    double a = x < 0 ? -x : x;
    dd c = complement({a, 0});
    dd v;
    if (!acos_wanted) {
        v = with_sign(atan_fast(dd_div({a, 0}, c)), x < 0);
    } else {
        v = atan_fast(dd_div(c, {a, 0}));
        if (x < 0)
            v = dd_add(tables::PI, dd_neg(v));
    }
    return rounds_surely(v, relative_bound(v), out);
}

int exponent_of(double x)
{
    uint64_t b = bits_of(x) & ~(1ULL << 63);
    int e = static_cast<int>(b >> 52);
    if (e == 0)
        return -1011 - __builtin_clzll(b);
    return e - 1023;
}

// atan2(y, x) for finite non-zero x and y, as a double-double times 2^*k.
dd atan2_parts(double y, double x, int *k)
{
    bool y_negative = y < 0;
    double ay = y_negative ? -y : y, ax = x < 0 ? -x : x;
    int ey = exponent_of(ay), ex = exponent_of(ax);
    // Both brought near 1 exactly.
    double sy = ay * pow2(-ey > 1023 ? 1023 : -ey);
    if (-ey > 1023)
        sy *= pow2(-ey - 1023);
    double sx = ax * pow2(-ex > 1023 ? 1023 : -ex);
    if (-ex > 1023)
        sx *= pow2(-ex - 1023);
    int d = ey - ex;
    dd r;
    *k = 0;
    if (d > 60) {
        r = dd_add_d(tables::PI_2, -(sx / sy) * pow2(-d < -1074 ? -1074 : -d));
    } else if (d < -60) {
        dd q = dd_div({sy, 0}, {sx, 0});
        if (x > 0) {
            *k = d;
            return y_negative ? dd_neg(q) : q;
        }
        r = dd_add(tables::PI, dd_neg(scaled(q, d < -1000 ? -1000 : d)));
        return y_negative ? dd_neg(r) : r;
    } else {
        dd q = scaled(dd_div({sy, 0}, {sx, 0}), d);
        r = atan_any(q);
    }
    if (x < 0)
        r = dd_add(tables::PI, dd_neg(r));
    return y_negative ? dd_neg(r) : r;
}

// atan2(y, x) through atan_fast for finite x and y within 2^-1000 ...
// 2^960 in size (so that the division stays clear of overflow and
// underflow, Dekker's splitting of the exact products included: it
// multiplies by 2^27 + 1) whose exponents differ by at most 60, to nearest, when its
// bound decides the rounding.  The quotient's few units of 2^-104 move atan by no more,
// relative to it; pi - atan(q) is at least pi/2, so the subtraction keeps
// atan_fast's relative bound.
bool atan2_fast(double y, double x, double *out)
{
    double ay = y < 0 ? -y : y, ax = x < 0 ? -x : x;
    int d = exponent_of(ay) - exponent_of(ax);
    if (d > 60 || d < -60 || ay < 0x1p-1000 || ax < 0x1p-1000 || ay > 0x1p960 || ax > 0x1p960)
        return false;
    dd v = atan_fast(dd_div({ay, 0}, {ax, 0}));
    if (x < 0)
        v = dd_add(tables::PI, dd_neg(v));
    v = with_sign(v, y < 0);
    return rounds_surely(v, relative_bound(v), out);
}

// x - q pi/2 as *r for a float's value x, |x| < 2^20, when it is at least
// 2^-28: pi/2's first two parts times q are exact and so is the first
// subtraction, so *r is within half its last bit plus 2^-82 (the parts
// left out) of the exact value.
bool reduce_float(double x, double *r, int *q)
{
    double a = x < 0 ? -x : x;
    if (a <= 0x1.921fb54442d18p-1) {
        *r = x;
        *q = 0;
        return true;
    }
    if (a >= 0x1p20)
        return false;
    long n = static_cast<long>(a * 0x1.45f306dc9c883p-1 + 0.5);  // 2/pi
    double dn = static_cast<double>(n);
    dd v = two_sum(a - dn * tables::PI_2_PARTS[0], -dn * tables::PI_2_PARTS[1]);
    double reduced = v.hi + (v.lo - dn * tables::PI_2_PARTS[2]);
    if (reduced < 0x1p-28 && reduced > -0x1p-28)
        return false;
    int quadrant = static_cast<int>(n & 3);
    *r = x < 0 ? -reduced : reduced;
    *q = x < 0 ? (4 - quadrant) & 3 : quadrant;
    return true;
}

// sin (which 0) or cos (which 1) of a float's value x, to nearest:
// Taylor's series to r^17 and r^18 in double on the reduced argument,
// within 2^-50 of the value (the terms left out are below 2^-66), taken
// when both ends of a 2^-46 bound round to one float.
bool sin_or_cos_float_fast(double x, int which, float *out)
{
    double r;
    int q;
    if ((x < 0x1p-20 && x > -0x1p-20) || !reduce_float(x, &r, &q))
        return false;
    const dd *c = tables::inverse_factorial;
    double r2 = r * r;
    double s = c[17].hi, t = -c[18].hi;
    for (int k = 7; k >= 1; --k)
        s = ((k & 1) ? -c[2 * k + 1].hi : c[2 * k + 1].hi) + r2 * s;
    for (int k = 8; k >= 2; --k)
        t = ((k & 1) ? -c[2 * k].hi : c[2 * k].hi) + r2 * t;
    double sine = r + r * r2 * s;
    double cosine = 1.0 + (-0.5 * r2 + r2 * r2 * t);
    double values[4] = {sine, cosine, -sine, -cosine};
    double v = values[(q + which) & 3];
    double bound = (v < 0 ? -v : v) * 0x1p-46;
    float low = static_cast<float>(v - bound), high = static_cast<float>(v + bound);
    *out = low;
    return low == high;
}

}  // namespace

}  // namespace libc

using namespace libc;

double libc::fp::sin_general(double x)
{
    if (!is_finite(x))
        return x != x ? x + x : domain_error<double>();
    if (x < 0x1p-26 && x > -0x1p-26)
        return x == 0 ? x : check_tiny(nudge(x, -1));
    bool decided;
    return finish_or_exact(sin_or_cos(x, 0, &decided), cr_function::sin, x);
}

double libc::fp::cos_general(double x)
{
    if (!is_finite(x))
        return x != x ? x + x : domain_error<double>();
    if (x < 0x1p-27 && x > -0x1p-27)
        return x == 0 ? 1.0 : nudge(1.0, -1);
    bool decided;
    return finish_or_exact(sin_or_cos(x, 1, &decided), cr_function::cos, x);
}

double libc::fp::tan_general(double x)
{
    if (!is_finite(x))
        return x != x ? x + x : domain_error<double>();
    if (x < 0x1p-27 && x > -0x1p-27)
        return x == 0 ? x : check_tiny(nudge(x, 1));
    return finish_or_exact(tan_of(x), cr_function::tan, x);
}

[[gnu::weak]] void sincos(double x, double *s, double *c)
{
    if (!is_finite(x) || (x < 0x1p-27 && x > -0x1p-27)) {
        *s = sin(x);
        *c = cos(x);
        return;
    }
    dd r, sv, cv;
    int q = reduce_half_pi(x, &r);
    sincos_kernel(r, &sv, &cv);
    dd sines[4] = {sv, cv, dd_neg(sv), dd_neg(cv)};
    *s = finish_or_exact(sines[q & 3], cr_function::sin, x);
    *c = finish_or_exact(sines[(q + 1) & 3], cr_function::cos, x);
}

double libc::fp::asin_general(double x)
{
    if (x != x)
        return x + x;
    if (x > 1 || x < -1)
        return domain_error<double>();
    if (x < 0x1p-26 && x > -0x1p-26)
        return x == 0 ? x : check_tiny(nudge(x, 1));
    double r;
    if (x != 1 && x != -1 && inverse_sine_fast(x, false, &r))
        return r;
    return finish_or_exact(asin_dd({x, 0}), cr_function::asin, x);
}

double libc::fp::acos_general(double x)
{
    if (x != x)
        return x + x;
    if (x > 1 || x < -1)
        return domain_error<double>();
    if (x == 1)
        return 0.0;
    double r;
    if (x != -1 && (x > 0x1p-30 || x < -0x1p-30) && inverse_sine_fast(x, true, &r))
        return r;
    return finish_or_exact(acos_dd({x, 0}), cr_function::acos, x);
}

double libc::fp::atan_general(double x)
{
    if (x != x)
        return x + x;
    double a = x < 0 ? -x : x;
    if (a < 0x1p-27)
        return x == 0 ? x : check_tiny(nudge(x, -1));
    dd r;
    if (!is_finite(a)) {
        r = tables::PI_2;
    } else if (a > 0x1p54) {
        r = dd_add_d(tables::PI_2, -1 / a);
    } else {
        dd fast = with_sign(atan_fast({a, 0}), x < 0);  // the sign first, for the directed modes
        double rounded;
        if (rounds_surely(fast, relative_bound(fast), &rounded))
            return rounded;
        r = atan_any({a, 0});
    }
    return finish_or_exact(x < 0 ? dd_neg(r) : r, cr_function::atan, x);
}

double libc::fp::atan2_general(double y, double x)
{
    dd special;
    bool direct_answer;
    double direct;
    if (atan2_special(y, x, &special, &direct_answer, &direct))
        return direct_answer ? direct : finish(special);
    double fast;
    if (rounding_mode() == FE_TONEAREST && atan2_fast(y, x, &fast))
        return fast;
    int k;
    dd r = atan2_parts(y, x, &k);
    return finish_or_exact(r, k, cr_function::atan2, y, x);
}

// sinf (which 0) or cosf (which 1) where the fast path gave up.
[[gnu::noinline]] static float sin_or_cos_f_accurate(float x, int which)
{
    float quick;
    if (which == 0 ? float_fast::sinf_wide(x, &quick) : float_fast::cosf_wide(x, &quick))
        return quick;
    if (!is_finite(x))
        return x != x ? x + x : domain_error<float>();
    if (x == 0)
        return which == 0 ? x : 1.0f;
    float fast;
    if (rounding_mode() == FE_TONEAREST && sin_or_cos_float_fast(x, which, &fast))
        return fast;
    return to_float_or_exact(sin_or_cos(x, which), which == 0 ? cr_function::sin : cr_function::cos, x, 0, 0x1p-63);
}

[[gnu::weak]] float sinf(float x)
{
    float quick;
    return float_fast::sinf_fast(x, &quick) ? quick : sin_or_cos_f_accurate(x, 0);
}

[[gnu::weak]] float cosf(float x)
{
    float quick;
    return float_fast::cosf_fast(x, &quick) ? quick : sin_or_cos_f_accurate(x, 1);
}

[[gnu::noinline]] static float tanf_accurate(float x)
{
    float quick;
    if (float_fast::tanf_wide(x, &quick))
        return quick;
    if (!is_finite(x))
        return x != x ? x + x : domain_error<float>();
    if (x == 0)
        return x;
    return to_float_or_exact(tan_of(x), cr_function::tan, x, 0, 0x1p-63);
}

[[gnu::weak]] float tanf(float x)
{
    float quick;
    return float_fast::tanf_fast(x, &quick) ? quick : tanf_accurate(x);
}

[[gnu::weak]] void sincosf(float x, float *s, float *c)
{
    *s = sinf(x);
    *c = cosf(x);
}

[[gnu::noinline]] static float asinf_accurate(float x)
{
    if (x != x)
        return x + x;
    if (x > 1 || x < -1)
        return domain_error<float>();
    if (x == 0)
        return x;
    return to_float_or_exact(asin_dd({x, 0}), cr_function::asin, x);
}

[[gnu::weak]] float asinf(float x)
{
    float quick;
    return float_fast::asinf_fast(x, &quick) ? quick : asinf_accurate(x);
}

[[gnu::noinline]] static float acosf_accurate(float x)
{
    if (x != x)
        return x + x;
    if (x > 1 || x < -1)
        return domain_error<float>();
    if (x == 1)
        return 0.0f;
    return to_float_or_exact(acos_dd({x, 0}), cr_function::acos, x);
}

[[gnu::weak]] float acosf(float x)
{
    float quick;
    return float_fast::acosf_fast(x, &quick) ? quick : acosf_accurate(x);
}

[[gnu::noinline]] static float atanf_accurate(float x)
{
    if (x != x)
        return x + x;
    if (x == 0)
        return x;
    double a = x < 0 ? -static_cast<double>(x) : x;
    dd r = is_finite(a) ? atan_fast({a, 0}) : tables::PI_2;
    return to_float_or_exact(x < 0 ? dd_neg(r) : r, cr_function::atan, x, 0, 0x1p-63);
}

[[gnu::weak]] float atanf(float x)
{
    float quick;
    return float_fast::atanf_fast(x, &quick) ? quick : atanf_accurate(x);
}

[[gnu::noinline]] static float atan2f_accurate(float y, float x)
{
    dd special;
    bool direct_answer;
    float direct;
    if (atan2_special(y, x, &special, &direct_answer, &direct))
        return direct_answer ? direct : to_float(special);
    int k;
    dd r = atan2_parts(y, x, &k);
    return to_float_or_exact(scaled(r, k), cr_function::atan2, y, x);
}

[[gnu::weak]] float atan2f(float y, float x)
{
    float quick;
    return float_fast::atan2f_fast(y, x, &quick) ? quick : atan2f_accurate(y, x);
}

[[gnu::weak]] double sin(double x) { return has_fma() ? sin_fused(x) : sin_general(x); }

[[gnu::weak]] double cos(double x) { return has_fma() ? cos_fused(x) : cos_general(x); }

[[gnu::weak]] double tan(double x) { return has_fma() ? tan_fused(x) : tan_general(x); }

[[gnu::weak]] double asin(double x) { return has_fma() ? asin_fused(x) : asin_general(x); }

[[gnu::weak]] double acos(double x) { return has_fma() ? acos_fused(x) : acos_general(x); }

[[gnu::weak]] double atan(double x) { return has_fma() ? atan_fused(x) : atan_general(x); }

[[gnu::weak]] double atan2(double y, double x) { return has_fma() ? atan2_fused(y, x) : atan2_general(y, x); }
