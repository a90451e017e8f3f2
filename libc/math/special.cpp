// The error and gamma functions and the Bessel functions of integer
// order, in the three types, evaluated in double-double: series where
// they converge well, continued fractions and asymptotic expansions
// beyond, and rounded once.
#include <math.h>

#include "libc/math/elementary.h"
#include "libc/math/special_fused.h"
#include "libc/math/special_pieces.h"
#include "libc/math/wide.h"

[[gnu::weak]] int signgam = 0;

namespace libc {

using namespace fp;
using namespace fp::tables;

namespace {


// ---- erf and erfc ----

// erf x = 2/sqrt(pi) e^-x^2 sum 2^n x^(2n+1) / (1 3 5 ... (2n+1)), all
// terms positive; for 0 <= x < 3.
dd erf_small(dd x)
{
    dd square = dd_mul(x, x);
    dd twice = {2 * square.hi, 2 * square.lo};
    dd term = x, sum = x;
    for (int n = 0; n < 400; ++n) {
        term = dd_div_d(dd_mul(term, twice), 2 * n + 3);
        sum = dd_add(sum, term);
        if (term.hi < sum.hi * 0x1p-110)
            break;
    }
    return dd_mul(dd_mul(sum, exp_small(dd_neg(square))), TWO_OVER_SQRT_PI);
}

// erfc x for x >= 3 as v * 2^k: e^-x^2 / sqrt(pi) times the continued
// fraction 1/(x + (1/2)/(x + 1/(x + (3/2)/(x + ...)))), summed from its end.
dd erfc_large(dd x, int *k)
{
    int depth = x.hi < 4 ? 200 : x.hi < 6 ? 110 : x.hi < 12 ? 60 : 30;
    dd f = x;
    for (int n = depth; n >= 1; --n)
        f = dd_add(x, dd_div({n * 0.5, 0}, f));
    dd v = exp_kernel(dd_neg(dd_mul(x, x)), k);
    return dd_mul(dd_div(v, f), INV_SQRT_PI);
}

// erf |x| as v * 2^k, or erfc |x| (complement) for |x| >= 0.
dd erf_parts(dd a, bool complement, int *k)
{
    *k = 0;
    if (a.hi < 3) {
        dd e = erf_small(a);
        return complement ? dd_add_d(dd_neg(e), 1.0) : e;
    }
    int e;
    dd c = erfc_large(a, &e);
    if (complement) {
        *k = e;
        return c;
    }
    return dd_add_d(dd_neg(scaled(c, e)), 1.0);
}

// erf of a float's value x, 0 < |x| < 4, in double: Taylor's series of
// degree 16 about the centre c of |x|'s quarter of [0, 4) (about 0 in the
// first), with t = |x| - c exact. The terms left out are below 2^-51 of
// erf, and |t| <= 1/4 keeps the coefficients' and Horner's roundings to a
// few 2^-53 of it, so the float the result rounds to is within
// 0.5 + 2^-20 ulp of erf.
double erf_of_float(double x)
{
    double a = x < 0 ? -x : x;
    int i = static_cast<int>(a * 4);
    double t = a - (i == 0 ? 0.0 : (i + 0.5) * 0.25);
    const double *c = tables::erf_taylor[i];
    double p = c[16];
    for (int n = 15; n >= 0; --n)
        p = c[n] + t * p;
    return x < 0 ? -p : p;
}

// erf x for 2^-28 <= |x| < 6, to nearest: Taylor's series of degree 15
// about the centre c of |x|'s eighth of [0, 6) (about 0 in the first), with
// t = |x| - c exact. Degrees 0 and 1 are taken in double-double; the rest,
// in double, is below 2^-6 of erf (|t| <= 1/16 beyond the first eighth,
// t^2 <= 1/64 in it), so its roundings add about 2^-57 of erf, and the
// terms left out are below 2^-61: the result is within 0.51 ulp.
// erf |x| as a double-double, before that rounding (within 2^-59 of
// erf).
dd erf_near_dd(double a)
{
    int i = static_cast<int>(a * 8);
    double t = a - (i == 0 ? 0.0 : (i + 0.5) * 0.125);
    const double *c = tables::erf_tail_8[i];
    double q = c[13];
    for (int n = 12; n >= 0; --n)
        q = c[n] + t * q;
    dd linear = dd_mul_d(tables::erf_head_8[i][1], t);
    linear.lo += t * t * q;
    return dd_add(tables::erf_head_8[i][0], linear);
}

// Whether the rounding is to nearest: two sums that any other mode rounds
// away from 1, cheaper than reading the mode.
bool to_nearest()
{
    double one = 1.0;
    asm("" : "+x"(one));
    return one + 0x1p-60 == one && one - 0x1p-60 == one;
}

// Whether the first evaluations with fused multiply-add may run.
bool fused_ready() { return has_fma() && to_nearest(); }

dd erf_near_any(double a) { return has_fma() ? erf_fused(a) : erf_near_dd(a); }

double erf_near(double x)
{
    dd r = erf_near_any(x < 0 ? -x : x);
    double v = r.hi + r.lo;
    return x < 0 ? -v : v;
}

// x/2 less a tiny amount (J1 of a tiny x), rounded once in the current
// mode: ((2m - 1) + a sticky fraction) 2^(e-2) for x = m 2^e, so that a
// half that falls between two values of the format rounds down.
template <typename T> T half_less(T x)
{
    unpacked u = unpack(x);
    return round_pack<T>(u.negative, (static_cast<u128>(u.m) << 1) - 1, u.e - 2, true);
}

// ---- expansions about tabulated zeros ----

// x's distance from a table's zero as a double-double, to a few 2^-106 of
// itself.
dd from_zero(dd x, const double *zero)
{
    dd h = dd_add(two_sum(x.hi, -zero[0]), two_sum(x.lo, -zero[1]));
    return dd_add_d(h, -zero[2]);
}

// A piece's Taylor polynomial at h, by Horner's rule in double-double.
dd taylor_dd(const dd *c, int degree, dd h)
{
    dd r = c[degree];
    for (int k = degree - 1; k >= 0; --k)
        r = dd_add(dd_mul(r, h), c[k]);
    return r;
}

// log|gamma(x)| near one of its zeros on (-20, -2), where the reflection
// would lose the value to cancellation: true with *out set when x is
// within the zero's reach.
bool lgamma_near_zero(dd x, dd *out)
{
    if (!(x.hi < -2 && x.hi > -20))
        return false;
    int m = static_cast<int>(-x.hi);  // x in (-m-1, -m)
    const lgamma_piece *p = &lgamma_pieces[2 * (m - 2)];
    double middle = -m - 0.5;
    if (x.hi > middle)
        ++p;
    double distance = (x.hi - p->zero[0]) + (x.lo - p->zero[1]);
    if (!(distance < p->reach && distance > -p->reach))
        return false;
    dd u = scaled(from_zero(x, p->zero), p->scale);
    *out = taylor_dd(special_coefficients + p->first, p->degree, u);
    return true;
}

// ---- gamma ----

// log gamma(w) by Stirling's series, w >= 20.
dd stirling_log(dd w)
{
    dd r = dd_mul(dd_add_d(w, -0.5), log_kernel(w));
    r = dd_add(dd_add(r, dd_neg(w)), LN_SQRT_2PI);
    dd inverse = dd_div({1, 0}, w);
    dd inverse2 = dd_mul(inverse, inverse);
    dd s = stirling[20];
    for (int k = 19; k >= 1; --k)
        s = dd_add(stirling[k], dd_mul(inverse2, s));
    return dd_add(r, dd_mul(s, inverse));
}

// z, z+1, ... up to the first w >= 20, and their product before w.
int shift_up(dd z, dd *w, dd *product)
{
    int n = z.hi >= 20 ? 0 : static_cast<int>(20 - z.hi) + 1;
    *product = z;
    for (int i = 1; i < n; ++i)
        *product = dd_mul(*product, dd_add_d(z, i));
    *w = dd_add_d(z, n);
    return n;
}

// log gamma(1 + e) or log gamma(2 + e) for |e| < 0.2, from zeta's values.
dd lgamma_near(dd e, bool near_two)
{
    const dd *c = near_two ? zeta_minus_1_over_k : zeta_over_k;
    dd s = c[40];
    for (int k = 39; k >= 2; --k)
        s = dd_add((k & 1) ? dd_neg(c[k]) : c[k], dd_mul(e, s));
    // e (first + e s), first = -gamma or 1 - gamma
    dd first = near_two ? dd_add_d(dd_neg(EULER), 1.0) : dd_neg(EULER);
    return dd_mul(e, dd_add(first, dd_mul(e, s)));
}

// log gamma(z) for z >= 0.5.
dd lgamma_positive(dd z)
{
    dd from_one = dd_add_d(z, -1.0), from_two = dd_add_d(z, -2.0);
    if (from_one.hi < 0.2 && from_one.hi > -0.2)
        return lgamma_near(from_one, false);
    if (from_two.hi < 0.2 && from_two.hi > -0.2)
        return lgamma_near(from_two, true);
    dd w, product;
    if (shift_up(z, &w, &product) == 0)
        return stirling_log(z);
    return dd_add(stirling_log(w), dd_neg(log_kernel(product)));
}

// gamma(z) for z >= 0.5 as v * 2^k.
dd gamma_positive(dd z, int *k)
{
    dd w, product;
    int n = shift_up(z, &w, &product);
    dd v = exp_kernel(stirling_log(w), k);
    return n == 0 ? v : dd_div(v, product);
}

// sin(pi x) for a finite x that is not an integer, |x| < 2^52.
dd sin_pi(double x)
{
    double f = x - 2 * static_cast<double>(static_cast<long>(x / 2 + (x < 0 ? -0.5 : 0.5)));
    bool negative = f < 0;
    double a = negative ? -f : f;
    if (a > 0.5)
        a = 1 - a;
    dd s, c;
    if (a <= 0.25) {
        sincos_kernel(dd_mul_d(PI, a), &s, &c);
        return with_sign(s, negative);
    }
    sincos_kernel(dd_mul_d(PI, 0.5 - a), &s, &c);
    return with_sign(c, negative);
}

// sin(pi x) for x = h + l (l tiny): sin(pi h) + pi l cos(pi h).
dd sin_pi_dd(dd x)
{
    dd s = sin_pi(x.hi);
    if (x.lo != 0) {
        dd c = sin_pi(x.hi + 0.5);
        s = dd_add(s, dd_mul_d(dd_mul(c, PI), x.lo));
    }
    return s;
}

bool is_integer(double x) { return floor(x) == x; }

// gamma(x) as v * 2^k for a finite x that is not 0 or a negative integer.
dd gamma_parts(double x, int *k)
{
    if (x >= 0.5)
        return gamma_positive({x, 0}, k);
    // pi / (sin(pi x) gamma(1 - x))
    dd g = gamma_positive(two_sum(1.0, -x), k);
    *k = -*k;
    return dd_div(PI, dd_mul(sin_pi(x), g));
}

// log|gamma(x)| and the sign of gamma(x), for a finite x that is not 0 or
// a negative integer.
dd lgamma_parts(double x, int *sign)
{
    *sign = 1;
    if (x >= 0.5)
        return lgamma_positive({x, 0});
    if (x < 0x1p-60 && x > -0x1p-60) {  // log gamma(x) = -log|x| - gamma x ...
        *sign = x < 0 ? -1 : 1;
        double a = x < 0 ? -x : x;
        dd l = a < 0x1p-1000 ? dd_add(log_kernel({a * 0x1p100, 0}), dd_mul_d(LN2, -100)) : log_kernel({a, 0});
        if (a < 0x1p-200)  // gamma x is below 2^-190 of log|x|, and would underflow
            return dd_neg(l);
        return dd_add(dd_neg(l), dd_mul_d(EULER, -x));
    }
    dd s = sin_pi(x);
    if (s.hi < 0) {
        *sign = -1;
        s = dd_neg(s);
    }
    dd near_zero;
    if (lgamma_near_zero({x, 0}, &near_zero))
        return near_zero;
    dd reflected = dd_add(log_kernel(dd_div(PI, s)), dd_neg(lgamma_positive(two_sum(1.0, -x))));
    return reflected;
}

double tgamma_of(double x)
{
    if (x != x)
        return x + x;
    if (x == 0)
        return pole_error<double>(fields_of(x).negative);
    if (!is_finite(x))
        return x > 0 ? x : domain_error<double>();
    if (x < 0 && is_integer(x))
        return domain_error<double>();
    if (x > 171.625)
        return overflow<double>(false);
    if (x < -190) {
        dd s = sin_pi(x);
        return underflow<double>(s.hi < 0);
    }
    if (x < 0x1p-54 && x > -0x1p-54) {
        // 1/x - gamma: the second term can move the rounding while |x| is
        // above 2^-100
        if (x < 0x1p-100 && x > -0x1p-100)
            return 1.0 / x;
        return finish(dd_add_d(dd_div_d({1, 0}, x), -EULER.hi));
    }
    double r;
    if (x > 0 && x < 171 && fused_ready() && tgamma_fused(x, &r))
        return r;
    int k;
    dd v = gamma_parts(x, &k);
    return finish(v, k);
}

double lgamma_of(double x, int *sign)
{
    *sign = 1;
    if (x != x)
        return x + x;
    if (!is_finite(x))
        return x * x;
    if (x <= 0 && is_integer(x)) {
        *sign = fields_of(x).negative ? -1 : 1;
        return pole_error<double>(false);
    }
    if (x > 0x1p1020)
        return overflow<double>(false);
    if (x > 0x1p900) {
        // log gamma(x) = x (log x - 1) to far below the last bit
        dd l = log_kernel({x, 0});
        return finish(dd_mul_d(dd_add_d(l, -1.0), x * 0x1p-60), 60);
    }
    double r;
    if (x >= 0x1p-1022 && x < 0x1p52 && fused_ready() && lgamma_fused(x, &r))
        return r;
    return finish(lgamma_parts(x, sign));
}

// ---- Bessel functions ----

// The power series of J0 (order 0) or J1 (order 1) at x, and the harmonic
// sums Y0 and Y1 add to them.
struct bessel_series {
    dd j, h;
};

bessel_series series(dd x, int order)
{
    dd q = dd_mul(x, x);
    q = {q.hi * 0.25, q.lo * 0.25};
    dd term = order == 0 ? dd{1, 0} : dd{x.hi * 0.5, x.lo * 0.5};
    dd j = term;
    dd h = order == 0 ? dd{0, 0} : term;  // weights H_k (order 0), H_k + H_k+1 (order 1)
    dd harmonic = {0, 0};
    for (int k = 1; k < 200; ++k) {
        term = dd_neg(dd_div_d(dd_mul(term, q), static_cast<double>(k) * (k + order)));
        j = dd_add(j, term);
        harmonic = dd_add(harmonic, dd_div_d({1, 0}, k));
        dd weight = harmonic;
        if (order == 1)
            weight = dd_add(harmonic, dd_div_d(dd_add_d(dd_mul_d(harmonic, k + 1), 1.0), k + 1));
        h = dd_add(h, dd_mul(weight, term));
        double t = term.hi < 0 ? -term.hi : term.hi;
        if (t < 0x1p-112 && k > 3)
            break;
    }
    return {j, h};
}

dd piece_value(const bessel_piece *p, dd a)
{
    return taylor_dd(special_coefficients + p->first, p->degree, from_zero(a, p->zero));
}

// x - k pi/2 as r with its quadrant k mod 4.
struct reduced {
    dd r;
    int quadrant;
};

reduced reduce(double x)
{
    reduced v;
    v.quadrant = reduce_half_pi(x, &v.r);
    return v;
}

reduced reduce_wide(long double x)
{
    unpacked u = unpack(x);
    reduced v;
    v.quadrant = reduce_half_pi_wide(u.m, u.e, &v.r);
    return v;
}

// sqrt(2/(pi x)) (P cos w - Q sin w) and (P sin w + Q cos w), w = x -
// (order/2 + 1/4) pi: J and Y for x beyond the pieces; x reduced as red.
void asymptotic(dd x, reduced red, int order, dd *j, dd *y)
{
    double mu = 4.0 * order * order;
    dd p = {1, 0}, q = {0, 0};
    dd a = {1, 0}, power = {1, 0};
    double last = 1;
    if (x.hi > 0x1p500) {  // only the first term counts
        q = {(mu - 1) / (8 * x.hi), 0};
        last = 0;
    }
    dd inverse = dd_div({1, 0}, x);
    for (int k = 1; k < 120 && last != 0; ++k) {
        a = dd_div_d(dd_mul_d(a, mu - (2 * k - 1.0) * (2 * k - 1.0)), k * 8.0);
        power = dd_mul(power, inverse);
        dd term = dd_mul(a, power);
        double size = term.hi < 0 ? -term.hi : term.hi;
        if (size > last || size < 0x1p-116)
            break;
        last = size;
        switch (k & 3) {
        case 0: p = dd_add(p, term); break;
        case 1: q = dd_add(q, term); break;
        case 2: p = dd_add(p, dd_neg(term)); break;
        default: q = dd_add(q, dd_neg(term)); break;
        }
    }
    dd s, c;
    dd values[4];
    sincos_kernel(red.r, &s, &c);
    values[0] = s;
    values[1] = c;
    values[2] = dd_neg(s);
    values[3] = dd_neg(c);
    dd sin_x = values[red.quadrant & 3], cos_x = values[(red.quadrant + 1) & 3];
    // w = x - pi/4 (order 0) or x - 3pi/4 (order 1), times sqrt 2
    dd cos_w = order == 0 ? dd_add(cos_x, sin_x) : dd_add(sin_x, dd_neg(cos_x));
    dd sin_w = order == 0 ? dd_add(sin_x, dd_neg(cos_x)) : dd_neg(dd_add(sin_x, cos_x));
    // sqrt(2/(pi x)) / sqrt 2, with a huge x scaled so no product overflows
    bool huge = x.hi > 0x1p500;
    dd scale = dd_sqrt(dd_div(TWO_OVER_PI, huge ? dd{x.hi * 0x1p-599, x.lo * 0x1p-599} : dd{2 * x.hi, 2 * x.lo}));
    if (huge)
        scale = scaled(scale, -300);
    *j = dd_mul(scale, dd_add(dd_mul(p, cos_w), dd_neg(dd_mul(q, sin_w))));
    *y = dd_mul(scale, dd_add(dd_mul(p, sin_w), dd_mul(q, cos_w)));
}

// J0 or J1 of a >= 0 (a double or a long double's value as a
// double-double; wide tells which reduction it needs).
dd bessel_j_of(dd a, int order, bool wide, long double exact)
{
    if (const bessel_piece *p = piece_at(pieces_of(false, order), a.hi))
        return piece_value(p, a);
    if (a.hi < hankel_start(false, order))
        return series(a, order).j;
    dd j, y;
    asymptotic(a, wide ? reduce_wide(exact) : reduce(a.hi), order, &j, &y);
    return j;
}

dd bessel_j(double x, int order)
{
    double a = x < 0 ? -x : x;
    dd r = bessel_j_of({a, 0}, order, false, 0);
    return (order == 1 && x < 0) ? dd_neg(r) : r;
}

// log(x/2) for x > 0.
dd log_half(dd x)
{
    if (x.hi < 0x1p-1000)
        return dd_add(log_kernel({x.hi * 0x1p99, x.lo * 0x1p99}), dd_mul_d(LN2, -100));
    return log_kernel({x.hi * 0.5, x.lo * 0.5});
}

// Y0 or Y1 for a > 0, as bessel_j_of.
dd bessel_y_of(dd x, int order, bool wide, long double exact)
{
    if (const bessel_piece *p = piece_at(pieces_of(true, order), x.hi))
        return piece_value(p, x);
    if (x.hi >= hankel_start(true, order)) {
        dd j, y;
        asymptotic(x, wide ? reduce_wide(exact) : reduce(x.hi), order, &j, &y);
        return y;
    }
    bessel_series s = series(x, order);
    dd log_term = dd_add(log_half(x), EULER);
    dd r = dd_mul(log_term, s.j);
    dd two_over_pi = TWO_OVER_PI;
    if (order == 0)
        return dd_mul(two_over_pi, dd_add(r, dd_neg(s.h)));
    // (2/pi)(log(x/2) + gamma) J1 - 2/(pi x) - (1/pi) sum
    dd v = dd_add(r, dd_neg(dd_div({1, 0}, x)));
    v = dd_add(v, dd_neg(half_of(s.h)));
    return dd_mul(two_over_pi, v);
}

dd bessel_y(double x, int order) { return bessel_y_of({x, 0}, order, false, 0); }

double j_of(double x, int order)
{
    if (x != x)
        return x + x;
    if (!is_finite(x))
        return 0.0;
    double a = x < 0 ? -x : x;
    if (a < 0x1p-27) {
        if (order == 0)
            return nudge(1.0, -1);
        return x == 0 ? x : half_less(x);
    }
    double r;
    if (fused_ready() && bessel_fused(a, order, false, &r))
        return order == 1 && x < 0 ? -r : r;
    return finish(bessel_j(x, order));
}

double y_of(double x, int order)
{
    if (x != x)
        return x + x;
    if (x < 0)
        return domain_error<double>();
    if (x == 0)
        return pole_error<double>(true);
    if (!is_finite(x))
        return 0.0;
    if (order == 1 && x < 0x1p-990)  // -2/(pi x) alone, scaled so nothing overflows early
        return finish(dd_neg(dd_div_d(TWO_OVER_PI, x * 0x1p600)), 600);
    double r;
    if (fused_ready() && bessel_fused(x, order, true, &r))
        return r;
    return finish(bessel_y(x, order));
}

double jn_of(int n, double x)
{
    if (n < 0) {
        n = -n;
        x = -x;
    }
    if (n == 0)
        return j_of(x, 0);
    if (n == 1)
        return j_of(x, 1);
    if (x != x)
        return x + x;
    if (!is_finite(x) || x == 0)
        return (n & 1) && fields_of(x).negative && x == 0 ? -0.0 : 0.0;
    bool negative = x < 0 && (n & 1);
    double a = x < 0 ? -x : x;
    dd r;
    if (a > n) {
        double fast;
        if (fused_ready() && bessel_order_fused(n, a, false, &fast))
            return negative ? -fast : fast;
        dd previous = bessel_j(a, 0), current = bessel_j(a, 1);
        for (int k = 1; k < n; ++k) {
            dd next = dd_add(dd_div_d(dd_mul_d(current, 2.0 * k), a), dd_neg(previous));
            previous = current;
            current = next;
        }
        r = current;
    } else if (a * a < 4.0 * (n + 1)) {
        // (x/2)^n / n! (1 - q/(n+1) + q^2/(2 (n+1)(n+2)) - ...), q = x^2/4
        dd half = {a * 0.5, 0};
        dd prefix_log = dd_add(dd_mul_d(log_kernel(half), n), dd_neg(lgamma_positive({n + 1.0, 0})));
        if (prefix_log.hi < -746)
            return underflow<double>(negative);
        int k;
        dd prefix = exp_kernel(prefix_log, &k);
        dd q = dd_mul(half, half);
        dd term = {1, 0}, sum = {1, 0};
        for (int i = 1; i < 100; ++i) {
            term = dd_neg(dd_div_d(dd_mul(term, q), static_cast<double>(i) * (n + i)));
            sum = dd_add(sum, term);
            if ((term.hi < 0 ? -term.hi : term.hi) < 0x1p-110)
                break;
        }
        return finish(with_sign(dd_mul(prefix, sum), negative), k);
    } else {
        // Miller's backward recurrence, normalised by J0 + 2 (J2 + J4 ...) = 1.
        int m = 2 * ((n + static_cast<int>(__builtin_sqrt(40.0 * n)) + 20) / 2);
        long double next = 0, current = 0x1p-8000L, answer = 0, norm = 0;
        for (int k = m; k >= 1; --k) {
            long double previous = (2.0L * k / a) * current - next;
            next = current;
            current = previous;
            if (k - 1 == n)
                answer = current;
            if ((k - 1) % 2 == 0)
                norm += (k - 1 == 0 ? 1 : 2) * current;
            if (current > 0x1p8000L || current < -0x1p8000L) {
                current *= 0x1p-8000L;
                next *= 0x1p-8000L;
                answer *= 0x1p-8000L;
                norm *= 0x1p-8000L;
            }
        }
        long double v = answer / norm;
        r = to_dd(v);
    }
    return finish(with_sign(r, negative));
}

double yn_of(int n, double x)
{
    bool negate = false;
    if (n < 0) {
        n = -n;
        negate = n & 1;
    }
    if (n == 0)
        return y_of(x, 0);
    if (x != x)
        return x + x;
    if (x < 0)
        return domain_error<double>();
    if (x == 0)
        return pole_error<double>(!negate);
    if (!is_finite(x))
        return 0.0;
    if (n == 1) {
        double r = y_of(x, 1);
        return negate ? -r : r;
    }
    double fast;
    if (fused_ready() && bessel_order_fused(n, x, true, &fast))
        return negate ? -fast : fast;
    // the values kept below 2^600 times 2^scale, so that a result near
    // the largest double is still reached
    dd previous = bessel_y(x, 0), current = bessel_y(x, 1);
    int scale = 0;
    for (int k = 1; k < n; ++k) {
        if (current.hi < -0x1p600) {
            current = scaled(current, -600);
            previous = scaled(previous, -600);
            scale += 600;
        }
        dd next = dd_add(dd_div_d(dd_mul_d(current, 2.0 * k), x), dd_neg(previous));
        previous = current;
        current = next;
        if (!is_finite(current.hi) || current.hi != current.hi)
            return overflow<double>(!negate);
    }
    return finish(with_sign(current, negate), scale);
}

}  // namespace

}  // namespace libc

