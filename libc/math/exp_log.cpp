// The exponential and logarithmic functions and pow, in double and float:
// each evaluates its double-double kernel and rounds once.
#include <math.h>

#include "libc/math/elementary.h"
#include "libc/math/float_fast.h"
#include "libc/math/last_resort.h"
#include "libc/math/exp_lean.h"
#include "libc/math/log_lean.h"

namespace libc {

using namespace fp;

namespace {


// log|x| of a finite non-zero x, subnormals included.  Next to 1 the
// table's term and the series' would cancel (the interval below 1 has
// r != 1), leaving the sum only 2^-104 of the table's term: there the
// series alone, of |x| - 1 (exact), keeps its relative accuracy.
dd log_abs(double x)
{
    double a = x < 0 ? -x : x;
    if (a > 1 - 0x1p-8 && a < 1 + 0x1p-8)
        return log1p_series({a - 1, 0});
    if (a < 0x1p-1022)
        return dd_add(log_kernel({a * 0x1p54, 0}), dd_mul_d(tables::LN2, -54.0));
    return log_kernel({a, 0});
}

// The exponentials' ends: NaN, +-infinity, overflow above high and
// underflow below low (exp2 gives high 1024: its x >= high overflow, the
// others' x > high); false in between.
bool exp_ends(double x, double high, bool high_included, double low, double *out)
{
    if (is_nan(x))
        *out = x + x;
    else if (x > high || (high_included && x == high))
        *out = is_finite(x) ? overflow<double>(false) : x;
    else if (x < low)
        *out = is_finite(x) ? underflow<double>(false) : 0.0;
    else
        return false;
    return true;
}

// e^t rounded through the fast path, where t carries an absolute error of
// at most error and the bound decides the rounding.
bool exp_fast_of(dd t, double error, double *out, bool negative = false)
{
    if (!(t.hi > -708 && t.hi < 709))
        return false;
    int k;
    dd v = with_sign(exp_fast(t, &k), negative);
    double r;
    if (!rounds_surely(v, (v.hi < 0 ? -v.hi : v.hi) * (0x1p-63 + 1.01 * error), &r))
        return false;
    *out = r * pow2(k > 1000 ? 1000 : k) * pow2(k > 1000 ? k - 1000 : 0);
    return true;
}

// e^v = pow(x, y) rounded, with overflow and underflow, for a
// double-double v; its negative when negative (rounded as such in the
// directed modes).
double exp_of(dd v, bool negative, double x, double y)
{
    if (v.hi > 709.8)
        return overflow<double>(negative);
    if (v.hi < -745.2)
        return underflow<double>(negative);
    int k;
    dd e = exp_kernel(v, &k);
    return finish_or_exact(with_sign(e, negative), k, cr_function::pow, x, y);
}

// 2^x as v * 2^k: x's integer part and 128ths go to k and the table, the
// rest through e^(f ln 2) with |f| <= 1/256.
dd exp2_parts(double x, int *k)
{
    long n = static_cast<long>(x * 128 + (x < 0 ? -0.5 : 0.5));
    double f = x - static_cast<double>(n) / 128;
    int carry;  // -1 or 0: e^(f ln 2) may come back as 2^-1 times a value near 2
    dd v = exp_kernel(dd_mul_d(tables::LN2, f), &carry);
    *k = static_cast<int>(n >> 7) + carry;
    return dd_mul(tables::exp2_128[n & 127], v);
}

// e^x - 1 as a double-double times 2^k (k = 0 when |x| is small).
dd expm1_parts(double x, int *k)
{
    if (x < 0x1.62e42fefa39efp-8 && x > -0x1.62e42fefa39efp-8) {
        *k = 0;
        return expm1_series({x, 0});
    }
    int e;
    dd v = exp_kernel({x, 0}, &e);
    if (e > 60) {
        *k = e;
        return dd_add_d(v, -pow2(-e));
    }
    *k = 0;
    return dd_add_d(scaled(v, e), -1.0);
}

// |x|^y through the fast paths, when their bounds decide the rounding.
bool pow_fast(double ax, double y, double *out, bool negative)
{
    if (ax < 0x1p-1022)
        return false;
    double bound;
    dd l = log_fast(ax, &bound);
    dd t = dd_mul_d(l, y);
    double ay = y < 0 ? -y : y;
    return exp_fast_of(t, bound * ay * 1.01 + (t.hi < 0 ? -t.hi : t.hi) * 0x1p-100, out, negative);
}

double pow_of(double x, double y)
{
    double special;
    bool negative;
    if (pow_special(x, y, &special, &negative))
        return special;
    double ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
    if (ay > 0x1p64)
        return ((ax > 1) == (y > 0)) ? overflow<double>(negative) : underflow<double>(negative);
    double r;
    if (pow_fast(ax, y, &r, negative))
        return r;
    return exp_of(dd_mul_d(log_abs(ax), y), negative, x, y);
}

// float results: the same kernels, rounded once to float.
float expf_of(double x)
{
    if (x > 100)
        return overflow<float>(false);
    if (x < -110)
        return underflow<float>(false);
    int k;
    dd v = exp_fast({x, 0}, &k);
    return to_float_or_exact(scaled(v, k), cr_function::exp, x, 0, 0x1p-63);
}

}  // namespace

}  // namespace libc

