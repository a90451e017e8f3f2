// The hyperbolic functions and their inverses, in double and float, over
// the exponential and logarithmic kernels.
#include <math.h>

#include "libc/math/elementary.h"
#include "libc/math/float_fast.h"
#include "libc/math/last_resort.h"
#include "libc/math/exp_lean.h"
#include "libc/math/log_lean.h"

namespace libc {

using namespace fp;

namespace {


// asinh a (sign 1) or acosh a (sign -1) for a > 2^28: log(2a) +- 1/(4a^2),
// the next term, 3/(32 a^4), being far below the last bit.
dd log_twice(double a, int sign)
{
    dd r = dd_add(log_kernel({a, 0}), tables::LN2);
    return a < 0x1p500 ? dd_add_d(r, sign * 0.25 / (a * a)) : r;
}

// The fast paths, to nearest only (the other modes keep the double-double
// evaluations' roundings): each answer is taken when its bound decides the
// rounding, else false.

// e^a / 2 for 40 <= a < 708, sinh's and cosh's value there.
bool half_exp_fast(double a, bool negative, double *out)
{
    int k;
    dd v = with_sign(exp_fast({a, 0}, &k), negative);
    double r;
    if (!rounds_surely(v, relative_bound(v), &r))
        return false;
    *out = r * pow2(k - 1);
    return true;
}

// e^a and e^-a for 0 < a < 40, each within 2^-64 of itself.
void exp_pair(double a, dd *plus, dd *minus)
{
    int k;
    dd e = exp_fast({a, 0}, &k);
    *plus = scaled(e, k);
    e = exp_fast({-a, 0}, &k);
    *minus = scaled(e, k);
}

// sinh a for 2^-26 <= a < 40: below 1/2 as (m + m / (m + 1)) / 2 with
// m = e^a - 1 (both terms positive, each with at most m's error), above
// as (e^a - e^-a) / 2, whose error is at most 2^-64 cosh a.
bool sinh_fast(double a, bool negative, double *out)
{
    dd r;
    double bound;
    if (a < 0.5) {
        dd m = expm1_fast(a, &bound);
        r = half_of(dd_add(m, dd_div(m, dd_add_d(m, 1.0))));
    } else {
        dd plus, minus;
        exp_pair(a, &plus, &minus);
        r = half_of(dd_add(plus, dd_neg(minus)));
        bound = (plus.hi + minus.hi) * 0x1p-65;
    }
    return rounds_surely(with_sign(r, negative), bound * 1.01 + r.hi * 0x1p-99, out);
}

// cosh a = (e^a + e^-a) / 2 for 2^-27 <= a < 40: a sum of two positive
// terms, each within 2^-64 of itself.
bool cosh_fast(double a, double *out)
{
    dd plus, minus;
    exp_pair(a, &plus, &minus);
    dd r = half_of(dd_add(plus, minus));
    return rounds_surely(r, r.hi * 0x1.1p-64, out);
}

// tanh a = m / (m + 2) with m = e^2a - 1, for 2^-27 <= a <= 22: its
// relative error is at most 2/(m + 2) times m's.
bool tanh_fast(double a, bool negative, double *out)
{
    double bound;
    dd m = expm1_fast(2 * a, &bound);
    dd r = dd_div(m, dd_add_d(m, 2.0));
    return rounds_surely(with_sign(r, negative), r.hi * (bound / m.hi * 1.01 + 0x1p-99), out);
}

}  // namespace

}  // namespace libc

using namespace libc;

namespace {

// sinh where the lean evaluation cannot decide: the ends and the
// double-double evaluation.
[[gnu::noinline]] double sinh_general(double x)
{
    if (!is_finite(x) || x == 0)
        return x + x;
    double a = x < 0 ? -x : x;
    if (a < 0x1p-26)
        return check_tiny(nudge(x, 1));
    if (a > 710.5)
        return overflow<double>(x < 0);
    double fast;
    if (rounding_mode() == FE_TONEAREST &&
        (a < 40 ? sinh_fast(a, x < 0, &fast) : a < 708 && half_exp_fast(a, x < 0, &fast)))
        return fast;
    if (a >= 40) {
        int k;
        dd v = exp_kernel({a, 0}, &k);
        return finish_or_exact(with_sign(v, x < 0), k - 1, cr_function::sinh, x);
    }
    return finish_or_exact(with_sign(sinh_moderate({a, 0}), x < 0), cr_function::sinh, x);
}

}  // namespace