using namespace libc;

[[gnu::weak]] double erf(double x)
{
    if (x != x)
        return x + x;
    double a = x < 0 ? -x : x;
    if (!is_finite(x) || a > 6)
        return is_finite(x) ? nudge(x < 0 ? -1.0 : 1.0, -1) : (x < 0 ? -1.0 : 1.0);
    if (a < 0x1p-28) {
        if (x == 0)
            return x;
        // 2/sqrt(pi) (x - x^3/3): the cubic term moves the rounding while
        // |x| is above 2^-100; scaled up below 2^-1000, so the product keeps
        // its low part
        if (a < 0x1p-1000)
            return check_tiny(finish(dd_mul_d(TWO_OVER_SQRT_PI, x * 0x1p1000), -1000));
        dd v = dd_mul_d(TWO_OVER_SQRT_PI, x);
        if (a > 0x1p-100)
            v = dd_add_d(v, -TWO_OVER_SQRT_PI.hi * (x * x * x) / 3);
        return check_tiny(finish(v));
    }
    if (a < 6 && to_nearest())
        return erf_near(x);
    int k;
    dd r = erf_parts({a, 0}, false, &k);
    return finish(with_sign(r, x < 0), k);
}

[[gnu::weak]] double erfc(double x)
{
    if (x != x)
        return x + x;
    if (!is_finite(x))
        return x > 0 ? 0.0 : 2.0;
    if (x > 27.3)
        return underflow<double>(false);
    if (x <= -6)  // 2 less erfc(-x) < 2^-54: erf's pieces end below 6
        return nudge(2.0, -1);
    if (x < 0x1p-56 && x > -0x1p-56)
        return 1.0 - x;
    double fast;
    if (x >= 0.5 && x < 26.5 && fused_ready() && erfc_fused(x, &fast))
        return fast;
    if (x < 0.5 && (x >= 0x1p-28 || x <= -0x1p-28) && to_nearest()) {
        // 1 - erf x: erf x is within 2^-59 of itself and below 0.53 when
        // x is positive, so 1 - erf x (above 0.47) within 2^-59 too
        dd e = erf_near_any(x < 0 ? -x : x);
        dd v = dd_add_d(x < 0 ? e : dd_neg(e), 1.0);
        return v.hi + v.lo;
    }
    int k;
    double a = x < 0 ? -x : x;
    dd r = erf_parts({a, 0}, true, &k);
    if (x < 0)
        return finish(dd_add_d(dd_neg(scaled(r, k)), 2.0));
    return finish(r, k);
}

