// log, log2, log10, log1p, pow, asinh, acosh and atanh: the lean
// logarithm's answer where its bound decides the rounding, else the
// general evaluation; each built with fused multiply-add for the
// processors that have it and without for the others.
#include <math.h>

#include "libc/math/exp_lean.h"
#include "libc/math/log_lean.h"
#include "libc/math/tables.h"

namespace libc::fp {

namespace {

// The lean evaluation out of line, behind the quick try: inlined, its
// constants and the try's values would stay alive (and spilled) across
// the try.
[[gnu::noinline, gnu::target("fma")]] dd log_lean_fused(double x, double rho, int k, double *bound)
{
    return log_lean<true>(x, rho, k, bound);
}

[[gnu::noinline]] dd log_lean_plain(double x, double rho, int k, double *bound)
{
    return log_lean<false>(x, rho, k, bound);
}

template <bool FMA> [[gnu::always_inline]] inline dd log_lean_apart(double x, double rho, int k, double *bound)
{
    if constexpr (FMA)
        return log_lean_fused(x, rho, k, bound);
    else
        return log_lean_plain(x, rho, k, bound);
}

// log x: the quick try where x is outside [0.705, 1.41), else (and where
// its bound does not decide) the lean evaluation, for x != 1 (log(1) is
// +0 in every mode, which the sums would not keep in the downward mode).
template <bool FMA, typename Decide> [[gnu::always_inline]] inline bool log_decided(double x, Decide decide)
{
    if (!positive_normal(x))
        return false;
    dd v;
    double bound;
    if (log_quick<FMA, false>(x, 0, 0, &v, &bound) && decide(v, bound))
        return true;
    if (bits_of(x) == 0x3ff0000000000000ULL)
        return false;
    v = log_lean_apart<FMA>(x, 0, 0, &bound);
    return decide(v, bound);
}

template <bool FMA> [[gnu::always_inline]] inline bool log_of(double x, double *out)
{
    return log_decided<FMA>(x, [out](dd v, double bound) { return rounds_surely(v, bound, out); });
}

// log x times c (log2 e or log10 e): v.hi c.hi exactly, and v.lo c.hi +
// v.hi c.lo, whose roundings, below 2^-51 c |v.lo| + 2^-100 |v| (doubled
// in the directed modes), stay below a quarter of c times v's bound
// (|v.lo| <= |p| + |rest| stays below 2^-15 |z| + 2^-40 |hi|, and the
// quick try's bound is far above both), hence the bound taken 1.25 c
// times.
template <bool FMA> [[gnu::always_inline]] inline bool times_rounded(dd v, double bound, dd c, double *out)
{
    dd p = exact_product<FMA>(v.hi, c.hi);
    p.lo = mul_add<FMA>(v.lo, c.hi, mul_add<FMA>(v.hi, c.lo, p.lo));
    return rounds_surely(p, bound * (1.25 * c.hi), out);
}

// The lean evaluation's part of log_times, out of line with its constants
// (kept in registers across the call, they would make the quick try save
// and restore them).
struct decision {
    double value;
    bool decided;
};

template <bool FMA> [[gnu::always_inline]] inline decision lean_times(double x, dd c)
{
    decision d = {0, false};
    if (bits_of(x) != 0x3ff0000000000000ULL) {
        double bound;
        dd v = log_lean<FMA>(x, &bound);
        d.decided = times_rounded<FMA>(v, bound, c, &d.value);
    }
    return d;
}

[[gnu::noinline, gnu::target("fma")]] decision lean_times_fused(double x, dd c) { return lean_times<true>(x, c); }
[[gnu::noinline]] decision lean_times_plain(double x, dd c) { return lean_times<false>(x, c); }

template <bool FMA> [[gnu::always_inline]] inline bool log_times(double x, dd c, double *out)
{
    if (!positive_normal(x))
        return false;
    dd v;
    double bound;
    if (log_quick<FMA, false>(x, 0, 0, &v, &bound) && times_rounded<FMA>(v, bound, c, out))
        return true;
    decision d = FMA ? lean_times_fused(x, c) : lean_times_plain(x, c);
    *out = d.value;
    return d.decided;
}

// log2 x: its own quick try, then the lean evaluation times log2 e.
// log2 of 2^k is k exactly: to nearest the quick try gives it, in the
// directed modes the bound cannot decide it, and it is given here.
template <bool FMA> [[gnu::always_inline]] inline bool log2_of(double x, double *out)
{
    if (!positive_normal(x))
        return false;
    dd v;
    double bound;
    if (log2_quick<FMA>(x, &v, &bound) && rounds_surely(v, bound, out))
        return true;
    decision d = FMA ? lean_times_fused(x, tables::LOG2_E) : lean_times_plain(x, tables::LOG2_E);
    *out = d.value;
    if (d.decided)
        return true;
    uint64_t b = bits_of(x);
    if ((b & 0xfffffffffffffULL) != 0)
        return false;
    *out = static_cast<double>(static_cast<int>(b >> 52) - 1023);
    return true;
}

template <bool FMA> [[gnu::always_inline]] inline bool log10_of(double x, double *out)
{
    return log_times<FMA>(x, tables::LOG10_E, out);
}

// log1p x: the series itself for |x| < 2^-8, else the logarithm of 1 + x
// split exactly into hi (1 + rho), |rho| <= 2^-53 (the rho term covers the
// division's rounding too).
template <bool FMA> [[gnu::always_inline]] inline bool log1p_of(double x, double *out)
{
    double a = __builtin_fabs(x);
    if (!(a >= 0x1p-54 && x > -1 && x < 0x1p1000))
        return false;
    double bound;
    if (a < 0x1p-8) {
        dd v = log_series<FMA>(0, 0, x, &bound);
        return rounds_surely(v, bound, out);
    }
    dd h = two_sum(1.0, x);
    double rho = h.lo / h.hi, rho_term = __builtin_fabs(rho) * 0x1p-48;
    dd v;
    if (log_quick<FMA>(h.hi, rho, 0, &v, &bound) && rounds_surely(v, bound + rho_term, out))
        return true;
    v = log_lean_apart<FMA>(h.hi, rho, 0, &bound);
    return rounds_surely(v, bound + rho_term, out);
}

// The argument of the logarithm as hi 2^k times a factor whose logarithm
// is rho.
struct log_argument {
    double hi, rho;
    int k;
};

// x + sqrt(x^2 + sign) for x >= 2^-26 (sign 1) or x > 1 (sign -1), x <
// 2^13: x^2 + sign = q.hi + q.lo exactly but for q.lo's rounding
// (2^-105 q), its root r0 + d / (2 r0) with d = q - r0^2 (r0^2 exact; the
// step's own error below 2^-106 r0), and x + r0 = s.hi + s.lo exactly, so
// that rho = (s.lo + d / (2 r0)) / s.hi = (2 r0 s.lo + d) / (2 r0 s.hi),
// |rho| < 2^-51: its roundings are rho's term's (2^-49 |rho|), the rest
// below 2^-103 of the argument.
template <bool FMA> [[gnu::always_inline]] inline log_argument x_plus_root(double x, double sign)
{
    dd square = exact_product<FMA>(x, x);
    dd q = two_sum(square.hi, sign);
    q.lo += square.lo;
    double r0 = hw_sqrt(q.hi);
    dd r2 = exact_product<FMA>(r0, r0);
    double d = ((q.hi - r2.hi) - r2.lo) + q.lo;  // q.hi - r2.hi exact: they are within 2^-51 of each other
    dd s = sign > 0 ? fast_two_sum(r0, x) : fast_two_sum(x, r0);  // the larger first
    double twice_root = 2 * r0;
    return {s.hi, mul_add<FMA>(twice_root, s.lo, d) / (twice_root * s.hi), 0};
}

// log(x + sqrt(x^2 + sign)) for x >= 2^13 as log(2x) + rho: rho =
// log((1 + sqrt(1 + sign 4t)) / 2) with t = 1 / (4 x^2) <= 2^-28 is
// sign t - 3/2 t^2 + sign 10/3 t^3 less terms below 35/4 t^4 <= 2^-108.9;
// t from two roundings is within 2^-52 of itself, and so is rho (its term
// covers that).  For x >= 2^500, rho is below 2^-1002 and left out.
template <bool FMA> [[gnu::always_inline]] inline log_argument twice_x(double x, double sign)
{
    double t = x < 0x1p500 ? 0.25 / (x * x) : 0;
    double st = sign * t;
    return {x, st * mul_add<FMA>(st, mul_add<FMA>(st, 0x1.aaaaaaaaaaaabp+1, -1.5), 1.0), 1};
}

// log of the argument, its sign that of negative, halved when halves:
// the bound adds rho's term and 2^-100 for the argument's error (below
// 2^-103 of it), far below 2^-74 of logarithms above 2^-27.
template <bool FMA>
[[gnu::always_inline]] inline bool log_of_argument(log_argument g, bool negative, bool halves, double *out)
{
    double extra = mul_add<FMA>(__builtin_fabs(g.rho), 0x1p-48, 0x1p-100);
    auto decide = [=](dd v, double bound) {
        bound += extra;
        if (negative)
            v = dd_neg(v);
        if (halves) {
            v = {v.hi * 0.5, v.lo * 0.5};
            bound *= 0.5;
        }
        return rounds_surely(v, bound, out);
    };
    dd v;
    double bound;
    if (log_quick<FMA>(g.hi, g.rho, g.k, &v, &bound) && decide(v, bound))
        return true;
    v = log_lean_apart<FMA>(g.hi, g.rho, g.k, &bound);
    return decide(v, bound);
}

// asinh a = log(a + sqrt(a^2 + 1)), asinh(-a) = -asinh a.
template <bool FMA> [[gnu::always_inline]] inline bool asinh_of(double x, double *out)
{
    double a = __builtin_fabs(x);
    if (!(a >= 0x1p-26 && a <= 0x1.fffffffffffffp1023))
        return false;
    log_argument g = a < 0x1p13 ? x_plus_root<FMA>(a, 1.0) : twice_x<FMA>(a, 1.0);
    return log_of_argument<FMA>(g, x < 0, false, out);
}

// acosh x = log(x + sqrt(x^2 - 1)).
template <bool FMA> [[gnu::always_inline]] inline bool acosh_of(double x, double *out)
{
    if (!(x > 1 && x <= 0x1.fffffffffffffp1023))
        return false;
    log_argument g = x < 0x1p13 ? x_plus_root<FMA>(x, -1.0) : twice_x<FMA>(x, -1.0);
    return log_of_argument<FMA>(g, false, false, out);
}

// atanh a = log((1 + a) / (1 - a)) / 2: n = 1 + a and d = 1 - a exactly as
// double-doubles, their quotient q (1 + rho) with rho = (n - q d) / (q d),
// n.hi - q d.hi exact (they are within 2^-52 of each other), n.hi in place
// of q d costing rho 2^-51 of itself, the residual's other roundings below
// 2^-104.
template <bool FMA> [[gnu::always_inline]] inline bool atanh_of(double x, double *out)
{
    double a = __builtin_fabs(x);
    if (!(a >= 0x1p-27 && a < 1))
        return false;
    dd n = fast_two_sum(1.0, a), d = fast_two_sum(1.0, -a);
    double q = n.hi / d.hi;
    dd qd = exact_product<FMA>(q, d.hi);
    double residual = ((n.hi - qd.hi) - qd.lo) + mul_add<FMA>(-q, d.lo, n.lo);
    return log_of_argument<FMA>({q, residual / n.hi, 0}, x < 0, true, out);
}

// pow(x, y) = e^w, w = y log x, for a positive normal x != 1 and
// 2^-60 <= |y| < 2^64 while |w| < 708 (the result normal): log x as l,
// w = y l.hi exactly (w.hi + a) plus y l.lo into a, within |y| lbound +
// 2^-52 |a| of y log x (a's rounding, doubled in the directed modes).
// The exponential's reduction starts from w.hi, before a is known, and a
// joins its remainder: r + a, exactly as a double-double, for |a| <=
// 2^-16 (else w is first normalised), so that the remainder stays below
// ln2/256 + 2^-16 < 0.0028 and exp_rest and rebuild keep their bound,
// 2^-67 of the value; an error d in w moves e^w by 1.01 d of itself.
template <bool FMA> [[gnu::always_inline]] inline bool pow_of(double x, double y, double *out)
{
    if (!positive_normal(x) || bits_of(x) == 0x3ff0000000000000ULL || ((bits_of(y) >> 52) & 0x7ff) - (1023 - 60) >= 124)
        return false;
    double lbound;
    dd l = log_lean<FMA>(x, &lbound);
    dd w = exact_product<FMA>(y, l.hi);
    double a = mul_add<FMA>(y, l.lo, w.lo);
    if (!(__builtin_fabs(w.hi) < 707))
        return false;
    if (!(__builtin_fabs(a) <= 0x1p-16)) {
        w = fast_two_sum(w.hi, a);
        a = w.lo;
    }
    double error = mul_add<FMA>(__builtin_fabs(y), lbound, __builtin_fabs(a) * 0x1p-52);
    lean::reduced e = lean::reduce<FMA>(w.hi);
    dd r = two_sum(e.r, a);
    e = {r.hi, r.lo + e.r_lo, e.n};
    lean::scaled_value v = lean::rebuild<FMA>(e.n, e.r, lean::exp_rest<FMA>(e));
    return lean::round_scaled(v, v.hi * mul_add<FMA>(error, 1.01, 0x1p-67), out);
}

template <bool FMA> [[gnu::always_inline]] inline double pow_or_general(double x, double y)
{
    double r;
    if (pow_of<FMA>(x, y, &r))
        return r;
    return pow_general(x, y);
}

[[gnu::target("fma")]] double pow_fused(double x, double y) { return pow_or_general<true>(x, y); }

}  // namespace

}  // namespace libc::fp

using namespace libc::fp;

[[gnu::weak]] double log(double x) { return lean::evaluate<log_of<true>, log_of<false>, log_general>(x); }
[[gnu::weak]] double log2(double x) { return lean::evaluate<log2_of<true>, log2_of<false>, log2_general>(x); }
[[gnu::weak]] double log10(double x) { return lean::evaluate<log10_of<true>, log10_of<false>, log10_general>(x); }
[[gnu::weak]] double log1p(double x) { return lean::evaluate<log1p_of<true>, log1p_of<false>, log1p_general>(x); }
[[gnu::weak]] double pow(double x, double y) { return has_fma() ? pow_fused(x, y) : pow_or_general<false>(x, y); }
[[gnu::weak]] double asinh(double x) { return lean::evaluate<asinh_of<true>, asinh_of<false>, asinh_general>(x); }
[[gnu::weak]] double acosh(double x) { return lean::evaluate<acosh_of<true>, acosh_of<false>, acosh_general>(x); }
[[gnu::weak]] double atanh(double x) { return lean::evaluate<atanh_of<true>, atanh_of<false>, atanh_general>(x); }