using namespace libc;

namespace {

// exp where the lean evaluation cannot decide: the ends and the
// double-double evaluation.
[[gnu::noinline]] double exp_general(double x)
{
    double end;
    if (exp_ends(x, 0x1.62e42fefa39efp+9, false, -0x1.74910d52d3052p+9, &end))
        return end;
    if (x < 0x1p-54 && x > -0x1p-54)
        return 1.0 + x;
    int k;
    double r;
    dd fast = exp_fast({x, 0}, &k);
    if (x > -708 && rounds_surely(fast, relative_bound(fast), &r))
        return r * pow2(k > 1000 ? 1000 : k) * pow2(k > 1000 ? k - 1000 : 0);
    dd v = exp_kernel({x, 0}, &k);
    return finish_or_exact(v, k, cr_function::exp, x);
}

}  // namespace

[[gnu::weak]] double exp(double x)
{
    return lean::evaluate<lean::exp_of<true>, lean::exp_of<false>, exp_general>(x);
}

namespace {

// exp2 where the lean evaluation cannot decide: the ends and the
// double-double evaluation.
[[gnu::noinline]] double exp2_general(double x)
{
    double end;
    if (exp_ends(x, 1024, true, -1075, &end))
        return end;
    if (x < 0x1p-54 && x > -0x1p-54)
        return 1.0 + x;
    double r;
    dd t = dd_mul_d(tables::LN2, x);
    if (exp_fast_of(t, (t.hi < 0 ? -t.hi : t.hi) * 0x1p-100, &r))
        return r;
    int k;
    dd v = exp2_parts(x, &k);
    return finish_or_exact(v, k, cr_function::exp2, x);
}

}  // namespace

[[gnu::weak]] double exp2(double x)
{
    return lean::evaluate<lean::exp2_of<true>, lean::exp2_of<false>, exp2_general>(x);
}

namespace {

// exp10 where the lean evaluation cannot decide: the ends and the
// double-double evaluation.
[[gnu::noinline]] double exp10_general(double x)
{
    double end;
    if (exp_ends(x, 308.3, false, -323.7, &end))
        return end;
    if (x < 0x1p-56 && x > -0x1p-56)
        return 1.0 + x;
    double r;
    dd t = dd_mul_d(tables::LN10, x);
    if (exp_fast_of(t, (t.hi < 0 ? -t.hi : t.hi) * 0x1p-100, &r))
        return r;
    int k;
    dd v = exp_kernel(t, &k);
    return finish_or_exact(v, k, cr_function::exp10, x);
}

}  // namespace

[[gnu::weak]] double exp10(double x)
{
    return lean::evaluate<lean::exp10_of<true>, lean::exp10_of<false>, exp10_general>(x);
}