[[gnu::weak]] double tgamma(double x) { return tgamma_of(x); }
[[gnu::weak]] double lgamma_r(double x, int *sign) { return lgamma_of(x, sign); }
[[gnu::weak]] double lgamma(double x) { return lgamma_of(x, &signgam); }

[[gnu::weak]] float erff(float x)
{
    if (x != x || x == 0 || !to_nearest())
        return static_cast<float>(erf(x));
    if (x >= 4 || x <= -4)
        return static_cast<float>(nudge(x < 0 ? -1.0 : 1.0, -1));
    return static_cast<float>(erf_of_float(x));
}
[[gnu::weak]] float erfcf(float x) { return static_cast<float>(erfc(x)); }
[[gnu::weak]] float tgammaf(float x) { return static_cast<float>(tgamma(x)); }
[[gnu::weak]] float lgammaf_r(float x, int *sign) { return static_cast<float>(lgamma_of(x, sign)); }
[[gnu::weak]] float lgammaf(float x) { return static_cast<float>(lgamma_of(x, &signgam)); }

[[gnu::weak]] double j0(double x) { return j_of(x, 0); }
[[gnu::weak]] double j1(double x) { return j_of(x, 1); }
[[gnu::weak]] double jn(int n, double x) { return jn_of(n, x); }
[[gnu::weak]] double y0(double x) { return y_of(x, 0); }
[[gnu::weak]] double y1(double x) { return y_of(x, 1); }
[[gnu::weak]] double yn(int n, double x) { return yn_of(n, x); }
[[gnu::weak]] float j0f(float x) { return static_cast<float>(j_of(x, 0)); }
[[gnu::weak]] float j1f(float x)
{
    // below 2^-13, x/2 (less x^3/16, far below its last bit) as float's own
    if ((x < 0x1p-13f && x > -0x1p-13f) && x != 0)
        return half_less(x);
    return static_cast<float>(j_of(x, 1));
}
[[gnu::weak]] float jnf(int n, float x) { return static_cast<float>(jn_of(n, x)); }
[[gnu::weak]] float y0f(float x) { return static_cast<float>(y_of(x, 0)); }
[[gnu::weak]] float y1f(float x) { return static_cast<float>(y_of(x, 1)); }
[[gnu::weak]] float ynf(int n, float x) { return static_cast<float>(yn_of(n, x)); }

