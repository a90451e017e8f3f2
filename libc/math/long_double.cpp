// The long double (x87 80-bit) forms of the elementary functions: the
// argument's 64-bit significand is split exactly into a double-double,
// its exponent kept apart, and the double-double kernels' answer rounded
// once to 64 bits.
#include <math.h>

#include "libc/math/elementary.h"
#include "libc/math/wide.h"
#include "libc/math/x87_fast.h"

namespace libc {

using namespace fp;

namespace {

using L = long double;

// Whether x (not NaN) is finite, by a comparison: the bits of an argument
// the caller has just stored are slow to read back.
bool finite_value(L x) { return magnitude_l(x) <= 0x1.fffffffffffffffep16383L; }

// log x for a finite x > 0.
dd log_wide(L x)
{
    // Within 2^-8 of 1, x - 1 is exact and log1p keeps the relative
    // error small; e ln2 and log m would cancel below 1.
    if (x > 0.99609375L && x < 1.00390625L)
        return log1p_kernel(to_dd(x - 1));
    int e;
    L m = split_exponent(x, &e);
    return dd_add(log_kernel(to_dd(m)), dd_mul_d(tables::LN2, e));
}

L exp_of(dd t)
{
    if (t.hi > 11357)
        return overflow<L>(false);
    if (t.hi < -11433)
        return underflow<L>(false);
    int k;
    dd v = exp_kernel(t, &k);
    return from_dd(v, k);
}

// sin (which 0) or cos (which 1), tan (which 2) of a finite x.
L circular(L x, int which)
{
    L a = magnitude_l(x);
    dd r;
    int q = 0;
    if (a <= 0.78L) {
        r = to_dd(x);
    } else {
        if (!(a < 0x1p28L && reduce_half_pi_l(a, &r, &q))) {
            unpacked u = unpack(a);
            q = reduce_half_pi_wide(u.m, u.e, &r);
        }
        if (x < 0) {
            r = dd_neg(r);
            q = (4 - q) & 3;
        }
    }
    return from_dd(which == 2 ? tan_reduced(r, q) : sin_or_cos_reduced(r, q, which));
}

// Whether the fast logarithms may take x: a positive normal value, the
// unit rounding to nearest.
bool log_fast_applies(fields f)
{
    return !f.negative && f.biased != 0 && f.biased != format<L>::EXP_MAX && (f.significand >> 63) != 0 &&
           x87_rounds_to_nearest();
}

}  // namespace

}  // namespace libc

using namespace libc;

[[gnu::weak]] long double expl(long double x)
{
    if (x != x)
        return x + x;
    L fast, a = magnitude_l(x);
    if (a >= 0x1p-66L && a < 11350 && x87_rounds_to_nearest() && exp_fast_l(x, &fast))
        return fast;
    if (!is_finite(x))
        return x > 0 ? x : 0.0L;
    if (magnitude_l(x) < 0x1p-66L)
        return 1.0L + x;
    return exp_of(to_dd(x));
}

[[gnu::weak]] long double exp2l(long double x)
{
    if (x != x)
        return x + x;
    L fast, a = magnitude_l(x);
    if (a >= 0x1p-66L && a < 16380 && x87_rounds_to_nearest() && exp2_fast_l(x, &fast))
        return fast;
    if (!finite_value(x))
        return x > 0 ? x : 0.0L;
    if (x >= 16384)
        return overflow<L>(false);
    if (x < -16446)
        return underflow<L>(false);
    if (magnitude_l(x) < 0x1p-66L)
        return 1.0L + x;
    long n = static_cast<long>(x * 128 + (x < 0 ? -0.5L : 0.5L));
    L f = x - static_cast<L>(n) / 128;
    int carry;
    dd v = exp_kernel(dd_mul(tables::LN2, to_dd(f)), &carry);
    return from_dd(dd_mul(tables::exp2_128[n & 127], v), static_cast<int>(n >> 7) + carry);
}

[[gnu::weak]] long double exp10l(long double x)
{
    if (x != x)
        return x + x;
    L fast, a = magnitude_l(x);
    if (a >= 0x1p-68L && a < 4930 && x87_rounds_to_nearest() && exp10_fast_l(x, &fast))
        return fast;
    if (!finite_value(x))
        return x > 0 ? x : 0.0L;
    if (x > 5000)
        return overflow<L>(false);
    if (x < -5000)
        return underflow<L>(false);
    if (a < 0x1p-68L)
        return 1.0L + x;
    return exp_of(dd_mul(to_dd(x), tables::LN10));
}