namespace {

// expm1 where the lean evaluation cannot decide: the ends and the
// double-double evaluation.
[[gnu::noinline]] double expm1_general(double x)
{
    if (is_nan(x))
        return x + x;
    if (x > 0x1.62e42fefa39efp+9) {
        if (!is_finite(x))
            return x;
        return overflow<double>(false);
    }
    if (x < -40) {
        if (!is_finite(x))
            return -1.0;
        return nudge(-1.0, -1);
    }
    if (x == 0)
        return x;
    if (x < 0x1p-54 && x > -0x1p-54)
        return check_tiny(nudge(x, x > 0 ? 1 : -1));
    if (x < 700 && rounding_mode() == FE_TONEAREST) {
        double r, bound;
        dd fast = expm1_fast(x, &bound);
        if (rounds_surely(fast, bound, &r))
            return r;
    }
    int k;
    dd v = expm1_parts(x, &k);
    return finish_or_exact(v, k, cr_function::expm1, x);
}

}  // namespace

[[gnu::weak]] double expm1(double x)
{
    return lean::evaluate<lean::expm1_of<true>, lean::expm1_of<false>, expm1_general>(x);
}

double fp::log_general(double x)
{
    double special;
    if (log_special(x, &special))
        return special;
    return finish_or_exact(log_abs(x), cr_function::log, x);
}

double fp::log2_general(double x)
{
    double special;
    if (log_special(x, &special))
        return special;
    return finish_or_exact(dd_mul(log_abs(x), tables::LOG2_E), cr_function::log2, x);
}

double fp::log10_general(double x)
{
    double special;
    if (log_special(x, &special))
        return special;
    return finish_or_exact(dd_mul(log_abs(x), tables::LOG10_E), cr_function::log10, x);
}

double fp::log1p_general(double x)
{
    if (is_nan(x))
        return x + x;
    if (x < -1)
        return domain_error<double>();
    if (x == -1)
        return pole_error<double>(true);
    if (!is_finite(x))
        return x;
    if (x == 0)
        return x;
    if (x < 0x1p-54 && x > -0x1p-54)
        return check_tiny(nudge(x, x > 0 ? -1 : 1));
    return finish_or_exact(log1p_kernel({x, 0}), cr_function::log1p, x);
}

double fp::pow_general(double x, double y) { return pow_of(x, y); }

[[gnu::noinline]] static float expf_accurate(float x)
{
    if (x != x)
        return x + x;
    if (!is_finite(x))
        return x > 0 ? x : 0.0f;
    return expf_of(x);
}

[[gnu::weak]] float expf(float x)
{
    float quick;
    return float_fast::expf_fast(x, &quick) ? quick : expf_accurate(x);
}

[[gnu::noinline]] static float exp2f_accurate(float x)
{
    if (x != x)
        return x + x;
    if (!is_finite(x))
        return x > 0 ? x : 0.0f;
    if (x >= 128)
        return overflow<float>(false);
    if (x < -150)
        return underflow<float>(false);
    int k;
    dd v = exp2_parts(x, &k);
    return to_float_or_exact(scaled(v, k), cr_function::exp2, x);
}

[[gnu::weak]] float exp2f(float x)
{
    float quick;
    return float_fast::exp2f_fast(x, &quick) ? quick : exp2f_accurate(x);
}

[[gnu::noinline]] static float exp10f_accurate(float x)
{
    if (x != x)
        return x + x;
    if (!is_finite(x))
        return x > 0 ? x : 0.0f;
    if (x > 40)
        return overflow<float>(false);
    if (x < -50)
        return underflow<float>(false);
    int k;
    dd v = exp_kernel(dd_mul_d(tables::LN10, x), &k);
    return to_float_or_exact(scaled(v, k), cr_function::exp10, x);
}

[[gnu::weak]] float exp10f(float x)
{
    float quick;
    return float_fast::exp10f_fast(x, &quick) ? quick : exp10f_accurate(x);
}

