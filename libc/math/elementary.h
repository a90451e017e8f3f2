// The elementary functions' cores on double-double arguments, shared by
// the double, float and long double forms.  Each takes its argument
// already checked for the special cases and the ranges it names.
#ifndef LIBC_MATH_ELEMENTARY_H
#define LIBC_MATH_ELEMENTARY_H

#include "libc/math/kernels.h"
#include "libc/math/tables.h"

namespace libc::fp {

inline dd half_of(dd r) { return {r.hi * 0.5, r.lo * 0.5}; }
inline dd with_sign(dd r, bool negative) { return negative ? dd_neg(r) : r; }

// e^a for |a| < 40 as one double-double.
inline dd exp_small(dd a)
{
    int k;
    dd v = exp_kernel(a, &k);
    return scaled(v, k);
}

// e^a - 1 for |a| < 40, with a small relative error near 0 too.
inline dd expm1_small(dd a)
{
    if (a.hi < 0x1.62e42fefa39efp-8 && a.hi > -0x1.62e42fefa39efp-8)
        return expm1_series(a);
    return dd_add_d(exp_small(a), -1.0);
}

// sinh a, cosh a for 0 < a < 40; tanh a for 0 < a <= 22.
inline dd sinh_moderate(dd a)
{
    dd m = expm1_small(a);
    return half_of(dd_add(m, dd_div(m, dd_add_d(m, 1.0))));  // (e^a - e^-a)/2
}

inline dd cosh_moderate(dd a)
{
    dd e = exp_small(a);
    return half_of(dd_add(e, dd_div({1, 0}, e)));
}

inline dd tanh_moderate(dd a)
{
    dd m = expm1_small({2 * a.hi, 2 * a.lo});
    return dd_div(m, dd_add_d(m, 2.0));
}

// asinh a for 0 < a <= 2^28: log1p(a + a^2 / (1 + sqrt(1 + a^2))).
inline dd asinh_argument(dd a)
{
    dd square = dd_mul(a, a);
    dd root = dd_sqrt(dd_add_d(square, 1.0));
    return dd_add(dd_div(square, dd_add_d(root, 1.0)), a);
}
inline dd asinh_moderate(dd a) { return log1p_kernel(asinh_argument(a)); }

// acosh x for 1 < x <= 2^28: log1p((x-1) + sqrt((x-1)(x+1))).
inline dd acosh_argument(dd x)
{
    dd t = dd_add_d(x, -1.0);
    dd root = dd_sqrt(dd_mul(t, dd_add_d(x, 1.0)));
    return dd_add(t, root);
}
inline dd acosh_moderate(dd x) { return log1p_kernel(acosh_argument(x)); }

// atanh a for 0 < a < 1: log1p(2a / (1 - a)) / 2.
inline dd atanh_argument(dd a) { return dd_div({2 * a.hi, 2 * a.lo}, dd_add_d(dd_neg(a), 1.0)); }
inline dd atanh_moderate(dd a) { return half_of(log1p_kernel(atanh_argument(a))); }

// atan t for t >= 0.
inline dd atan_any(dd t)
{
    if (t.hi <= 1)
        return atan_kernel(t);
    return dd_add(tables::PI_2, dd_neg(atan_kernel(dd_div({1, 0}, t))));
}

// sqrt(1 - a^2) for 0 <= a <= 1.
inline dd complement(dd a)
{
    dd one_minus = dd_add_d(dd_neg(a), 1.0);
    dd one_plus = dd_add_d(a, 1.0);
    return dd_sqrt(dd_mul(one_minus, one_plus));
}

// asin x and acos x for |x| <= 1.
inline dd asin_dd(dd x)
{
    bool negative = x.hi < 0;
    dd a = with_sign(x, negative);
    dd r = (a.hi == 1 && a.lo == 0) ? tables::PI_2 : atan_any(dd_div(a, complement(a)));
    return with_sign(r, negative);
}

inline dd acos_dd(dd x)
{
    if (x.hi < 0x1p-60 && x.hi > -0x1p-60)
        return dd_add(tables::PI_2, dd_neg(x));
    bool negative = x.hi < 0;
    dd a = with_sign(x, negative);
    dd r = atan_any(dd_div(complement(a), a));
    return negative ? dd_add(tables::PI, dd_neg(r)) : r;
}

// sin (which 0) or cos (which 1) of r reduced with quadrant q.
inline dd sin_or_cos_reduced(dd r, int q, int which)
{
    dd s, c;
    sincos_kernel(r, &s, &c);
    switch ((q + which) & 3) {
    case 0:
        return s;
    case 1:
        return c;
    case 2:
        return dd_neg(s);
    default:
        return dd_neg(c);
    }
}

inline dd tan_reduced(dd r, int q)
{
    dd s, c;
    sincos_kernel(r, &s, &c);
    return (q & 1) ? dd_neg(dd_div(c, s)) : dd_div(s, c);
}

// cbrt m for 1 <= m < 8: Newton's steps in double, then two in
// double-double.
inline dd cbrt_core(dd m)
{
    double a = m.hi;
    double y = a < 2.0 ? 1.0 + (a - 1.0) * 0.2599 : a < 4.0 ? 1.1299 + (a - 1.0) * 0.1297 : 1.386 + (a - 1.0) * 0.0685;
    for (int i = 0; i < 5; ++i)
        y = y - (y * y * y - a) / (3 * y * y);
    dd r = {y, 0};
    for (int i = 0; i < 2; ++i) {
        dd residual = dd_add(dd_mul(dd_mul(r, r), r), dd_neg(m));
        double correction = residual.hi / (3 * r.hi * r.hi);
        r = dd_add_d(r, -correction);
    }
    return r;
}

// The logarithms' special cases: NaN, a negative x (domain error), zero
// (pole), +infinity; false for a finite x > 0.
template <typename T> bool log_special(T x, T *out)
{
    if (x != x)
        *out = x + x;
    else if (x < 0)
        *out = domain_error<T>();
    else if (x == 0)
        *out = pole_error<T>(true);
    else if (!is_finite(x))
        *out = x;
    else
        return false;
    return true;
}

// What pow's sign rules need to know of y.
enum class integer_kind { not_integer, even, odd };

template <typename T> integer_kind kind_of(T y)
{
    if (!is_finite(y))
        return integer_kind::not_integer;
    T a = y < 0 ? -y : y;
    if (a >= T(0x1p64))
        return integer_kind::even;
    unsigned long n = static_cast<unsigned long>(a);
    if (static_cast<T>(n) != a)
        return integer_kind::not_integer;
    return (n & 1) ? integer_kind::odd : integer_kind::even;
}

// pow's special cases (C's annex F), or false for a finite x != 0 and
// finite y, |x| != 1 or y odd, where *negative tells the result's sign.
template <typename T> bool pow_special(T x, T y, T *out, bool *negative)
{
    if (y == 0 || x == 1) {
        *out = 1;
        return true;
    }
    if (x != x || y != y) {
        *out = x + y;
        return true;
    }
    integer_kind k = kind_of(y);
    bool x_negative = fields_of(x).negative;
    T ax = x_negative ? -x : x;
    *negative = x_negative && k == integer_kind::odd;
    if (!is_finite(y)) {
        if (ax == 1)
            *out = 1;
        else
            *out = ((ax > 1) == (y > 0)) ? y * y : T(0);
        return true;
    }
    if (x == 0) {
        if (y < 0)
            *out = pole_error<T>(*negative);
        else
            *out = *negative ? -T(0) : T(0);
        return true;
    }
    if (!is_finite(x)) {
        if (y < 0)
            *out = *negative ? -T(0) : T(0);
        else
            *out = *negative ? -ax : ax;
        return true;
    }
    if (x_negative && k == integer_kind::not_integer) {
        *out = domain_error<T>();
        return true;
    }
    return false;
}

// atan2's special cases (a zero, an infinity or a NaN) as a double-double
// to round, or false.
template <typename T> bool atan2_special(T y, T x, dd *out, bool *nan_or_zero, T *direct)
{
    *nan_or_zero = false;
    if (y != y || x != x) {
        *nan_or_zero = true;
        *direct = x + y;
        return true;
    }
    bool y_negative = fields_of(y).negative;
    bool x_negative = fields_of(x).negative;
    bool y_finite = is_finite(y), x_finite = is_finite(x);
    dd r;
    if (y == 0) {
        if (!x_negative) {
            *nan_or_zero = true;
            *direct = y;
            return true;
        }
        r = tables::PI;
    } else if (!y_finite) {
        r = x_finite ? tables::PI_2 : x > 0 ? tables::PI_4 : dd_mul_d(tables::PI_4, 3);
    } else if (x == 0) {
        r = tables::PI_2;
    } else if (!x_finite) {
        if (x > 0) {
            *nan_or_zero = true;
            *direct = y_negative ? -T(0) : T(0);
            return true;
        }
        r = tables::PI;
    } else {
        return false;
    }
    *out = with_sign(r, y_negative);
    return true;
}

}  // namespace libc::fp

#endif