[[gnu::weak]] double sinh(double x)
{
    return lean::evaluate<lean::sinh_of<true>, lean::sinh_of<false>, sinh_general>(x);
}

namespace {

// cosh where the lean evaluation cannot decide: the ends and the
// double-double evaluation.
[[gnu::noinline]] double cosh_general(double x)
{
    if (x != x)
        return x + x;
    double a = x < 0 ? -x : x;
    if (!is_finite(x))
        return a;
    if (a < 0x1p-27)
        return a == 0 ? 1.0 : nudge(1.0, 1);
    if (a > 710.5)
        return overflow<double>(false);
    double fast;
    if (rounding_mode() == FE_TONEAREST &&
        (a < 40 ? cosh_fast(a, &fast) : a < 708 && half_exp_fast(a, false, &fast)))
        return fast;
    if (a >= 40) {
        int k;
        dd v = exp_kernel({a, 0}, &k);
        return finish_or_exact(v, k - 1, cr_function::cosh, x);
    }
    return finish_or_exact(cosh_moderate({a, 0}), cr_function::cosh, x);
}

}  // namespace

[[gnu::weak]] double cosh(double x)
{
    return lean::evaluate<lean::cosh_of<true>, lean::cosh_of<false>, cosh_general>(x);
}

namespace {

// tanh where the lean evaluation cannot decide: the ends and the
// double-double evaluation.
[[gnu::noinline]] double tanh_general(double x)
{
    if (x != x || x == 0)
        return x + x;
    double a = x < 0 ? -x : x;
    if (a > 22)
        return is_finite(x) ? nudge(x < 0 ? -1.0 : 1.0, -1) : (x < 0 ? -1.0 : 1.0);
    if (a < 0x1p-27)
        return check_tiny(nudge(x, -1));
    double fast;
    if (rounding_mode() == FE_TONEAREST && tanh_fast(a, x < 0, &fast))
        return fast;
    return finish_or_exact(with_sign(tanh_moderate({a, 0}), x < 0), cr_function::tanh, x);
}

}  // namespace

[[gnu::weak]] double tanh(double x)
{
    return lean::evaluate<lean::tanh_of<true>, lean::tanh_of<false>, tanh_general>(x);
}

double fp::asinh_general(double x)
{
    if (!is_finite(x) || x == 0)
        return x + x;
    double a = x < 0 ? -x : x;
    if (a < 0x1p-26)
        return check_tiny(nudge(x, -1));
    if (a > 0x1p28)
        return finish_or_exact(with_sign(log_twice(a, 1), x < 0), cr_function::asinh, x);
    dd u = asinh_argument({a, 0});
    return finish_or_exact(with_sign(log1p_kernel(u), x < 0), cr_function::asinh, x);
}

double fp::acosh_general(double x)
{
    if (x != x)
        return x + x;
    if (x < 1)
        return domain_error<double>();
    if (x == 1)
        return 0.0;
    if (!is_finite(x))
        return x;
    if (x > 0x1p28)
        return finish_or_exact(log_twice(x, -1), cr_function::acosh, x);
    dd u = acosh_argument({x, 0});
    return finish_or_exact(log1p_kernel(u), cr_function::acosh, x);
}

double fp::atanh_general(double x)
{
    if (x != x || x == 0)
        return x + x;
    double a = x < 0 ? -x : x;
    if (a > 1)
        return domain_error<double>();
    if (a == 1)
        return pole_error<double>(x < 0);
    if (a < 0x1p-27)
        return check_tiny(nudge(x, 1));
    dd u = atanh_argument({a, 0});
    return finish_or_exact(with_sign(half_of(log1p_kernel(u)), x < 0), cr_function::atanh, x);
}

