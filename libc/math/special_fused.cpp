// erf, erfc, tgamma, lgamma and the Bessel functions of order 0 and 1 in
// double with fused multiply-add, from the expansions of special_tables.h
// (erf's of tables.h): the
// leading terms in double-double, the rest in double, and an error bound
// relative to the value, derived beside each; the answer is taken only
// when the value +- its bound rounds to one double (to nearest).
#include "libc/math/special_fused.h"

#include "libc/math/exp_lean.h"
#include "libc/math/fused_common.h"
#include "libc/math/kernels.h"
#include "libc/math/log_lean.h"
#include "libc/math/special_pieces.h"
#include "libc/math/tables.h"

#pragma GCC target("fma")

namespace libc::fp {

namespace {

using namespace tables;

using fused::exact_product;
using fused::fmad;

inline double magnitude(double x) { return x < 0 ? -x : x; }

// c + h r, to about 2^-104 of the larger of c and h r (h.lo r.lo left
// out).
inline dd mul_add(dd c, dd h, dd r)
{
    dd p = exact_product(h.hi, r.hi);
    dd s = two_sum(c.hi, p.hi);
    double lo = s.lo + (p.lo + c.lo + fmad(h.hi, r.lo, h.lo * r.hi));
    return fast_two_sum(s.hi, lo);
}

inline dd product(dd a, dd b)
{
    dd p = exact_product(a.hi, b.hi);
    return fast_two_sum(p.hi, p.lo + fmad(a.hi, b.lo, a.lo * b.hi));
}

// sum c[k] h^k, k <= degree (>= Exact): degrees below Exact in
// double-double, the rest by Horner's rule in double (in two chains),
// whose roundings stay below 2^-51 of that part, |h^Exact q| (*tail):
// each fused step rounds once, by 2^-53 of a partial sum no larger than
// the remaining terms' magnitudes, which shrink at least twofold every two
// terms in every table here, and the magnitudes sum to less than 1.3
// times the part's value.
template <int Exact> inline dd series(const dd *c, int degree, dd h, double *tail)
{
    // q = E(h^2) + h O(h^2) from the terms of even and odd rank: two
    // chains of Horner's rule side by side
    const dd *t = c + Exact;
    int m = degree - Exact, top = m / 2, odd_top = (m - 1) / 2;
    double y = h.hi * h.hi;
    double even = t[2 * top].hi, odd = m >= 1 ? t[2 * odd_top + 1].hi : 0;
    if (top > odd_top)
        even = fmad(even, y, t[2 * --top].hi);
    for (int i = top - 1; i >= 0; --i) {
        even = fmad(even, y, t[2 * i].hi);
        odd = fmad(odd, y, t[2 * i + 1].hi);
    }
    double q = fmad(odd, h.hi, even);
    double power = h.hi;
    for (int k = 1; k < Exact; ++k)
        power *= h.hi;
    *tail = magnitude(power * q);
    dd r = {q, 0};
    for (int k = Exact - 1; k >= 0; --k)
        r = mul_add(c[k], h, r);
    return r;
}

// v rounded to nearest when v +- its bound rounds to one double.
inline bool decide(dd v, double bound, double *out) { return rounds_surely(v, bound, out); }

}  // namespace

// ---- erf ----
// erf's Taylor series about the centre of |x|'s eighth of [0, 6) as
// erf_near in special.cpp evaluates it, its part in double by Estrin's
// scheme: the same few roundings of a part below 2^-6 of erf.
dd erf_fused(double a)
{
    int i = static_cast<int>(a * 8);
    double t = a - (i == 0 ? 0.0 : (i + 0.5) * 0.125);
    const double *c = erf_tail_8[i];
    double t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
    double q01 = fmad(c[1], t, c[0]), q23 = fmad(c[3], t, c[2]), q45 = fmad(c[5], t, c[4]);
    double q67 = fmad(c[7], t, c[6]), q89 = fmad(c[9], t, c[8]), q1011 = fmad(c[11], t, c[10]);
    double q1213 = fmad(c[13], t, c[12]);
    double low = fmad(fmad(q67, t2, q45), t4, fmad(q23, t2, q01));
    double high = fmad(q1213, t4, fmad(q1011, t2, q89));
    double q = fmad(high, t8, low);
    dd head = erf_head_8[i][1];
    dd linear = exact_product(head.hi, t);
    linear.lo = fmad(t2, q, fmad(head.lo, t, linear.lo));
    return dd_add(erf_head_8[i][0], fast_two_sum(linear.hi, linear.lo));
}

// ---- erfc ----
// erfc x = e^-x^2 F(x), F from its expansion about the centre of x's
// interval (|t| <= 2^-4 of x, t = x - centre exact: both lie in one
// binade): its terms from t^3 on stay below 2^-12 of F, their roundings
// below 2^-51 of them (series), those left out below 2^-66 and the
// double-double steps 2^-100. e^-x^2 from the exact square (its low part
// joins the reduced argument's, where exp_rest takes it linearly; its
// square, 2^-87, is left out) is within 2^-67.6 of itself, and the last
// product adds 2^-104: the value is within 2^-65.4 + 2^-51 |tail| of
// erfc.
bool erfc_fused(double x, double *out)
{
    int i = static_cast<int>((bits_of(x) >> 49) - (bits_of(0.5) >> 49));
    const erfc_piece &p = erfc_pieces[i];
    dd t = {x - p.centre, 0};
    double tail;
    dd f = series<3>(special_coefficients + p.first, p.degree, t, &tail);
    dd square = exact_product(x, x);
    lean::reduced a = lean::reduce<true>(-square.hi);
    a.r_lo -= square.lo;  // below 2^-43, linear in exp_rest
    lean::scaled_value e = lean::rebuild<true>(a.n, a.r, lean::exp_rest<true>(a));
    dd v = product(f, {e.hi, e.lo});
    double r;
    if (!decide(v, magnitude(v.hi) * 0x1p-65 + tail * magnitude(e.hi) * 0x1p-51, &r))
        return false;
    *out = lean::times_pow2(r, e.k);
    return true;
}

// ---- log gamma ----
namespace {

// log gamma(j/8 + t) for 4 <= j <= 80, |t| <= 1/16 exact: the terms from
// t^3 on stay below 2^-8 of the value (about 1 and 2, where the value is
// about c1 t, too), so with the bound series gives, the terms left out
// (2^-66) and the double-double steps (2^-100) the value is within
// 2^-65.5 + 2^-51 |tail| of log gamma.
dd lgamma_table(int j, double t, double *bound)
{
    const lgamma_taylor_piece &p = lgamma_taylor[j];
    double tail;
    dd v = series<3>(special_coefficients + p.first, p.degree, {t, 0}, &tail);
    *bound = magnitude(v.hi) * 0x1p-65 + tail * 0x1p-51;
    return v;
}

// log gamma x for x >= 10.0625 by Stirling's series:
// (x - 1/2) log x - x + log sqrt(2 pi) + S(x), x - 1/2 exact; S = sum
// B2k / (2k (2k-1) x^(2k-1)) to k = 10 (to k = 5 from 64 on) leaves out
// below 2^-66 of the value, and its roundings (S < 2^-6.9) 2^-59 of S;
// the sums' roundings 2^-100 of the value, the logarithm's bound times
// x - 1/2.
dd stirling_fused(double x, double *bound)
{
    double log_bound;
    dd l = log_lean<true>(x, 0, 0, &log_bound);
    double m = x - 0.5;
    dd pr = exact_product(m, l.hi);
    pr.lo = fmad(m, l.lo, pr.lo);
    double inverse = 1 / x, w = inverse * inverse;
    int terms = x < 64 ? 10 : 5;  // from 64 on the sixth is below 2^-88
    double s = stirling[terms].hi;
    for (int k = terms - 1; k >= 1; --k)
        s = fmad(s, w, stirling[k].hi);
    s *= inverse;
    dd s1 = two_sum(pr.hi, -x);
    dd s2 = two_sum(s1.hi, LN_SQRT_2PI.hi);
    dd v = fast_two_sum(s2.hi, s1.lo + s2.lo + pr.lo + LN_SQRT_2PI.lo + s);
    *bound = m * log_bound + magnitude(v.hi) * 0x1p-65 + s * 0x1p-58;
    return v;
}

// log gamma(1 + x) for 0 < x < 0.4375: 1 + x = j/8 + t with t = x -
// (j-8)/8 exact (x is within a factor 2 of (j-8)/8, or j is 8).
dd lgamma_one_plus(double x, double *bound)
{
    int j = static_cast<int>((x + 1) * 8 + 0.5);
    return lgamma_table(j, x - (j - 8) * 0.125, bound);
}

}  // namespace

bool lgamma_fused(double x, double *out)
{
    double bound;
    dd v;
    if (x >= 10.0625) {
        v = stirling_fused(x, &bound);
    } else if (x >= 0.4375) {
        int j = static_cast<int>(x * 8 + 0.5);
        v = lgamma_table(j, x - j * 0.125, &bound);
    } else {
        // log gamma(1 + x) - log x: the first part is below 0.12, the
        // second above 0.83, so nothing cancels
        double table_bound, log_bound;
        dd g = lgamma_one_plus(x, &table_bound);
        dd l = log_lean<true>(x, 0, 0, &log_bound);
        v = dd_add(g, dd_neg(l));
        bound = table_bound + log_bound + magnitude(v.hi) * 0x1p-100;
    }
    return decide(v, bound, out);
}

// gamma x = e^(log gamma x) (over x for x < 0.4375, from gamma(1 + x)):
// the exponent's absolute error bound is the value's relative one, e^v of
// the double-double v (its low part joins the reduced argument's, linear
// in exp_rest; its square, below 2^-84, is left out) adds 2^-67.6, the
// division 2^-104.
bool tgamma_fused(double x, double *out)
{
    double bound;
    dd v;
    if (x >= 10.0625)
        v = stirling_fused(x, &bound);
    else if (x >= 0.4375)
        v = lgamma_table(static_cast<int>(x * 8 + 0.5), x - static_cast<int>(x * 8 + 0.5) * 0.125, &bound);
    else
        v = lgamma_one_plus(x, &bound);
    lean::reduced a = lean::reduce<true>(v.hi);
    a.r_lo += v.lo;
    lean::scaled_value e = lean::rebuild<true>(a.n, a.r, lean::exp_rest<true>(a));
    dd g = {e.hi, e.lo};
    if (x < 0.4375) {
        double q = g.hi / x;
        double rest = (fmad(-q, x, g.hi) + g.lo) / x;
        g = fast_two_sum(q, rest);
    }
    double r;
    if (!decide(g, magnitude(g.hi) * (bound + 0x1p-67), &r))
        return false;
    *out = lean::times_pow2(r, e.k);
    return true;
}

// ---- Bessel functions ----
namespace {

// A piece's expansion at x: h = x - zero to 2^-104 of itself (x - zero[0]
// and its sum with -zero[1] exact, the rest rounded once at 2^-53 of
// h.lo); degrees 0 to 7 in double-double, the terms left out below 2^-66
// and the double-double steps 2^-100 of the value: within 2^-65.5 + 2^-51
// |tail| of it.
dd piece_fused(const bessel_piece *p, double x, double *bound)
{
    dd s = two_sum(x, -p->zero[0]);
    dd t = two_sum(s.hi, -p->zero[1]);
    dd h = fast_two_sum(t.hi, t.lo + (s.lo - p->zero[2]));
    double tail;
    dd v = series<8>(special_coefficients + p->first, p->fast_degree, h, &tail);
    *bound = magnitude(v.hi) * 0x1p-65 + tail * 0x1p-51;
    return v;
}

// Hankel's expansion for x >= 47 (beyond the pieces): with c, s the
// cosine and sine of x (within 2^-66 of themselves), A = P + Q and
// B = P - Q,
//   J0 = k (A c + B s), Y0 = k (A s - B c)   (P, Q of order 0)
//   J1 = k (A s - B c), Y1 = -k (A c + B s)  (P, Q of order 1)
// with k = sqrt(1/(pi x)). P - 1 (below 2^-14) and Q beyond its first
// term (below 2^-21) in double add 2^-67; Q's first term, q0/x, is
// within 2^-104 of itself; the terms left out are below 2^-66. So the
// sum is within 2^-65 (|A c| + |B s|) of its value (the sum cancels
// next to a zero: the bound then grows against the value, and the double-
// double evaluation takes over), and k and the products add 2^-100.
dd hankel_fused(double x, int order, bool y, double *bound)
{
    dd r;
    int quadrant = reduce_half_pi(x, &r);
    dd sr, cr;
    sincos_fast(r, &sr, &cr);
    dd values[4] = {sr, cr, dd_neg(sr), dd_neg(cr)};
    dd sin_x = values[quadrant & 3], cos_x = values[(quadrant + 1) & 3];
    double inverse = 1 / x;
    dd reciprocal = {inverse, fmad(-inverse, x, 1.0) * inverse};
    double w = inverse * inverse;
    const double *pc = hankel_p[order], *qc = hankel_q[order];
    double p_rest = pc[7];
    for (int k = 6; k >= 1; --k)
        p_rest = fmad(p_rest, w, pc[k]);
    p_rest *= w;
    double q_rest = qc[7];
    for (int k = 6; k >= 1; --k)
        q_rest = fmad(q_rest, w, qc[k]);
    q_rest *= w * inverse;
    dd q_first = exact_product(qc[0], reciprocal.hi);  // qc[0] = -1/8 or 3/8
    q_first.lo = fmad(qc[0], reciprocal.lo, q_first.lo);
    dd q = fast_two_sum(q_first.hi, q_first.lo + q_rest);
    dd p = fast_two_sum(1.0, p_rest);
    dd a = dd_add(p, q), b = dd_add(p, dd_neg(q));
    bool first_form = (order == 0) != y;  // A c + B s
    dd u = product(a, first_form ? cos_x : sin_x);
    dd v = product(b, first_form ? sin_x : dd_neg(cos_x));
    double size = magnitude(u.hi) + magnitude(v.hi);
    dd sum = dd_add(u, v);
    dd k = dd_sqrt(product({TWO_OVER_PI.hi * 0.5, TWO_OVER_PI.lo * 0.5}, reciprocal));
    dd value = product(k, sum);
    if (order == 1 && y)
        value = dd_neg(value);
    *bound = k.hi * (size * 0x1p-65 + magnitude(sum.hi) * 0x1p-99);
    return value;
}

// J or Y of order 0 or 1 at x > 0 with an absolute error bound, or false
// where neither expansion serves.
bool bessel_value(double x, int order, bool y, dd *v, double *bound)
{
    piece_table t = pieces_of(y, order);
    if (const bessel_piece *p = piece_at(t, x)) {
        *v = piece_fused(p, x, bound);
        return true;
    }
    if (x >= t.pieces[t.count - 1].hi && x < 0x1p300) {  // beyond, 1/x^3 would underflow
        *v = hankel_fused(x, order, y, bound);
        return true;
    }
    return false;
}

}  // namespace

bool bessel_fused(double x, int order, bool y, double *out)
{
    dd v;
    double bound;
    return bessel_value(x, order, y, &v, &bound) && decide(v, bound, out);
}

// The recurrence F(k+1) = (2k/x) F(k) - F(k-1) from orders 0 and 1 in
// double-double, each step's bound the last two's carried through it:
// e(k+1) = (2k/x) e(k) + e(k-1), plus 2^-100 of the terms for 2k/x (within
// 2^-104 of itself from its residual) and the step's roundings.
bool bessel_order_fused(int n, double x, bool y, double *out)
{
    dd previous, current;
    double previous_bound, bound;
    if (!bessel_value(x, 0, y, &previous, &previous_bound) || !bessel_value(x, 1, y, &current, &bound))
        return false;
    for (int k = 1; k < n; ++k) {
        double twice = 2.0 * k, c = twice / x;
        dd factor = {c, fmad(-c, x, twice) / x};
        dd scaled_current = product(factor, current);
        dd next = dd_add(scaled_current, dd_neg(previous));
        double next_bound = c * bound + previous_bound +
                            (magnitude(scaled_current.hi) + magnitude(previous.hi)) * 0x1p-100;
        previous = current;
        previous_bound = bound;
        current = next;
        bound = next_bound;
        if (!(magnitude(current.hi) < 0x1p1000))
            return false;
    }
    return decide(current, bound, out);
}

}  // namespace libc::fp