// ---- long double ----
namespace {

using L = long double;

L magnitude(L x) { return x < 0 ? -x : x; }

// log x for a finite x > 0.
dd log_wide_of(L x)
{
    int e;
    L m = split_exponent(x, &e);
    return dd_add(log_kernel(to_dd(m)), dd_mul_d(LN2, e));
}

}  // namespace

[[gnu::weak]] long double erfl(long double x)
{
    if (x != x)
        return x + x;
    L a = magnitude(x);
    if (!is_finite(x) || a > 7)
        return is_finite(x) ? nudge_l(x < 0 ? -1.0L : 1.0L, -1) : (x < 0 ? -1.0L : 1.0L);
    if (a < 0x1p-34L) {
        if (x == 0)
            return x;
        int e;
        L m = split_exponent(a, &e);
        return check_tiny(from_dd(with_sign(dd_mul(TWO_OVER_SQRT_PI, to_dd(m)), x < 0), e));
    }
    int k;
    dd r = erf_parts(to_dd(a), false, &k);
    return from_dd(with_sign(r, x < 0), k);
}

[[gnu::weak]] long double erfcl(long double x)
{
    if (x != x)
        return x + x;
    if (!is_finite(x))
        return x > 0 ? 0.0L : 2.0L;
    if (x > 107)
        return underflow<L>(false);
    if (x < -7)
        return nudge_l(2.0L, -1);
    if (magnitude(x) < 0x1p-66L)
        return 1.0L - x;
    int k;
    dd r = erf_parts(to_dd(magnitude(x)), true, &k);
    if (x < 0)
        return from_dd(dd_add_d(dd_neg(scaled(r, k)), 2.0));
    return from_dd(r, k);
}