[[gnu::noinline]] static float sinhf_accurate(float x)
{
    if (!is_finite(x) || x == 0)
        return x + x;
    double a = x < 0 ? -static_cast<double>(x) : x;
    if (a > 100)
        return overflow<float>(x < 0);
    dd r;
    if (a >= 40) {
        int k;
        dd v = exp_kernel({a, 0}, &k);
        r = scaled(v, k - 1);
    } else {
        r = sinh_moderate({a, 0});
    }
    return to_float_or_exact(with_sign(r, x < 0), cr_function::sinh, x);
}

[[gnu::weak]] float sinhf(float x)
{
    float quick;
    return float_fast::sinhf_fast(x, &quick) ? quick : sinhf_accurate(x);
}

[[gnu::noinline]] static float coshf_accurate(float x)
{
    if (x != x)
        return x + x;
    double a = x < 0 ? -static_cast<double>(x) : x;
    if (!is_finite(x))
        return static_cast<float>(a);
    if (a == 0)
        return 1.0f;
    if (a > 100)
        return overflow<float>(false);
    dd r;
    if (a >= 40) {
        int k;
        dd v = exp_kernel({a, 0}, &k);
        r = scaled(v, k - 1);
    } else {
        r = cosh_moderate({a, 0});
    }
    return to_float_or_exact(r, cr_function::cosh, x);
}

[[gnu::weak]] float coshf(float x)
{
    float quick;
    return float_fast::coshf_fast(x, &quick) ? quick : coshf_accurate(x);
}

[[gnu::noinline]] static float tanhf_accurate(float x)
{
    if (x != x || x == 0)
        return x + x;
    double a = x < 0 ? -static_cast<double>(x) : x;
    if (a > 22)
        return to_float(is_finite(x) ? nudge(x < 0 ? -1.0 : 1.0, -1) : (x < 0 ? -1.0 : 1.0));
    return to_float_or_exact(with_sign(tanh_moderate({a, 0}), x < 0), cr_function::tanh, x);
}

[[gnu::weak]] float tanhf(float x)
{
    float quick;
    return float_fast::tanhf_fast(x, &quick) ? quick : tanhf_accurate(x);
}

[[gnu::noinline]] static float asinhf_accurate(float x)
{
    if (!is_finite(x) || x == 0)
        return x + x;
    double a = x < 0 ? -static_cast<double>(x) : x;
    dd r = a > 0x1p28 ? log_twice(a, 1) : asinh_moderate({a, 0});
    return to_float_or_exact(with_sign(r, x < 0), cr_function::asinh, x);
}

[[gnu::weak]] float asinhf(float x)
{
    float quick;
    return float_fast::asinhf_fast(x, &quick) ? quick : asinhf_accurate(x);
}

[[gnu::noinline]] static float acoshf_accurate(float x)
{
    if (x != x)
        return x + x;
    if (x < 1)
        return domain_error<float>();
    if (x == 1)
        return 0.0f;
    if (!is_finite(x))
        return x;
    return to_float_or_exact(x > 0x1p28f ? log_twice(x, -1) : acosh_moderate({x, 0}), cr_function::acosh, x);
}

[[gnu::weak]] float acoshf(float x)
{
    float quick;
    return float_fast::acoshf_fast(x, &quick) ? quick : acoshf_accurate(x);
}

[[gnu::noinline]] static float atanhf_accurate(float x)
{
    if (x != x || x == 0)
        return x + x;
    double a = x < 0 ? -static_cast<double>(x) : x;
    if (a > 1)
        return domain_error<float>();
    if (a == 1)
        return pole_error<float>(x < 0);
    return to_float_or_exact(with_sign(atanh_moderate({a, 0}), x < 0), cr_function::atanh, x);
}

[[gnu::weak]] float atanhf(float x)
{
    float quick;
    return float_fast::atanhf_fast(x, &quick) ? quick : atanhf_accurate(x);
}
