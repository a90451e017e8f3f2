// <complex.h>: each function once, in long double, for the three types,
// with C's annex G special cases.  The inverse and circular functions come
// from the hyperbolic ones (casin z = -i casinh(iz) ...), as C defines them.
#include <complex.h>
#include <math.h>

#include "libc/math/fp.h"

namespace libc {

using namespace fp;

namespace {

using W = long double;

struct cx {
    W re, im;
};

constexpr W PI = 3.14159265358979323846264338327950288L;
constexpr W HALF_PI = PI / 2, QUARTER_PI = PI / 4;

cx from(__complex__ double z) { return {__real__ z, __imag__ z}; }
cx from(__complex__ float z) { return {__real__ z, __imag__ z}; }
cx from(__complex__ long double z) { return {__real__ z, __imag__ z}; }

// z rounded to the type of model's parts.
__complex__ double to(cx z, __complex__ double)
{
    __complex__ double r;
    __real__ r = static_cast<double>(z.re);
    __imag__ r = static_cast<double>(z.im);
    return r;
}
__complex__ float to(cx z, __complex__ float)
{
    __complex__ float r;
    __real__ r = static_cast<float>(z.re);
    __imag__ r = static_cast<float>(z.im);
    return r;
}
__complex__ long double to(cx z, __complex__ long double)
{
    __complex__ long double r;
    __real__ r = z.re;
    __imag__ r = z.im;
    return r;
}

bool nan_w(W x) { return x != x; }
bool inf_w(W x) { return is_infinite(x); }
bool finite_w(W x) { return is_finite(x); }
W nan_value() { return __builtin_nanl(""); }

// The invalid flag a special case raises.
W invalid_nan()
{
    W zero = opaque(W(0));
    return zero / zero;
}

cx times_i(cx z) { return {-z.im, z.re}; }
cx times_minus_i(cx z) { return {z.im, -z.re}; }

// ---- exponential, logarithm, powers, roots ----

cx exp_of(cx z)
{
    W x = z.re, y = z.im;
    if (nan_w(x)) {
        if (y == 0)
            return {x, y};
        return {x, nan_w(y) ? y : nan_value()};
    }
    if (inf_w(x)) {
        if (x < 0) {
            if (!finite_w(y))
                return {0, copysignl(0, y)};
            return {0 * cosl(y), 0 * sinl(y)};
        }
        if (y == 0)
            return {x, y};
        if (!finite_w(y))
            return {x, nan_w(y) ? y : invalid_nan()};
        return {x * cosl(y), x * sinl(y)};
    }
    if (!finite_w(y))
        return {nan_w(y) ? y : invalid_nan(), nan_w(y) ? y : invalid_nan()};
    W e = expl(x);
    if (y == 0)
        return {e, y};
    return {e * cosl(y), e * sinl(y)};
}

cx log_of(cx z)
{
    W x = z.re, y = z.im;
    if (nan_w(x) || nan_w(y)) {
        if (inf_w(x) || inf_w(y))
            return {HUGE_VALL, nan_value()};
        return {nan_value(), nan_value()};
    }
    W arg = atan2l(y, x);
    if (x == 0 && y == 0) {
        W zero = opaque(W(0));
        return {-1 / zero, arg};
    }
    W ax = fabsl(x), ay = fabsl(y);
    if (inf_w(ax) || inf_w(ay))
        return {HUGE_VALL, arg};
    W big = ax > ay ? ax : ay, small = ax > ay ? ay : ax;
    W re;
    if (big > 0.5L && big < 2 && small < 1)
        re = 0.5L * log1pl((big - 1) * (big + 1) + small * small);
    else
        re = logl(hypotl(ax, ay));
    return {re, arg};
}

cx sqrt_of(cx z)
{
    W x = z.re, y = z.im;
    if (inf_w(y))
        return {HUGE_VALL, y};
    if (nan_w(x)) {
        return {x, nan_w(y) ? y : nan_value()};
    }
    if (inf_w(x)) {
        if (x > 0)
            return {x, nan_w(y) ? y : copysignl(0, y)};
        return {nan_w(y) ? y : W(0), copysignl(HUGE_VALL, y)};
    }
    if (nan_w(y))
        return {y, y};
    if (x == 0 && y == 0)
        return {0, y};
    // Scaled down near the top of the range so the sum cannot overflow.
    W scale = 1;
    if (fabsl(x) > 0x1p16000L || fabsl(y) > 0x1p16000L) {
        x *= 0x1p-4L;
        y *= 0x1p-4L;
        scale = 4;
    }
    W ax = fabsl(x), ay = fabsl(y);
    W t = sqrtl((ax + hypotl(ax, ay)) * 0.5L);
    if (z.re >= 0)
        return {t * scale, y / (2 * t) * scale};
    return {ay / (2 * t) * scale, copysignl(t * scale, y)};
}

cx mul(cx a, cx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

cx pow_of(cx a, cx b)
{
    if (a.re == 0 && a.im == 0 && b.im == 0 && b.re > 0)
        return {0, 0};
    return exp_of(mul(b, log_of(a)));
}

cx proj_of(cx z)
{
    if (inf_w(z.re) || inf_w(z.im))
        return {HUGE_VALL, copysignl(0, z.im)};
    return z;
}

// ---- hyperbolic functions ----

cx cosh_of(cx z)
{
    W x = z.re, y = z.im;
    if (finite_w(x) && finite_w(y)) {
        if (y == 0)
            return {coshl(x), x * y == 0 ? copysignl(0, x) * copysignl(1, y) : sinhl(x) * y};
        return {coshl(x) * cosl(y), sinhl(x) * sinl(y)};
    }
    if (x == 0 && !finite_w(y))
        return {nan_w(y) ? y : invalid_nan(), copysignl(0, x * (nan_w(y) ? 1 : y))};
    if (finite_w(x) && x != 0)
        return {nan_w(y) ? y : invalid_nan(), nan_w(y) ? y : invalid_nan()};
    if (inf_w(x)) {
        if (y == 0)
            return {HUGE_VALL, copysignl(0, x) * copysignl(1, y)};
        if (finite_w(y))
            return {HUGE_VALL * cosl(y), x * sinl(y)};
        return {HUGE_VALL, nan_w(y) ? y : invalid_nan()};
    }
    // x is a NaN
    if (y == 0)
        return {x, copysignl(0, y)};
    return {x, x};
}

cx sinh_of(cx z)
{
    W x = z.re, y = z.im;
    if (finite_w(x) && finite_w(y)) {
        if (y == 0)
            return {sinhl(x), y};
        return {sinhl(x) * cosl(y), coshl(x) * sinl(y)};
    }
    if (x == 0 && !finite_w(y))
        return {x, nan_w(y) ? y : invalid_nan()};
    if (finite_w(x))
        return {nan_w(y) ? y : invalid_nan(), nan_w(y) ? y : invalid_nan()};
    if (inf_w(x)) {
        if (y == 0)
            return {x, y};
        if (finite_w(y))
            return {x * cosl(y), HUGE_VALL * sinl(y)};
        return {x, nan_w(y) ? y : invalid_nan()};
    }
    if (y == 0)
        return {x, y};
    return {x, x};
}

cx tanh_of(cx z)
{
    W x = z.re, y = z.im;
    if (inf_w(x)) {
        if (finite_w(y))
            return {copysignl(1, x), copysignl(0, sinl(2 * y))};
        return {copysignl(1, x), copysignl(0, nan_w(y) ? W(1) : y)};
    }
    if (nan_w(x)) {
        if (y == 0)
            return {x, y};
        return {x, x};
    }
    if (!finite_w(y))
        return {nan_w(y) ? y : invalid_nan(), nan_w(y) ? y : invalid_nan()};
    if (fabsl(x) > 23) {
        W e = expl(-2 * fabsl(x));
        return {copysignl(1, x), 4 * sinl(y) * cosl(y) * e};
    }
    // Kahan: t = tan y, b = 1 + t^2, s = sinh x, r = sqrt(1 + s^2)
    W t = tanl(y), b = 1 + t * t, s = sinhl(x), r = sqrtl(1 + s * s);
    W d = 1 + b * s * s;
    return {b * r * s / d, t / d};
}

cx asinh_of(cx z)
{
    W x = z.re, y = z.im;
    W ax = fabsl(x), ay = fabsl(y);
    cx r;
    if (nan_w(x) || nan_w(y)) {
        if (inf_w(x))
            return {x, y};
        if (inf_w(y))
            return {HUGE_VALL, x};
        if (y == 0)
            return {x, y};
        return {nan_value(), nan_value()};
    }
    if (inf_w(ax) || inf_w(ay)) {
        W re = HUGE_VALL;
        W im = inf_w(ax) ? (inf_w(ay) ? QUARTER_PI : W(0)) : HALF_PI;
        r = {re, im};
    } else if (ax < 0x1p-34L && ay < 0x1p-34L) {
        r = {ax, ay};
    } else if (ax > 0x1p32L || ay > 0x1p32L) {
        cx l = log_of({ax, ay});
        r = {l.re + 0.6931471805599453094172321214581765680755L, l.im};
    } else {
        // log(z + sqrt(z^2 + 1))
        cx square = {(ax - ay) * (ax + ay) + 1, 2 * ax * ay};
        cx root = sqrt_of(square);
        r = log_of({ax + root.re, ay + root.im});
    }
    return {copysignl(r.re, x), copysignl(r.im, y)};
}

cx acosh_of(cx z)
{
    W x = z.re, y = z.im;
    if (nan_w(x) || nan_w(y)) {
        if (inf_w(x) || inf_w(y))
            return {HUGE_VALL, nan_value()};
        return {nan_value(), nan_value()};
    }
    W ay = fabsl(y);
    cx r;
    if (inf_w(x) || inf_w(ay)) {
        W im;
        if (inf_w(ay))
            im = inf_w(x) ? (x < 0 ? 3 * QUARTER_PI : QUARTER_PI) : HALF_PI;
        else
            im = x < 0 ? PI : 0;
        r = {HUGE_VALL, im};
    } else if (fabsl(x) > 0x1p32L || ay > 0x1p32L) {
        cx l = log_of({x, ay});
        r = {l.re + 0.6931471805599453094172321214581765680755L, l.im};
    } else {
        // log(z + sqrt(z + 1) sqrt(z - 1))
        cx a = sqrt_of({x + 1, ay}), b = sqrt_of({x - 1, ay});
        cx p = mul(a, b);
        r = log_of({x + p.re, ay + p.im});
        if (r.re < 0)
            r.re = 0;
    }
    return {r.re, copysignl(r.im, y)};
}

cx atanh_of(cx z)
{
    W x = z.re, y = z.im;
    W ax = fabsl(x), ay = fabsl(y);
    cx r;
    if (nan_w(x) || nan_w(y)) {
        if (inf_w(y))
            return {copysignl(0, x), copysignl(HALF_PI, y)};
        if (inf_w(x) || (x == 0 && nan_w(y)))
            return {copysignl(0, x), nan_value()};
        return {nan_value(), nan_value()};
    }
    if (inf_w(ax) || inf_w(ay)) {
        r = {0, HALF_PI};
    } else if (ax == 1 && ay == 0) {
        W zero = opaque(W(0));
        r = {1 / zero, 0};
    } else if (ax > 0x1p32L || ay > 0x1p32L) {
        // 1/z, with the imaginary part pi/2
        W h = hypotl(ax, ay);
        r = {ax / h / h, HALF_PI};
    } else {
        W one_minus = 1 - ax;
        W d = one_minus * one_minus + ay * ay;
        r = {0.25L * log1pl(4 * ax / d), 0.5L * atan2l(2 * ay, one_minus * (1 + ax) - ay * ay)};
    }
    return {copysignl(r.re, x), copysignl(r.im, y)};
}

// acos z from acosh z: acos = |Im acosh| - i sign(Im z) Re acosh.
cx acos_of(cx z)
{
    if (z.re == 0 && nan_w(z.im))
        return {HALF_PI, z.im};
    cx h = acosh_of(z);
    return {fabsl(h.im), copysignl(h.re, -z.im)};
}

}  // namespace

}  // namespace libc

using namespace libc;

#define COMPLEX_FUNCTION(name, body)                                                              \
    [[gnu::weak]] __complex__ double name(__complex__ double z) { return to(body(from(z)), z); } \
    [[gnu::weak]] __complex__ float name##f(__complex__ float z) { return to(body(from(z)), z); } \
    [[gnu::weak]] __complex__ long double name##l(__complex__ long double z)                       \
    {                                                                                             \
        return to(body(from(z)), z);                                                    \
    }

namespace {
cx asin_of(cx z) { return times_minus_i(asinh_of(times_i(z))); }
cx atan_of(cx z) { return times_minus_i(atanh_of(times_i(z))); }
cx cos_of(cx z) { return cosh_of(times_i(z)); }
cx sin_of(cx z) { return times_minus_i(sinh_of(times_i(z))); }
cx tan_of(cx z) { return times_minus_i(tanh_of(times_i(z))); }
cx conj_of(cx z) { return {z.re, -z.im}; }
}  // namespace

COMPLEX_FUNCTION(cacos, acos_of)
COMPLEX_FUNCTION(casin, asin_of)
COMPLEX_FUNCTION(catan, atan_of)
COMPLEX_FUNCTION(ccos, cos_of)
COMPLEX_FUNCTION(csin, sin_of)
COMPLEX_FUNCTION(ctan, tan_of)
COMPLEX_FUNCTION(cacosh, acosh_of)
COMPLEX_FUNCTION(casinh, asinh_of)
COMPLEX_FUNCTION(catanh, atanh_of)
COMPLEX_FUNCTION(ccosh, cosh_of)
COMPLEX_FUNCTION(csinh, sinh_of)
COMPLEX_FUNCTION(ctanh, tanh_of)
COMPLEX_FUNCTION(cexp, exp_of)
COMPLEX_FUNCTION(clog, log_of)
COMPLEX_FUNCTION(csqrt, sqrt_of)
COMPLEX_FUNCTION(conj, conj_of)
COMPLEX_FUNCTION(cproj, proj_of)

[[gnu::weak]] double cabs(__complex__ double z) { return hypot(__real__ z, __imag__ z); }
[[gnu::weak]] float cabsf(__complex__ float z) { return hypotf(__real__ z, __imag__ z); }
[[gnu::weak]] long double cabsl(__complex__ long double z) { return hypotl(__real__ z, __imag__ z); }
[[gnu::weak]] double carg(__complex__ double z) { return atan2(__imag__ z, __real__ z); }
[[gnu::weak]] float cargf(__complex__ float z) { return atan2f(__imag__ z, __real__ z); }
[[gnu::weak]] long double cargl(__complex__ long double z) { return atan2l(__imag__ z, __real__ z); }
[[gnu::weak]] double creal(__complex__ double z) { return __real__ z; }
[[gnu::weak]] float crealf(__complex__ float z) { return __real__ z; }
[[gnu::weak]] long double creall(__complex__ long double z) { return __real__ z; }
[[gnu::weak]] double cimag(__complex__ double z) { return __imag__ z; }
[[gnu::weak]] float cimagf(__complex__ float z) { return __imag__ z; }
[[gnu::weak]] long double cimagl(__complex__ long double z) { return __imag__ z; }

[[gnu::weak]] __complex__ double cpow(__complex__ double a, __complex__ double b)
{
    return to(pow_of(from(a), from(b)), a);
}
[[gnu::weak]] __complex__ float cpowf(__complex__ float a, __complex__ float b)
{
    return to(pow_of(from(a), from(b)), a);
}
[[gnu::weak]] __complex__ long double cpowl(__complex__ long double a, __complex__ long double b)
{
    return to(pow_of(from(a), from(b)), a);
}