[[gnu::weak]] long double expm1l(long double x)
{
    if (x != x || x == 0)
        return x + x;
    L fast, a = magnitude_l(x);
    if (a >= 0.25L && a < 40 && x87_rounds_to_nearest() && expm1_fast_l(x, &fast))
        return fast;
    if (!finite_value(x))
        return x > 0 ? x : -1.0L;
    if (x > 11357)
        return overflow<L>(false);
    if (x < -46)
        return nudge_l(-1.0L, -1);
    if (magnitude_l(x) < 0x1p-66L)
        return check_tiny(nudge_l(x, x > 0 ? 1 : -1));
    if (magnitude_l(x) < 40)
        return from_dd(expm1_small(to_dd(x)));
    int k;
    dd v = exp_kernel(to_dd(x), &k);
    return from_dd(k < 1000 ? dd_add_d(v, -pow2(-k)) : v, k);
}

[[gnu::weak]] long double logl(long double x)
{
    fields f = fields_of(x);
    L fast;
    if (log_fast_applies(f) && log_fast_l(f, &fast))
        return fast;
    L special;
    if (log_special(x, &special))
        return special;
    return from_dd(log_wide(x));
}

[[gnu::weak]] long double log2l(long double x)
{
    fields f = fields_of(x);
    L fast;
    if (log_fast_applies(f) && log_scaled_fast_l(f, tables_long::LOG2_E_1, tables_long::LOG2_E_2, &fast))
        return fast;
    L special;
    if (log_special(x, &special))
        return special;
    int e;
    L m = split_exponent(x, &e);
    return from_dd(dd_add_d(dd_mul(log_kernel(to_dd(m)), tables::LOG2_E), e));
}

[[gnu::weak]] long double log10l(long double x)
{
    fields f = fields_of(x);
    L fast;
    if (log_fast_applies(f) && log_scaled_fast_l(f, tables_long::LOG10_E_1, tables_long::LOG10_E_2, &fast))
        return fast;
    L special;
    if (log_special(x, &special))
        return special;
    return from_dd(dd_mul(log_wide(x), tables::LOG10_E));
}

[[gnu::weak]] long double log1pl(long double x)
{
    if (x != x || x == 0)
        return x + x;
    if (x < -1)
        return domain_error<L>();
    if (x == -1)
        return pole_error<L>(true);
    if (!finite_value(x))
        return x;
    if (magnitude_l(x) < 0x1p-66L)
        return check_tiny(nudge_l(x, x > 0 ? -1 : 1));
    L fast;
    if (magnitude_l(x) >= 0x1p-40L && x87_rounds_to_nearest() && log1p_fast_l(x, &fast))
        return fast;
    if (x > 0x1p1000L)
        return from_dd(log_wide(x));
    return from_dd(log1p_kernel(to_dd(x)));
}

[[gnu::weak]] long double powl(long double x, long double y)
{
    L special;
    bool negative;
    if (pow_special(x, y, &special, &negative))
        return special;
    L ax = magnitude_l(x), ay = magnitude_l(y);
    L r;
    if (ay > 0x1p80L)
        r = ((ax > 1) == (y > 0)) ? overflow<L>(false) : underflow<L>(false);
    else
        r = exp_of(dd_mul(log_wide(ax), to_dd(y)));
    return negative ? -r : r;
}

[[gnu::weak]] long double sinl(long double x)
{
    if (x != x)
        return x + x;
    if (!finite_value(x))
        return domain_error<L>();
    if (magnitude_l(x) < 0x1p-33L)
        return x == 0 ? x : check_tiny(nudge_l(x, -1));
    return circular(x, 0);
}

[[gnu::weak]] long double cosl(long double x)
{
    if (x != x)
        return x + x;
    if (!finite_value(x))
        return domain_error<L>();
    if (magnitude_l(x) < 0x1p-33L)
        return x == 0 ? 1.0L : nudge_l(1.0L, -1);
    return circular(x, 1);
}

[[gnu::weak]] long double tanl(long double x)
{
    if (x != x)
        return x + x;
    if (!finite_value(x))
        return domain_error<L>();
    if (magnitude_l(x) < 0x1p-33L)
        return x == 0 ? x : check_tiny(nudge_l(x, 1));
    return circular(x, 2);
}

[[gnu::weak]] void sincosl(long double x, long double *s, long double *c)
{
    *s = sinl(x);
    *c = cosl(x);
}

