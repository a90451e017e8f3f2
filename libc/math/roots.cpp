// cbrt and hypot in double and float: a root refined to double-double
// and rounded once.
#include <math.h>

#include "libc/math/elementary.h"
#include "libc/math/float_fast.h"
#include "libc/math/last_resort.h"
#include "libc/math/fused.h"

namespace libc {

using namespace fp;

namespace {


// The exponent of a finite non-zero x, subnormals counted as if normal.
int exponent_of(double x)
{
    uint64_t b = bits_of(x) & ~(1ULL << 63);
    int e = static_cast<int>(b >> 52);
    if (e == 0)
        return -1011 - __builtin_clzll(b);
    return e - 1023;
}

// |x| as m * 2^e exactly, 1 <= m < 2.
double significand_of(double a, int e)
{
    double m = a * pow2(-e > 1023 ? 1023 : -e);
    if (-e > 1023)
        m *= pow2(-e - 1023);
    return m;
}

// cbrt(a) for a finite a > 0, as v * 2^k.
dd cbrt_parts(double a, int *k)
{
    int e = exponent_of(a);
    int q = e >= 0 ? e / 3 : -((-e + 2) / 3);
    *k = q;
    return cbrt_core({significand_of(a, e) * pow2(e - 3 * q), 0});  // in [1, 8)
}

// sqrt(x^2 + y^2) for finite non-zero x and y, as v * 2^k.
dd hypot_parts(double x, double y, int *k, bool *tiny_other)
{
    double a = x < 0 ? -x : x, b = y < 0 ? -y : y;
    if (a < b) {
        double t = a;
        a = b;
        b = t;
    }
    int ea = exponent_of(a), eb = exponent_of(b);
    *k = ea;
    *tiny_other = ea - eb > 60;
    double sa = significand_of(a, ea);
    double sb = significand_of(b, eb) * pow2(eb - ea < -1074 ? -1074 : eb - ea);
    if (*tiny_other)
        return {sa, 0};
    dd s = dd_add(two_prod(sa, sa), two_prod(sb, sb));
    return dd_sqrt(s);
}

}  // namespace

}  // namespace libc

using namespace libc;

double libc::fp::cbrt_general(double x)
{
    if (!is_finite(x) || x == 0)
        return x + x;
    int k;
    dd r = cbrt_parts(x < 0 ? -x : x, &k);
    return finish_or_exact(x < 0 ? dd_neg(r) : r, k, cr_function::cbrt, x);
}

[[gnu::noinline]] static float cbrtf_accurate(float x)
{
    if (!is_finite(x) || x == 0)
        return x + x;
    int k;
    dd r = cbrt_parts(x < 0 ? -static_cast<double>(x) : x, &k);
    return to_float_or_exact(scaled(x < 0 ? dd_neg(r) : r, k), cr_function::cbrt, x);
}

[[gnu::weak]] float cbrtf(float x)
{
    float quick;
    return float_fast::cbrtf_fast(x, &quick) ? quick : cbrtf_accurate(x);
}

double libc::fp::hypot_general(double x, double y)
{
    if (!is_finite(x) || !is_finite(y)) {
        bool infinite = (x == x && !is_finite(x)) || (y == y && !is_finite(y));
        return infinite ? HUGE_VAL : x + y;
    }
    if (x == 0 || y == 0)
        return fabs(x) + fabs(y);
    int k;
    bool tiny_other;
    dd r = hypot_parts(x, y, &k, &tiny_other);
    if (tiny_other) {
        double a = (x < 0 ? -x : x) > (y < 0 ? -y : y) ? x : y;
        return nudge(a < 0 ? -a : a, 1);
    }
    return finish_or_exact(r, k, cr_function::hypot, x, y);
}

[[gnu::noinline]] static float hypotf_accurate(float x, float y)
{
    if (!is_finite(x) || !is_finite(y))
        return static_cast<float>(hypot(x, y));
    if (x == 0 || y == 0)
        return fabsf(x) + fabsf(y);
    int k;
    bool tiny_other;
    dd r = hypot_parts(x, y, &k, &tiny_other);
    return to_float_or_exact(scaled(r, k), cr_function::hypot, x, y);
}

[[gnu::weak]] float hypotf(float x, float y)
{
    float quick;
    return float_fast::hypotf_fast(x, y, &quick) ? quick : hypotf_accurate(x, y);
}

[[gnu::weak]] double cbrt(double x) { return has_fma() ? cbrt_fused(x) : cbrt_general(x); }

[[gnu::weak]] double hypot(double x, double y) { return has_fma() ? hypot_fused(x, y) : hypot_general(x, y); }