[[gnu::weak]] long double tgammal(long double x)
{
    if (x != x)
        return x + x;
    if (x == 0)
        return pole_error<L>(fields_of(x).negative);
    if (!is_finite(x))
        return x > 0 ? x : domain_error<L>();
    if (x < 0 && floorl(x) == x)
        return domain_error<L>();
    if (x > 1755.5L)
        return overflow<L>(false);
    if (x < -1800)
        return underflow<L>(sin_pi(static_cast<double>(x)).hi < 0);
    if (magnitude(x) < 0x1p-66L)
        return 1.0L / x;
    int k;
    dd v;
    if (x >= 0.5L) {
        v = gamma_positive(to_dd(x), &k);
    } else {
        // the reflection, with 1 - x exact in double-double
        dd g = gamma_positive(dd_add_d(dd_neg(to_dd(x)), 1.0), &k);
        k = -k;
        v = dd_div(PI, dd_mul(sin_pi_dd(to_dd(fmodl(x, 2.0L))), g));
    }
    return from_dd(v, k);
}

[[gnu::weak]] long double lgammal_r(long double x, int *sign)
{
    *sign = 1;
    if (x != x)
        return x + x;
    if (!is_finite(x))
        return x * x;
    if (x <= 0 && floorl(x) == x)
        return pole_error<L>(false);
    if (x >= 0.5L && x < 0x1p1000L)
        return from_dd(lgamma_positive(to_dd(x)));
    if (x >= 0x1p1000L) {
        int e;
        L m = split_exponent(x, &e);
        return from_dd(dd_mul(dd_add_d(log_wide_of(x), -1.0), to_dd(m)), e);
    }
    dd d = to_dd(x);
    if (x < 0x1p-1000L && x > -0x1p-1000L)
        return from_dd(dd_neg(log_wide_of(magnitude(x))));
    if (magnitude(x) < 0x1p-70L)
        return from_dd(dd_add(dd_neg(log_kernel(with_sign(d, x < 0))), dd_mul(EULER, dd_neg(d))));
    dd s = sin_pi_dd(to_dd(fmodl(x, 2.0L)));
    if (s.hi < 0) {
        *sign = -1;
        s = dd_neg(s);
    }
    dd near_zero;
    if (lgamma_near_zero(d, &near_zero))
        return from_dd(near_zero);
    return from_dd(dd_add(log_kernel(dd_div(PI, s)), dd_neg(lgamma_positive(dd_add_d(dd_neg(d), 1.0)))));
}

