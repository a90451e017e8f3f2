// The hyperbolic functions and their inverses, in double and float, over
// the exponential and logarithmic kernels.
#include <math.h>

#include "libc/math/elementary.h"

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

}  // namespace

}  // namespace libc

using namespace libc;

[[gnu::weak]] double sinh(double x)
{
    if (!is_finite(x) || x == 0)
        return x + x;
    double a = x < 0 ? -x : x;
    if (a < 0x1p-26)
        return check_tiny(nudge(x, 1));
    if (a > 710.5)
        return overflow<double>(x < 0);
    if (a >= 40) {
        int k;
        dd v = exp_kernel({a, 0}, &k);
        return finish(with_sign(v, x < 0), k - 1);
    }
    return finish(with_sign(sinh_moderate({a, 0}), x < 0));
}

[[gnu::weak]] double cosh(double x)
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
    if (a >= 40) {
        int k;
        dd v = exp_kernel({a, 0}, &k);
        return finish(v, k - 1);
    }
    return finish(cosh_moderate({a, 0}));
}

[[gnu::weak]] double tanh(double x)
{
    if (x != x || x == 0)
        return x + x;
    double a = x < 0 ? -x : x;
    if (a > 22)
        return is_finite(x) ? nudge(x < 0 ? -1.0 : 1.0, -1) : (x < 0 ? -1.0 : 1.0);
    if (a < 0x1p-27)
        return check_tiny(nudge(x, -1));
    return finish(with_sign(tanh_moderate({a, 0}), x < 0));
}

[[gnu::weak]] double asinh(double x)
{
    if (!is_finite(x) || x == 0)
        return x + x;
    double a = x < 0 ? -x : x;
    if (a < 0x1p-26)
        return check_tiny(nudge(x, -1));
    dd r = a > 0x1p28 ? log_twice(a, 1) : asinh_moderate({a, 0});
    return finish(with_sign(r, x < 0));
}

[[gnu::weak]] double acosh(double x)
{
    if (x != x)
        return x + x;
    if (x < 1)
        return domain_error<double>();
    if (x == 1)
        return 0.0;
    if (!is_finite(x))
        return x;
    return finish(x > 0x1p28 ? log_twice(x, -1) : acosh_moderate({x, 0}));
}

[[gnu::weak]] double atanh(double x)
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
    return finish(with_sign(atanh_moderate({a, 0}), x < 0));
}

[[gnu::weak]] float sinhf(float x)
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
    return to_float(with_sign(r, x < 0));
}

[[gnu::weak]] float coshf(float x)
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
    return to_float(r);
}

[[gnu::weak]] float tanhf(float x)
{
    if (x != x || x == 0)
        return x + x;
    double a = x < 0 ? -static_cast<double>(x) : x;
    if (a > 22)
        return to_float(is_finite(x) ? nudge(x < 0 ? -1.0 : 1.0, -1) : (x < 0 ? -1.0 : 1.0));
    return to_float(with_sign(tanh_moderate({a, 0}), x < 0));
}

[[gnu::weak]] float asinhf(float x)
{
    if (!is_finite(x) || x == 0)
        return x + x;
    double a = x < 0 ? -static_cast<double>(x) : x;
    dd r = a > 0x1p28 ? log_twice(a, 1) : asinh_moderate({a, 0});
    return to_float(with_sign(r, x < 0));
}

[[gnu::weak]] float acoshf(float x)
{
    if (x != x)
        return x + x;
    if (x < 1)
        return domain_error<float>();
    if (x == 1)
        return 0.0f;
    if (!is_finite(x))
        return x;
    return to_float(x > 0x1p28f ? log_twice(x, -1) : acosh_moderate({x, 0}));
}

[[gnu::weak]] float atanhf(float x)
{
    if (x != x || x == 0)
        return x + x;
    double a = x < 0 ? -static_cast<double>(x) : x;
    if (a > 1)
        return domain_error<float>();
    if (a == 1)
        return pole_error<float>(x < 0);
    return to_float(with_sign(atanh_moderate({a, 0}), x < 0));
}