[[gnu::weak]] long double asinl(long double x)
{
    if (x != x)
        return x + x;
    if (x > 1 || x < -1)
        return domain_error<L>();
    if (magnitude_l(x) < 0x1p-33L)
        return x == 0 ? x : check_tiny(nudge_l(x, 1));
    L fast;
    if (magnitude_l(x) < 1 && x87_rounds_to_nearest() && asin_fast_l(x, &fast))
        return fast;
    return from_dd(asin_dd(to_dd(x)));
}

[[gnu::weak]] long double acosl(long double x)
{
    if (x != x)
        return x + x;
    if (x > 1 || x < -1)
        return domain_error<L>();
    if (x == 1)
        return 0.0L;
    if (magnitude_l(x) < 0x1p-70L)
        return from_dd(tables::PI_2);
    L fast;
    if (magnitude_l(x) >= 0x1p-33L && magnitude_l(x) < 1 && x87_rounds_to_nearest() && acos_fast_l(x, &fast))
        return fast;
    return from_dd(acos_dd(to_dd(x)));
}

[[gnu::weak]] long double atanl(long double x)
{
    if (x != x)
        return x + x;
    L a = magnitude_l(x);
    if (a < 0x1p-33L)
        return x == 0 ? x : check_tiny(nudge_l(x, -1));
    L fast;
    if (a < 0x1p60L && x87_rounds_to_nearest() && atan_fast_l(a, &fast))
        return x < 0 ? -fast : fast;
    dd r;
    if (a > 0x1p66L)
        r = dd_add_d(tables::PI_2, is_finite(a) && a < 0x1p1000L ? -static_cast<double>(1 / a) : 0.0);
    else
        r = atan_any(to_dd(a));
    return from_dd(with_sign(r, x < 0));
}

[[gnu::weak]] long double atan2l(long double y, long double x)
{
    L fast;
    if (y == y && x == x && x87_rounds_to_nearest() && atan2_fast_l(y, x, &fast))
        return y < 0 ? -fast : fast;
    dd special;
    bool direct_answer;
    L direct;
    if (atan2_special(y, x, &special, &direct_answer, &direct))
        return direct_answer ? direct : from_dd(special);
    int ey, ex;
    L sy = split_exponent(magnitude_l(y), &ey), sx = split_exponent(magnitude_l(x), &ex);
    int d = ey - ex;
    dd r;
    if (d > 70) {
        r = tables::PI_2;
        r = dd_add_d(r, d < 1000 ? -static_cast<double>(sx / sy) * pow2(-d) : 0.0);
    } else if (d < -70) {
        dd q = dd_div(to_dd(sy), to_dd(sx));
        if (x > 0)
            return from_dd(with_sign(q, y < 0), d);
        r = dd_add(tables::PI, dd_neg(scaled(q, d < -1000 ? -1000 : d)));
        return from_dd(with_sign(r, y < 0));
    } else {
        r = atan_any(scaled(dd_div(to_dd(sy), to_dd(sx)), d));
    }
    if (x < 0)
        r = dd_add(tables::PI, dd_neg(r));
    return from_dd(with_sign(r, y < 0));
}

[[gnu::weak]] long double sinhl(long double x)
{
    if (x != x || x == 0 || !finite_value(x))
        return x + x;
    L a = magnitude_l(x);
    if (a < 0x1p-33L)
        return check_tiny(nudge_l(x, 1));
    if (a > 11357.3L)
        return overflow<L>(x < 0);
    L fast;
    if (a >= 0.25L && a < 40 && x87_rounds_to_nearest() && sinh_fast_l(a, &fast))
        return x < 0 ? -fast : fast;
    if (a >= 40) {
        int k;
        dd v = exp_kernel(to_dd(a), &k);
        return from_dd(with_sign(v, x < 0), k - 1);
    }
    return from_dd(with_sign(sinh_moderate(to_dd(a)), x < 0));
}

[[gnu::weak]] long double coshl(long double x)
{
    if (x != x)
        return x + x;
    L a = magnitude_l(x);
    if (!finite_value(x))
        return a;
    if (a < 0x1p-33L)
        return a == 0 ? 1.0L : nudge_l(1.0L, 1);
    if (a > 11357.3L)
        return overflow<L>(false);
    L fast;
    if (a >= 0.25L && a < 40 && x87_rounds_to_nearest() && cosh_fast_l(a, &fast))
        return fast;
    if (a >= 40) {
        int k;
        dd v = exp_kernel(to_dd(a), &k);
        return from_dd(v, k - 1);
    }
    return from_dd(cosh_moderate(to_dd(a)));
}