[[gnu::weak]] long double lgammal(long double x) { return lgammal_r(x, &signgam); }

namespace {

// J or Y (y) of a >= 2^1000 as v * 2^*k: sqrt(2/(pi a)) times the cosine
// or sine of a's phase, the expansion's later terms being below 2^-1000.
// With a = m 2^e, e even, sqrt(2/(pi a)) = sqrt(2/(pi 2^900))
// sqrt(2^900/m) 2^(-e/2), the first factor asymptotic's own at 2^900.
dd hankel_huge(L a, int order, bool y, int *k)
{
    int e;
    L m = split_exponent(a, &e);
    if (e & 1) {
        m *= 2;
        --e;
    }
    dd j, yv;
    asymptotic({0x1p900, 0}, reduce_wide(a), order, &j, &yv);
    dd scale = dd_sqrt(dd_div({0x1p900, 0}, to_dd(m)));
    *k = -e / 2;
    return dd_mul(y ? yv : j, scale);
}

// J0 or J1 of a long double.
L j_wide(L x, int order)
{
    if (x != x)
        return x + x;
    if (!is_finite(x))
        return 0.0L;
    L a = magnitude(x);
    bool negative = order == 1 && x < 0;
    if (a < 0x1p-34L) {
        if (order == 0)
            return nudge_l(1.0L, -1);
        return x == 0 ? x : half_less(x);
    }
    if (a >= 0x1p1000L) {
        int k;
        dd v = hankel_huge(a, order, false, &k);
        return from_dd(with_sign(v, negative), k);
    }
    return from_dd(with_sign(bessel_j_of(to_dd(a), order, true, a), negative));
}

// Y0 or Y1 of a long double.
L y_wide(L x, int order)
{
    if (x != x)
        return x + x;
    if (x < 0)
        return domain_error<L>();
    if (x == 0)
        return pole_error<L>(true);
    if (!is_finite(x))
        return 0.0L;
    int e;
    L m = split_exponent(x, &e);
    if (x < 0x1p-900L) {
        if (order == 1)  // -2/(pi x) alone
            return from_dd(dd_neg(dd_div(TWO_OVER_PI, to_dd(m))), -e);
        // (2/pi)(log(x/2) + gamma): the series' other terms are below 2^-1800
        dd l = dd_add(log_wide_of(x), dd_add(EULER, dd_neg(LN2)));
        return from_dd(dd_mul(TWO_OVER_PI, l));
    }
    if (x >= 0x1p1000L) {
        int k;
        dd v = hankel_huge(x, order, true, &k);
        return from_dd(v, k);
    }
    return from_dd(bessel_y_of(to_dd(x), order, true, x));
}

}  // namespace

[[gnu::weak]] long double j0l(long double x) { return j_wide(x, 0); }
[[gnu::weak]] long double j1l(long double x) { return j_wide(x, 1); }
[[gnu::weak]] long double jnl(int n, long double x) { return jn_of(n, static_cast<double>(x)); }
[[gnu::weak]] long double y0l(long double x) { return y_wide(x, 0); }
[[gnu::weak]] long double y1l(long double x) { return y_wide(x, 1); }
[[gnu::weak]] long double ynl(int n, long double x) { return yn_of(n, static_cast<double>(x)); }