[[gnu::noinline]] static float expm1f_accurate(float x)
{
    if (x != x)
        return x + x;
    if (!is_finite(x))
        return x > 0 ? x : -1.0f;
    if (x > 100)
        return overflow<float>(false);
    if (x == 0)
        return x;
    if (x < -40)
        return to_float(nudge(-1.0, -1));
    int k;
    dd v = expm1_parts(x, &k);
    return to_float_or_exact(scaled(v, k), cr_function::expm1, x);
}

[[gnu::weak]] float expm1f(float x)
{
    float quick;
    return float_fast::expm1f_fast(x, &quick) ? quick : expm1f_accurate(x);
}

namespace {

// logf's family: a domain or pole error, or the kernel's answer.
template <typename Finish> float float_log(float x, cr_function f, Finish finish_log)
{
    float special;
    if (log_special(x, &special))
        return special;
    return to_float_or_exact(finish_log(log_abs(x)), f, x);
}

}  // namespace

[[gnu::noinline]] static float logf_accurate(float x)
{
    double bound;  // far below a float's last bit
    if (x > 0x1p-126f && is_finite(x)) {
        dd v = log_fast(x, &bound);
        // The bound is 2^-64 of the largest term, within 1/64 of |log x|
        // (the series' argument is below 1/128): below 2^-61 of the value
        // once |x - 1| > 2^-8, and checked nearer 1.
        double relative = 0x1p-58;
        if (x > 1 - 0x1p-8f && x < 1 + 0x1p-8f)
            relative = bound <= (v.hi < 0 ? -v.hi : v.hi) * 0x1p-58 ? 0x1p-58 : 1;
        return to_float_or_exact(v, cr_function::log, x, 0, relative);
    }
    return float_log(x, cr_function::log, [](dd l) { return l; });
}

[[gnu::weak]] float logf(float x)
{
    float quick;
    return float_fast::logf_fast(x, &quick) ? quick : logf_accurate(x);
}
[[gnu::noinline]] static float log2f_accurate(float x)
{
    return float_log(x, cr_function::log2, [](dd l) { return dd_mul(l, tables::LOG2_E); });
}

[[gnu::weak]] float log2f(float x)
{
    float quick;
    return float_fast::log2f_fast(x, &quick) ? quick : log2f_accurate(x);
}

[[gnu::noinline]] static float log10f_accurate(float x)
{
    return float_log(x, cr_function::log10, [](dd l) { return dd_mul(l, tables::LOG10_E); });
}

[[gnu::weak]] float log10f(float x)
{
    float quick;
    return float_fast::log10f_fast(x, &quick) ? quick : log10f_accurate(x);
}

[[gnu::noinline]] static float log1pf_accurate(float x)
{
    if (x != x)
        return x + x;
    if (x < -1)
        return domain_error<float>();
    if (x == -1)
        return pole_error<float>(true);
    if (!is_finite(x) || x == 0)
        return x;
    return to_float_or_exact(log1p_kernel({x, 0}), cr_function::log1p, x);
}

[[gnu::weak]] float log1pf(float x)
{
    float quick;
    return float_fast::log1pf_fast(x, &quick) ? quick : log1pf_accurate(x);
}

[[gnu::noinline]] static float powf_accurate(float x, float y)
{
    float special;
    bool negative;
    if (pow_special(x, y, &special, &negative))
        return special;
    double ax = x < 0 ? -static_cast<double>(x) : x;
    dd t = dd_mul_d(log_abs(ax), y);
    float r;
    if (t.hi > 100)
        r = overflow<float>(false);
    else if (t.hi < -110)
        r = underflow<float>(false);
    else {
        int e;
        dd v = exp_kernel(t, &e);
        return to_float_or_exact(with_sign(scaled(v, e), negative), cr_function::pow, x, y);
    }
    return negative ? -r : r;
}

[[gnu::weak]] float powf(float x, float y)
{
    float quick;
    return float_fast::powf_fast(x, y, &quick) ? quick : powf_accurate(x, y);
}
