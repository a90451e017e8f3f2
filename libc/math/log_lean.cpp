// The logarithmic family's fast answers over the lean logarithm, each in
// two builds: with fused multiply-add where the processor has it, and
// without.
#include "libc/math/log_lean.h"

#include "libc/math/tables.h"

namespace libc::fp {

namespace {

inline rounded decided_by(dd v, double bound)
{
    double r;
    bool decided = rounds_surely(v, bound, &r);
    return {r, decided};
}

template <bool FMA> [[gnu::always_inline]] inline rounded log_of(double x)
{
    if (!positive_normal(x) || x == 1)  // log(1) is +0 in every mode
        return {0, false};
    double bound;
    dd v = log_lean<FMA>(x, 0, 0, &bound);
    return decided_by(v, bound);
}

// log x times c (log2 e or log10 e): the product's own roundings, below
// 2^-51 c |v.lo| + 2^-100 |v| (doubled in the directed modes), stay below
// a quarter of c times v's bound (whose 2^-49 |p| term outweighs
// 2^-49 |v.lo|), hence bound * 1.25 c.
template <bool FMA> [[gnu::always_inline]] inline rounded log_times(double x, dd c)
{
    if (!positive_normal(x) || x == 1)
        return {0, false};
    double bound;
    dd v = log_lean<FMA>(x, 0, 0, &bound);
    dd p = exact_product<FMA>(v.hi, c.hi);
    p.lo += mul_add<FMA>(v.hi, c.lo, v.lo * c.hi);
    return decided_by(p, bound * (1.25 * c.hi));
}

// log1p x: the series itself for |x| < 2^-8, else the logarithm of 1 + x
// split exactly into hi (1 + rho), |rho| <= 2^-53 (the rho term covers the
// division's rounding too).
template <bool FMA> [[gnu::always_inline]] inline rounded log1p_of(double x)
{
    double a = __builtin_fabs(x);
    if (!(a >= 0x1p-54 && x > -1 && x < 0x1p1000))
        return {0, false};
    double bound;
    dd v;
    if (a < 0x1p-8) {
        v = log_series<FMA>(0, 0, x, &bound);
    } else {
        dd h = two_sum(1.0, x);
        double rho = h.lo / h.hi;
        v = log_lean<FMA>(h.hi, rho, 0, &bound);
        bound += __builtin_fabs(rho) * 0x1p-48;
    }
    return decided_by(v, bound);
}

// The argument of the logarithm as hi (1 + rho) 2^k, and the bound on its
// relative error not already in rho's term.
struct log_argument {
    double hi, rho;
    int k;
};

// x + sqrt(x^2 + sign) for x >= 2^-26 (sign 1) or x > 1 (sign -1), x <
// 2^26: x^2 + sign = q.hi + q.lo exactly but for q.lo's rounding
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

// x + sqrt(x^2 + sign) for x >= 2^26 as 2x (1 + rho): rho = sign / (4 x^2)
// less terms below 2^-108 (none for x >= 2^500, where rho is below
// 2^-1002).
inline log_argument twice_x(double x, double sign)
{
    double rho = x < 0x1p500 ? sign * 0.25 / (x * x) : 0;
    return {x, rho, 1};
}

// log of the argument, its sign that of negative, halved when halves:
// the bound adds rho's term and 2^-100 for the argument's error (below
// 2^-103 of it), far below 2^-74 of logarithms above 2^-27.
template <bool FMA>
[[gnu::always_inline]] inline rounded log_of_argument(log_argument g, bool negative, bool halves)
{
    double bound;
    dd v = log_lean<FMA>(g.hi, g.rho, g.k, &bound);
    bound += __builtin_fabs(g.rho) * 0x1p-48 + 0x1p-100;
    if (negative)
        v = dd_neg(v);
    if (halves) {
        v = {v.hi * 0.5, v.lo * 0.5};
        bound *= 0.5;
    }
    return decided_by(v, bound);
}

// asinh a = log(a + sqrt(a^2 + 1)), asinh(-a) = -asinh a.
template <bool FMA> [[gnu::always_inline]] inline rounded asinh_of(double x)
{
    double a = __builtin_fabs(x);
    if (!(a >= 0x1p-26 && a <= 0x1.fffffffffffffp1023))
        return {0, false};
    log_argument g = a < 0x1p26 ? x_plus_root<FMA>(a, 1.0) : twice_x(a, 1.0);
    return log_of_argument<FMA>(g, x < 0, false);
}

// acosh x = log(x + sqrt(x^2 - 1)).
template <bool FMA> [[gnu::always_inline]] inline rounded acosh_of(double x)
{
    if (!(x > 1 && x <= 0x1.fffffffffffffp1023))
        return {0, false};
    log_argument g = x < 0x1p26 ? x_plus_root<FMA>(x, -1.0) : twice_x(x, -1.0);
    return log_of_argument<FMA>(g, false, false);
}

// atanh a = log((1 + a) / (1 - a)) / 2: n = 1 + a and d = 1 - a exactly as
// double-doubles, their quotient q (1 + rho) with rho = (n - q d) / (q d),
// n.hi - q d.hi exact (they are within 2^-52 of each other), n.hi in place
// of q d costing rho 2^-51 of itself, the residual's other roundings below
// 2^-104.
template <bool FMA> [[gnu::always_inline]] inline rounded atanh_of(double x)
{
    double a = __builtin_fabs(x);
    if (!(a >= 0x1p-27 && a < 1))
        return {0, false};
    dd n = fast_two_sum(1.0, a), d = fast_two_sum(1.0, -a);
    double q = n.hi / d.hi;
    dd qd = exact_product<FMA>(q, d.hi);
    double residual = ((n.hi - qd.hi) - qd.lo) + mul_add<FMA>(-q, d.lo, n.lo);
    return log_of_argument<FMA>({q, residual / n.hi, 0}, x < 0, true);
}

[[gnu::target("fma")]] rounded log_fma(double x) { return log_of<true>(x); }
[[gnu::target("fma")]] rounded log2_fma(double x) { return log_times<true>(x, tables::LOG2_E); }
[[gnu::target("fma")]] rounded log10_fma(double x) { return log_times<true>(x, tables::LOG10_E); }
[[gnu::target("fma")]] rounded log1p_fma(double x) { return log1p_of<true>(x); }
[[gnu::target("fma")]] rounded asinh_fma(double x) { return asinh_of<true>(x); }
[[gnu::target("fma")]] rounded acosh_fma(double x) { return acosh_of<true>(x); }
[[gnu::target("fma")]] rounded atanh_fma(double x) { return atanh_of<true>(x); }

}  // namespace

rounded lean_log(double x) { return has_fma() ? log_fma(x) : log_of<false>(x); }
rounded lean_log2(double x) { return has_fma() ? log2_fma(x) : log_times<false>(x, tables::LOG2_E); }
rounded lean_log10(double x) { return has_fma() ? log10_fma(x) : log_times<false>(x, tables::LOG10_E); }
rounded lean_log1p(double x) { return has_fma() ? log1p_fma(x) : log1p_of<false>(x); }
rounded lean_asinh(double x) { return has_fma() ? asinh_fma(x) : asinh_of<false>(x); }
rounded lean_acosh(double x) { return has_fma() ? acosh_fma(x) : acosh_of<false>(x); }
rounded lean_atanh(double x) { return has_fma() ? atanh_fma(x) : atanh_of<false>(x); }

}  // namespace libc::fp