[[gnu::weak]] long double tanhl(long double x)
{
    if (x != x || x == 0)
        return x + x;
    L a = magnitude_l(x);
    if (a > 23)
        return is_finite(x) ? nudge_l(x < 0 ? -1.0L : 1.0L, -1) : (x < 0 ? -1.0L : 1.0L);
    if (a < 0x1p-33L)
        return check_tiny(nudge_l(x, -1));
    L fast;
    if (a >= 0.25L && x87_rounds_to_nearest() && tanh_fast_l(a, &fast))
        return x < 0 ? -fast : fast;
    return from_dd(with_sign(tanh_moderate(to_dd(a)), x < 0));
}

[[gnu::weak]] long double asinhl(long double x)
{
    if (x != x || x == 0 || !finite_value(x))
        return x + x;
    L a = magnitude_l(x);
    if (a < 0x1p-33L)
        return check_tiny(nudge_l(x, -1));
    L fast;
    if (x87_rounds_to_nearest() && asinh_fast_l(a, &fast))
        return x < 0 ? -fast : fast;
    dd r = a > 0x1p33L ? dd_add_d(dd_add(log_wide(a), tables::LN2), a < 0x1p500L ? static_cast<double>(0.25L / (a * a)) : 0.0)
                      : asinh_moderate(to_dd(a));
    return from_dd(with_sign(r, x < 0));
}

[[gnu::weak]] long double acoshl(long double x)
{
    if (x != x)
        return x + x;
    if (x < 1)
        return domain_error<L>();
    if (x == 1)
        return 0.0L;
    if (!finite_value(x))
        return x;
    L fast;
    if (x87_rounds_to_nearest() && acosh_fast_l(x, &fast))
        return fast;
    if (x > 0x1p33L)
        return from_dd(dd_add_d(dd_add(log_wide(x), tables::LN2), x < 0x1p500L ? static_cast<double>(-0.25L / (x * x)) : 0.0));
    return from_dd(acosh_moderate(to_dd(x)));
}

[[gnu::weak]] long double atanhl(long double x)
{
    if (x != x || x == 0)
        return x + x;
    L a = magnitude_l(x);
    if (a > 1)
        return domain_error<L>();
    if (a == 1)
        return pole_error<L>(x < 0);
    if (a < 0x1p-33L)
        return check_tiny(nudge_l(x, 1));
    L fast;
    if (x87_rounds_to_nearest() && atanh_fast_l(a, &fast))
        return x < 0 ? -fast : fast;
    return from_dd(with_sign(atanh_moderate(to_dd(a)), x < 0));
}

[[gnu::weak]] long double cbrtl(long double x)
{
    fields f = fields_of(x);
    L fast;
    if (f.biased != 0 && f.biased != format<L>::EXP_MAX && (f.significand >> 63) != 0 && x87_rounds_to_nearest() &&
        cbrt_fast_l(f, &fast))
        return f.negative ? -fast : fast;
    if (!is_finite(x) || x == 0)
        return x + x;
    int e;
    L m = split_exponent(magnitude_l(x), &e);
    int q = e >= 0 ? e / 3 : -((-e + 2) / 3);
    m *= static_cast<L>(1 << (e - 3 * q));
    return from_dd(with_sign(cbrt_core(to_dd(m)), x < 0), q);
}

[[gnu::weak]] long double hypotl(long double x, long double y)
{
    L a = __builtin_fabsl(x), b = __builtin_fabsl(y);
    // Quiet comparisons: a NaN raises nothing here.
    if (!__builtin_islessequal(a, 0x1.fffffffffffffffep16383L) || !__builtin_islessequal(b, 0x1.fffffffffffffffep16383L)) {
        bool infinite = (x == x && !is_finite(x)) || (y == y && !is_finite(y));
        return infinite ? HUGE_VALL : x + y;
    }
    if (a < b) {
        L t = a;
        a = b;
        b = t;
    }
    if (b == 0)
        return a;
    L fast;
    if (x87_rounds_to_nearest() && hypot_fast_l(a, b, &fast))
        return fast;
    int ea, eb;
    L sa = split_exponent(a, &ea), sb = split_exponent(b, &eb);
    if (ea - eb > 70)
        return nudge_l(a, 1);
    dd da = to_dd(sa), db = scaled(to_dd(sb), eb - ea);
    return from_dd(dd_sqrt(dd_add(dd_mul(da, da), dd_mul(db, db))), ea);
}
