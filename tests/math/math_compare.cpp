// Compares the library's maths functions with MPFR: random arguments over
// each function's whole range (random bit patterns) and its interesting
// part (uniform), plus classic hard cases, computed by math_guest under
// hostkernel.  Correctly rounded functions must match MPFR's rounding bit
// for bit to nearest and be within 1 ulp in the other rounding modes; the
// others must be within their bound.  Prints the largest error seen for
// each function.
//
//   math_compare HOSTKERNEL GUEST [CASES-PER-FUNCTION [SEED [FUNCTION]]]
#include <mpfr.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/harness/host_compare.h"
#include "tests/math/math_functions.h"

namespace {

using math_functions::shape;

struct function {
    const char *name;
    shape kind;
    bool correctly_rounded;
    bool loose_near_zeros;  // its error next to a zero is reported, not judged
};

#define MATH_HOST_ENTRY(name, kind, cr) {#name, shape::kind, cr == 1, cr == 2},
#define MATH_HOST_EXACT(name, kind) {"exact_" #name, shape::kind, true, false},
#define MATH_HOST_EXACT_FLOAT(name, kind) {"exact_" #name "f", shape::MATH_FLOAT_SHAPE(kind), true, false},
const function FUNCTIONS[] = {MATH_FUNCTION_LIST(MATH_HOST_ENTRY) MATH_EXACT_LIST(MATH_HOST_EXACT)
                                  MATH_EXACT_LIST(MATH_HOST_EXACT_FLOAT)};

// exact_NAME, the last step called directly: correctly rounded in every
// rounding mode.
bool is_exact_step(const function &f) { return strncmp(f.name, "exact_", 6) == 0; }

struct format {
    int precision, emin, emax, bytes;
};
const format DOUBLE = {53, -1073, 1024, 8}, FLOAT = {24, -148, 128, 4}, LONG = {64, -16444, 16384, 10};

const format &format_of(shape k)
{
    switch (k) {
    case shape::f1: case shape::f2: case shape::f3: return FLOAT;
    case shape::l1: case shape::l2: return LONG;
    default: return DOUBLE;
    }
}

int arity(shape k)
{
    switch (k) {
    case shape::d2: case shape::f2: case shape::l2: case shape::n2: return 2;
    case shape::d3: case shape::f3: return 3;
    default: return 1;
    }
}

// The base name: expf, expl -> exp.
std::string base_name(const function &f)
{
    std::string n = f.name;
    if (is_exact_step(f))
        n = n.substr(6);
    if (format_of(f.kind).bytes != 8 && n != "erf" && n.size() > 1)
        n.pop_back();
    return n;
}

// ---- MPFR's answer ----
using mp1 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using mp2 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

int mp_lgamma(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t m)
{
    int sign;
    return mpfr_lgamma(r, &sign, x, m);
}
int mp_atan2(mpfr_ptr r, mpfr_srcptr y, mpfr_srcptr x, mpfr_rnd_t m) { return mpfr_atan2(r, y, x, m); }
int mp_rint(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t m) { return mpfr_rint(r, x, m); }

mp1 one_argument(const std::string &n)
{
    static const struct { const char *name; mp1 f; } table[] = {
        {"exp", mpfr_exp}, {"exp2", mpfr_exp2}, {"exp10", mpfr_exp10}, {"expm1", mpfr_expm1},
        {"log", mpfr_log}, {"log2", mpfr_log2}, {"log10", mpfr_log10}, {"log1p", mpfr_log1p},
        {"sin", mpfr_sin}, {"cos", mpfr_cos}, {"tan", mpfr_tan}, {"asin", mpfr_asin},
        {"acos", mpfr_acos}, {"atan", mpfr_atan}, {"sinh", mpfr_sinh}, {"cosh", mpfr_cosh},
        {"tanh", mpfr_tanh}, {"asinh", mpfr_asinh}, {"acosh", mpfr_acosh}, {"atanh", mpfr_atanh},
        {"cbrt", mpfr_cbrt}, {"sqrt", mpfr_sqrt}, {"rint", mp_rint}, {"erf", mpfr_erf},
        {"erfc", mpfr_erfc}, {"tgamma", mpfr_gamma}, {"lgamma", mp_lgamma}, {"j0", mpfr_j0},
        {"j1", mpfr_j1}, {"y0", mpfr_y0}, {"y1", mpfr_y1},
    };
    for (auto &e : table)
        if (n == e.name)
            return e.f;
    return nullptr;
}

// jn and yn, the order an integer held as a number.
int mp_jn(mpfr_ptr r, mpfr_srcptr n, mpfr_srcptr x, mpfr_rnd_t m) { return mpfr_jn(r, mpfr_get_si(n, MPFR_RNDN), x, m); }
int mp_yn(mpfr_ptr r, mpfr_srcptr n, mpfr_srcptr x, mpfr_rnd_t m) { return mpfr_yn(r, mpfr_get_si(n, MPFR_RNDN), x, m); }

mp2 two_arguments(const std::string &n)
{
    if (n == "jn") return mp_jn;
    if (n == "yn") return mp_yn;
    if (n == "pow") return mpfr_pow;
    if (n == "atan2") return mp_atan2;
    if (n == "hypot") return mpfr_hypot;
    if (n == "fmod") return mpfr_fmod;
    if (n == "remainder") return mpfr_remainder;
    return nullptr;
}

const mpfr_rnd_t MODES[4] = {MPFR_RNDN, MPFR_RNDD, MPFR_RNDU, MPFR_RNDZ};

// Sets r from the arguments' values; false when MPFR has no such function.
bool reference(const function &f, mpfr_t r, mpfr_t *args, mpfr_rnd_t mode)
{
    std::string n = base_name(f);
    if (n == "fma")
        return mpfr_fma(r, args[0], args[1], args[2], mode), true;
    if (mp1 g = one_argument(n))
        return g(r, args[0], mode), true;
    if (mp2 g = two_arguments(n))
        return g(r, args[0], args[1], mode), true;
    return false;
}

// The value of the argument bytes (little-endian) as an MPFR number.
void set_from_bytes(mpfr_t v, const format &fmt, const unsigned char *b)
{
    if (fmt.bytes == 8) {
        double d;
        memcpy(&d, b, 8);
        mpfr_set_d(v, d, MPFR_RNDN);
    } else if (fmt.bytes == 4) {
        float x;
        memcpy(&x, b, 4);
        mpfr_set_flt(v, x, MPFR_RNDN);
    } else {
        long double x = 0;
        memcpy(&x, b, 10);
        mpfr_set_ld(v, x, MPFR_RNDN);
    }
}

// The exact result rounded to the format, subnormals included, as bytes.
void rounded_result(const function &f, mpfr_t *args, mpfr_rnd_t mode, unsigned char *out)
{
    const format &fmt = format_of(f.kind);
    mpfr_exp_t old_min = mpfr_get_emin(), old_max = mpfr_get_emax();
    mpfr_t r;
    mpfr_init2(r, fmt.precision);
    mpfr_set_emin(fmt.emin);
    mpfr_set_emax(fmt.emax);
    std::string n = base_name(f);
    int t;
    if (n == "fma")
        t = mpfr_fma(r, args[0], args[1], args[2], mode);
    else if (mp1 g = one_argument(n))
        t = g(r, args[0], mode);
    else
        t = two_arguments(n)(r, args[0], args[1], mode);
    t = mpfr_check_range(r, t, mode);
    mpfr_subnormalize(r, t, mode);
    mpfr_set_emin(old_min);
    mpfr_set_emax(old_max);
    memset(out, 0, 16);
    if (fmt.bytes == 8) {
        double d = mpfr_get_d(r, mode);
        memcpy(out, &d, 8);
    } else if (fmt.bytes == 4) {
        float x = mpfr_get_flt(r, mode);
        memcpy(out, &x, 4);
    } else {
        long double x = mpfr_get_ld(r, mode);
        memcpy(out, &x, 10);
    }
    mpfr_clear(r);
}

// |got - exact| in ulps of the format at the exact value.
double ulp_error(const function &f, mpfr_t *args, const unsigned char *got_bytes)
{
    const format &fmt = format_of(f.kind);
    mpfr_t exact, got, diff;
    mpfr_inits2(fmt.precision + 80, exact, diff, (mpfr_ptr)0);
    mpfr_init2(got, 80);
    reference(f, exact, args, MPFR_RNDN);
    set_from_bytes(got, fmt, got_bytes);
    double result;
    if (mpfr_nan_p(exact) || mpfr_nan_p(got)) {
        result = (mpfr_nan_p(exact) && mpfr_nan_p(got)) ? 0 : 1e9;
    } else if (mpfr_inf_p(exact) || mpfr_inf_p(got)) {
        result = mpfr_equal_p(exact, got) ? 0 : 1e9;
        if (!mpfr_inf_p(exact) && mpfr_inf_p(got)) {
            // an overflow of an exact value just past the largest finite one
            mpfr_t largest;
            mpfr_init2(largest, fmt.precision);
            mpfr_set_ui_2exp(largest, 1, fmt.emax, MPFR_RNDN);
            mpfr_abs(diff, exact, MPFR_RNDN);
            if (mpfr_cmp(diff, largest) >= 0)
                result = 0;
            mpfr_clear(largest);
        }
    } else {
        mpfr_sub(diff, got, exact, MPFR_RNDN);
        long e = mpfr_zero_p(exact) ? fmt.emin : mpfr_get_exp(exact);
        long ulp_exp = e - fmt.precision;
        if (ulp_exp < fmt.emin - 1)
            ulp_exp = fmt.emin - 1;  // the subnormals' spacing
        mpfr_div_2si(diff, diff, ulp_exp, MPFR_RNDN);
        result = std::fabs(mpfr_get_d(diff, MPFR_RNDN));
    }
    mpfr_clears(exact, got, diff, (mpfr_ptr)0);
    return result;
}

// ---- arguments ----
struct case_args {
    unsigned char bytes[3][16];
    int mode;
    bool near_zero;
};

double uniform(std::mt19937_64 &g, double lo, double hi)
{
    return lo + (hi - lo) * std::uniform_real_distribution<double>(0, 1)(g);
}

// A random double of any magnitude (random sign, exponent and bits).
double any_double(std::mt19937_64 &g)
{
    for (;;) {
        uint64_t b = g();
        double d;
        memcpy(&d, &b, 8);
        if (std::isfinite(d))
            return d;
    }
}

// An argument of the interesting part of f's range.
double typical(const std::string &n, std::mt19937_64 &g, int index)
{
    // sinh, cosh, tanh and expm1 take other paths near 0: every other
    // case within 2 * 2^-29 ... 2 of it
    double near_zero = uniform(g, -2, 2) * std::ldexp(1.0, -static_cast<int>(g() % 30));
    if (n == "sinh" || n == "cosh") return index & 1 ? near_zero : uniform(g, -746, 711);
    if (n == "exp") return uniform(g, -746, 711);
    if (n == "exp2") return uniform(g, -1076, 1025);
    if (n == "exp10") return uniform(g, -325, 309);
    if (n == "expm1") return index & 1 ? near_zero : uniform(g, -40, 710);
    if (n == "log" || n == "log2" || n == "log10")
        return index & 1 ? 1 + uniform(g, -0.01, 0.01) : std::fabs(any_double(g));
    if (n == "log1p") return index & 1 ? uniform(g, -1, 1) : std::fabs(any_double(g));
    if (n == "asin" || n == "acos" || n == "atanh") return uniform(g, -1, 1);
    if (n == "acosh")
        return index & 1 ? uniform(g, 1, 3) : index & 2 ? uniform(g, 1, 1e6) : std::fabs(any_double(g));
    if (n == "asinh") return index & 1 ? uniform(g, -3, 3) : index & 2 ? uniform(g, -1e6, 1e6) : any_double(g);
    if (n == "tanh") return index & 1 ? near_zero : uniform(g, -23, 23);
    if (n == "sin" || n == "cos" || n == "tan") return index & 1 ? uniform(g, -10, 10) : any_double(g);
    if (n == "erf") return uniform(g, -6.5, 6.5);
    if (n == "erfc") return uniform(g, -6.5, 28);
    if (n == "tgamma") return index & 1 ? uniform(g, 0, 172) : uniform(g, -30, 0);
    if (n == "lgamma") return index & 1 ? uniform(g, 0, 100) : uniform(g, -30, 1e6);
    if (n == "j0" || n == "j1") return uniform(g, -100, 100);
    if (n == "y0" || n == "y1") return uniform(g, 0, 100);
    if (n == "rint") return uniform(g, -1e6, 1e6);
    if (n == "sqrt" || n == "cbrt") return any_double(g);
    return any_double(g);
}

// ---- arguments near the zeros ----
// The Bessel functions' first 50 positive zeros and lgamma's zeros down to
// -50, found with MPFR: near them the results are small and the errors of
// an evaluation that cancels show.
const int ZEROS = 50;

int mp_bessel(mpfr_ptr r, const std::string &n, mpfr_srcptr x)
{
    if (n == "j0") return mpfr_j0(r, x, MPFR_RNDN);
    if (n == "j1") return mpfr_j1(r, x, MPFR_RNDN);
    if (n == "y0") return mpfr_y0(r, x, MPFR_RNDN);
    return mpfr_y1(r, x, MPFR_RNDN);
}

// The root of f in [lo, hi], where f changes sign, to about 2^-100 of it:
// bisection, then the secant method.
template <typename F> long double root_between(F f, long double lo, long double hi, mpfr_t out)
{
    mpfr_t a, b, fa, fb, m, fm;
    mpfr_inits2(160, a, b, fa, fb, m, fm, (mpfr_ptr)0);
    mpfr_set_ld(a, lo, MPFR_RNDN);
    mpfr_set_ld(b, hi, MPFR_RNDN);
    f(fa, a);
    f(fb, b);
    for (int i = 0; i < 40; ++i) {
        mpfr_add(m, a, b, MPFR_RNDN);
        mpfr_div_2ui(m, m, 1, MPFR_RNDN);
        f(fm, m);
        if ((mpfr_sgn(fm) < 0) == (mpfr_sgn(fa) < 0)) {
            mpfr_swap(a, m);
            mpfr_swap(fa, fm);
        } else {
            mpfr_swap(b, m);
            mpfr_swap(fb, fm);
        }
    }
    for (int i = 0; i < 6 && !mpfr_equal_p(fa, fb) && !mpfr_zero_p(fb); ++i) {
        // m = b - fb (b - a) / (fb - fa)
        mpfr_sub(m, b, a, MPFR_RNDN);
        mpfr_mul(m, m, fb, MPFR_RNDN);
        mpfr_sub(fm, fb, fa, MPFR_RNDN);
        mpfr_div(m, m, fm, MPFR_RNDN);
        mpfr_sub(m, b, m, MPFR_RNDN);
        mpfr_swap(a, b);
        mpfr_swap(fa, fb);
        mpfr_set(b, m, MPFR_RNDN);
        f(fb, b);
    }
    mpfr_set(out, b, MPFR_RNDN);
    long double r = mpfr_get_ld(b, MPFR_RNDN);
    mpfr_clears(a, b, fa, fb, m, fm, (mpfr_ptr)0);
    return r;
}

// The k-th positive zero of j0, j1, y0 or y1 (k from 1), from McMahon's
// first term (k + 1/4 order - 1/4 (j) or - 3/4 (y)) pi.
long double bessel_zero(const std::string &n, int k)
{
    double shift = n == "j0" ? -0.25 : n == "j1" ? 0.25 : n == "y0" ? -0.75 : -0.25;
    long double guess = (k + shift) * 3.14159265358979323846L;
    mpfr_t z;
    mpfr_init2(z, 160);
    long double r = root_between([&](mpfr_ptr v, mpfr_srcptr x) { mp_bessel(v, n, x); }, guess - 0.45L,
                                 guess + 0.45L, z);
    mpfr_clear(z);
    return r;
}

// lgamma's zeros on (-m-1, -m) for 2 <= m < 50: |gamma(-m-1+t)| = 1 where
// sin(pi t) gamma(m+2-t) = pi (the reflection), t in (0, 1/2) for the
// one nearer -m-1 and likewise t' = -m - x for the other. Distances below
// a long double's resolution round to the integer's neighbours.
long double lgamma_zero(int m, bool near_left)
{
    mpfr_t z, pi;
    mpfr_inits2(160, z, pi, (mpfr_ptr)0);
    mpfr_const_pi(pi, MPFR_RNDN);
    auto f = [&](mpfr_ptr v, mpfr_srcptr t) {
        mpfr_t s, g;
        mpfr_inits2(160, s, g, (mpfr_ptr)0);
        mpfr_mul(s, t, pi, MPFR_RNDN);
        mpfr_sin(s, s, MPFR_RNDN);
        mpfr_log(s, s, MPFR_RNDN);
        if (near_left)
            mpfr_ui_sub(g, m + 2, t, MPFR_RNDN);  // 1 - x for x = -m-1 + t
        else
            mpfr_add_ui(g, t, m + 1, MPFR_RNDN);  // 1 - x for x = -m - t
        int sign;
        mpfr_lgamma(g, &sign, g, MPFR_RNDN);
        mpfr_add(v, s, g, MPFR_RNDN);
        mpfr_log(s, pi, MPFR_RNDN);
        mpfr_sub(v, v, s, MPFR_RNDN);
        mpfr_clears(s, g, (mpfr_ptr)0);
    };
    // bisection on t's binary logarithm first: the zeros come within 1/m! of
    // the integers
    double lo = -400, hi = -1;
    mpfr_t t, v;
    mpfr_inits2(160, t, v, (mpfr_ptr)0);
    for (int i = 0; i < 60; ++i) {
        double mid = (lo + hi) / 2;
        mpfr_set_d(t, std::exp2(mid), MPFR_RNDN);
        f(v, t);
        (mpfr_sgn(v) < 0 ? lo : hi) = mid;
    }
    long double tl = std::exp2(static_cast<long double>(lo)), th = std::exp2(static_cast<long double>(hi));
    root_between(f, tl, th, t);
    // x = -m-1 + t (near the left end) or -m - t
    mpfr_set_si(z, near_left ? -m - 1 : -m, MPFR_RNDN);
    if (near_left)
        mpfr_add(z, z, t, MPFR_RNDN);
    else
        mpfr_sub(z, z, t, MPFR_RNDN);
    long double r = mpfr_get_ld(z, MPFR_RNDN);
    mpfr_clears(z, pi, t, v, (mpfr_ptr)0);
    return r;
}

// The zeros of n (a Bessel function or lgamma), computed once.
const std::vector<long double> &zeros_of(const std::string &n)
{
    static std::vector<long double> cache[5];
    static const char *names[5] = {"j0", "j1", "y0", "y1", "lgamma"};
    int which = 0;
    while (which < 4 && n != names[which])
        ++which;
    std::vector<long double> &z = cache[which];
    if (z.empty()) {
        if (which == 4) {
            for (int m = 2; m < 50; ++m) {
                z.push_back(lgamma_zero(m, true));
                z.push_back(lgamma_zero(m, false));
            }
        } else {
            for (int k = 1; k <= ZEROS; ++k)
                z.push_back(bessel_zero(n, k));
        }
    }
    return z;
}

bool has_zeros(const std::string &n)
{
    return n == "j0" || n == "j1" || n == "y0" || n == "y1" || n == "lgamma";
}

// An argument near one of n's zeros: within 2^-30 of it relatively, or
// among the few values of the format next to it.
long double near_zero(const std::string &n, const format &fmt, std::mt19937_64 &g)
{
    const std::vector<long double> &z = zeros_of(n);
    long double zero = z[g() % z.size()];
    if (g() % 2)
        return zero * (1 + std::ldexp(static_cast<long double>(uniform(g, -1, 1)), -30));
    long double v = fmt.bytes == 8 ? static_cast<double>(zero) : fmt.bytes == 4 ? static_cast<float>(zero) : zero;
    int steps = static_cast<int>(g() % 5) - 2;
    for (; steps > 0; --steps)
        v = fmt.bytes == 8 ? std::nextafter(static_cast<double>(v), 1e300)
            : fmt.bytes == 4 ? std::nextafter(static_cast<float>(v), 1e30f) : std::nextafter(v, 1e300L);
    for (; steps < 0; ++steps)
        v = fmt.bytes == 8 ? std::nextafter(static_cast<double>(v), -1e300)
            : fmt.bytes == 4 ? std::nextafter(static_cast<float>(v), -1e30f) : std::nextafter(v, -1e300L);
    return v;
}

void put_double(case_args &c, int i, const format &fmt, long double v)
{
    if (fmt.bytes == 8) {
        double d = static_cast<double>(v);
        memcpy(c.bytes[i], &d, 8);
    } else if (fmt.bytes == 4) {
        float x = static_cast<float>(v);
        memcpy(c.bytes[i], &x, 4);
    } else {
        memcpy(c.bytes[i], &v, 10);
    }
}

// pow's arguments: half as before (any x or x in [0.5, 2], y an integer
// or in [-100, 100]), the rest its hard parts in turn: x next to 1 with a
// large y, results next to the overflow and underflow thresholds, exact
// powers of small integers, and squares of 27-bit odd integers (exact or
// halfway between two doubles).
void pow_arguments(std::mt19937_64 &g, int index, double *x, double *y)
{
    int kind = index % 8;
    if (kind < 4) {
        *y = index % 3 == 0 ? std::floor(uniform(g, -40, 40)) : uniform(g, -100, 100);
        *x = index % 3 == 1 ? uniform(g, 0.5, 2) : std::fabs(any_double(g));
    } else if (kind == 4) {
        *x = 1 + std::ldexp(uniform(g, -1, 1), -static_cast<int>(g() % 40) - 1);
        *y = std::ldexp(uniform(g, -1, 1), static_cast<int>(g() % 50) + 10);
    } else if (kind == 5) {
        *x = uniform(g, 0.25, 4);
        double target = g() % 2 ? uniform(g, 705, 709.8) : uniform(g, -745.2, -705);
        *y = target / std::log(*x);
    } else if (kind == 6) {
        int base = 2 + static_cast<int>(g() % 30);
        int most = static_cast<int>(53 / std::log2(base));
        *x = std::ldexp(base, static_cast<int>(g() % 41) - 20);
        *y = static_cast<double>(1 + static_cast<int>(g() % most)) * (g() % 4 == 0 ? -1 : 1);
    } else {
        double odd = static_cast<double>((g() % (1 << 26)) * 2 + 1 + (1 << 26));
        *x = std::ldexp(odd, static_cast<int>(g() % 100) - 50);
        *y = g() % 3 == 0 ? 0.5 : 2;
        if (*y == 0.5)
            *x *= *x;
    }
}

case_args make_case(const function &f, std::mt19937_64 &g, int index)
{
    case_args c = {};
    const format &fmt = format_of(f.kind);
    std::string n = base_name(f);
    int k = arity(f.kind);
    double pow_x = 0, pow_y = 0;
    if (n == "pow")
        pow_arguments(g, index, &pow_x, &pow_y);
    for (int i = 0; i < k; ++i) {
        long double v;
        if (n == "pow")
            v = i == 0 ? pow_x : pow_y;
        else if ((n == "jn" || n == "yn") && i == 0)
            v = static_cast<double>(static_cast<int>(g() % 40) - 4);
        else if ((n == "jn" || n == "yn") && i == 1)
            // MPFR's jn and yn run out of memory for huge arguments and
            // take long for large ones: at most 2^12
            v = index % 4 == 0 ? std::ldexp(uniform(g, -1, 1), static_cast<int>(g() % 1082) - 1070)
                : index % 4 == 1 ? uniform(g, 0, 10) : uniform(g, 0, 200);
        else if (k > 1)
            v = index % 2 ? uniform(g, -100, 100) : any_double(g);
        else if (index % 4 == 2 && has_zeros(n))
            v = near_zero(n, fmt, g), c.near_zero = true;
        else
            v = (index % 4 == 0) ? any_double(g) : typical(n, g, index);
        if (fmt.bytes == 10 && index % 2 == 0 && !(index % 4 == 2 && has_zeros(n))) {
            // fill in the long double's low bits
            long double scale = std::ldexp(1.0L, -60);
            v += v * scale * static_cast<long double>(g() % 4096) / 4096;
        }
        put_double(c, i, fmt, v);
    }
    return c;
}

// Arguments whose results are hard to round or exact, sent to the
// function and to its exact_ form in every mode.  The first is the
// logarithm's worst case from Lefevre and Muller's search; the small ones
// come from tests/math/hard_cases.py (each within the 2^-N it names of a
// rounding boundary, past the double-double step's bound); the rest are
// exact results and exact midpoints between two doubles (or floats, for
// the arguments that are floats).
struct hard_case {
    const char *name;
    double x, y;
};
const hard_case HARD_CASES[] = {
    {"log", 0x1.ac50b409c8aeep+8, 0},
    {"sin", 0x1.4cd03bbf977d4p-20, 0},   // within 2^-96.5
    {"sin", 0x1.b791fd288c471p-24, 0},   // within 2^-102.6
    {"tan", 0x1.4cd03bbf9728ep-20, 0},   // within 2^-95.5
    {"tan", 0x1.b4d706debff06p-24, 0},   // within 2^-101.0
    {"atan", 0x1.4cd03bbf97e46p-20, 0},  // within 2^-95.5
    {"atan", 0x1.b4d706debff20p-24, 0},  // within 2^-101.5
    {"asin", 0x1.4cd03bbf971f8p-20, 0},  // within 2^-96.5
    {"asin", 0x1.b791fd288c463p-24, 0},  // within 2^-101.9
    {"sinh", 0x1.4cd03bbf976a8p-20, 0},  // within 2^-96.5
    {"sinh", 0x1.b791fd288c46ep-24, 0},  // within 2^-103.4
    {"tanh", 0x1.4cd03bbf97beep-20, 0},  // within 2^-95.5
    {"tanh", 0x1.b4d706debff1bp-24, 0},  // within 2^-102.6
    {"asinh", 0x1.4cd03bbf97c84p-20, 0}, // within 2^-96.5
    {"asinh", 0x1.b791fd288c47cp-24, 0}, // within 2^-101.6
    {"atanh", 0x1.4cd03bbf97036p-20, 0}, // within 2^-95.5
    {"atanh", 0x1.b4d706debff00p-24, 0}, // within 2^-100.5
    {"expm1", 0x1.4cd17a0f379abp-40, 0}, // within 2^-94.6
    {"expm1", 0x1.b33f3f1490dd0p-46, 0}, // within 2^-100.6
    {"log1p", 0x1.4cd17a0f38730p-40, 0}, // within 2^-93.6
    {"log1p", 0x1.b33f3f1490e2cp-46, 0}, // within 2^-99.6
    {"pow", 3, 34},                      // 3^34: a midpoint
    {"pow", -5, 23},                     // -5^23: a midpoint
    {"pow", 25, 1.5},
    {"pow", 0x1p-537, 2},                // 2^-1074
    {"pow", 0x1p-600, 1.75},             // 2^-1050
    {"pow", 81, 0.25},
    {"pow", 0x1.fffffffffff4bp-1, 0x1.7eea85782678cp+48},  // within 2^-67.5, log x next to 1
    {"asinh", -0x1.08a24cbe00debp+13, 0},  // once misrounded from log 2x plus the factor's low part
    {"acosh", 0x1.7461930f3a337p+13, 0},
    {"exp2", -1074, 0},
    {"exp2", -1075, 0},                  // half the least subnormal
    {"exp10", 22, 0},
    {"exp10", 23, 0},                    // a midpoint
    {"log2", 0x1p-1074, 0},
    {"log10", 1e22, 0},
    {"cbrt", -27, 0},
    {"cbrt", 0x1p-1068, 0},
    {"hypot", 0x1.2795f62f6fe81p+52, 0x1.b2da271e56a80p+52},  // a midpoint
    {"hypot", 0x3p-1074, 0x4p-1074},
    {"pow", 11, 7},                      // a midpoint between two floats
    {"hypot", 11995999, 16008000},       // 20004001: a midpoint between two floats
    {"exp2", -149, 0},
    {"exp2", -150, 0},                   // half the least float subnormal
    {"exp10", 10, 0},
    // The edges of the lean exponentials' ranges and paths, each side.
    {"exp", 0x1.6200000000000p+9, 0},      // 708, 2^-54
    {"exp", -0x1.6200000000000p+9, 0},
    {"exp", 0x1.61fffffffffffp+9, 0},
    {"exp", -0x1.61fffffffffffp+9, 0},
    {"exp", 0x1.0000000000000p-54, 0},
    {"exp", -0x1.0000000000000p-54, 0},
    {"exp", 0x1.fffffffffffffp-55, 0},
    {"exp", -0x1.fffffffffffffp-55, 0},
    {"exp2", 0x1.ff00000000000p+9, 0},     // 1022, 2^-54
    {"exp2", -0x1.ff00000000000p+9, 0},
    {"exp2", 0x1.fefffffffffffp+9, 0},
    {"exp2", -0x1.fefffffffffffp+9, 0},
    {"exp2", 0x1.0000000000000p-54, 0},
    {"exp2", -0x1.0000000000000p-54, 0},
    {"exp2", 0x1.fffffffffffffp-55, 0},
    {"exp2", -0x1.fffffffffffffp-55, 0},
    {"exp10", 0x1.3300000000000p+8, 0},    // 307, 2^-56
    {"exp10", -0x1.3300000000000p+8, 0},
    {"exp10", 0x1.32fffffffffffp+8, 0},
    {"exp10", -0x1.32fffffffffffp+8, 0},
    {"exp10", 0x1.0000000000000p-56, 0},
    {"exp10", -0x1.0000000000000p-56, 0},
    {"exp10", 0x1.fffffffffffffp-57, 0},
    {"exp10", -0x1.fffffffffffffp-57, 0},
    {"expm1", 0x1.4000000000000p+5, 0},    // -40, 700, 2^-54, ln2/256 (where n leaves 0)
    {"expm1", -0x1.4000000000000p+5, 0},
    {"expm1", 0x1.3ffffffffffffp+5, 0},
    {"expm1", -0x1.3ffffffffffffp+5, 0},
    {"expm1", 0x1.5e00000000000p+9, 0},
    {"expm1", -0x1.5e00000000000p+9, 0},
    {"expm1", 0x1.5dfffffffffffp+9, 0},
    {"expm1", -0x1.5dfffffffffffp+9, 0},
    {"expm1", 0x1.0000000000000p-54, 0},
    {"expm1", -0x1.0000000000000p-54, 0},
    {"expm1", 0x1.fffffffffffffp-55, 0},
    {"expm1", -0x1.fffffffffffffp-55, 0},
    {"expm1", 0x1.62e42fefa39efp-9, 0},
    {"expm1", -0x1.62e42fefa39efp-9, 0},
    {"expm1", 0x1.62e42fefa39eep-9, 0},
    {"expm1", -0x1.62e42fefa39eep-9, 0},
    {"sinh", 0x1.4000000000000p+5, 0},     // 40, 708, 2^-26
    {"sinh", -0x1.4000000000000p+5, 0},
    {"sinh", 0x1.3ffffffffffffp+5, 0},
    {"sinh", -0x1.3ffffffffffffp+5, 0},
    {"sinh", 0x1.6200000000000p+9, 0},
    {"sinh", -0x1.6200000000000p+9, 0},
    {"sinh", 0x1.61fffffffffffp+9, 0},
    {"sinh", -0x1.61fffffffffffp+9, 0},
    {"sinh", 0x1.0000000000000p-26, 0},
    {"sinh", -0x1.0000000000000p-26, 0},
    {"sinh", 0x1.fffffffffffffp-27, 0},
    {"sinh", -0x1.fffffffffffffp-27, 0},
    {"cosh", 0x1.4000000000000p+5, 0},     // 40, 708, 2^-27
    {"cosh", -0x1.4000000000000p+5, 0},
    {"cosh", 0x1.3ffffffffffffp+5, 0},
    {"cosh", -0x1.3ffffffffffffp+5, 0},
    {"cosh", 0x1.6200000000000p+9, 0},
    {"cosh", -0x1.6200000000000p+9, 0},
    {"cosh", 0x1.61fffffffffffp+9, 0},
    {"cosh", -0x1.61fffffffffffp+9, 0},
    {"cosh", 0x1.0000000000000p-27, 0},
    {"cosh", -0x1.0000000000000p-27, 0},
    {"cosh", 0x1.fffffffffffffp-28, 0},
    {"cosh", -0x1.fffffffffffffp-28, 0},
    {"tanh", 0x1.6000000000000p+4, 0},     // 22, 0.25, 2^-27
    {"tanh", -0x1.6000000000000p+4, 0},
    {"tanh", 0x1.5ffffffffffffp+4, 0},
    {"tanh", -0x1.5ffffffffffffp+4, 0},
    {"tanh", 0x1.0000000000000p-2, 0},
    {"tanh", -0x1.0000000000000p-2, 0},
    {"tanh", 0x1.fffffffffffffp-3, 0},
    {"tanh", -0x1.fffffffffffffp-3, 0},
    {"tanh", 0x1.0000000000000p-27, 0},
    {"tanh", -0x1.0000000000000p-27, 0},
    {"tanh", 0x1.fffffffffffffp-28, 0},
    {"tanh", -0x1.fffffffffffffp-28, 0},
    // The edges of the fused multiply-add paths' ranges and tables.
    {"sin", 0x1p-24, 0},
    {"sin", 0x1.fffffffffffffp19, 0},
    {"sin", 0x1p20, 0},
    {"sin", 0x1.921fb54442d18p+0, 0},    // pi/2
    {"sin", 0x1.921fb54442d18p-1, 0},    // pi/4, where the quadrant changes
    {"sin", -0x1.c463abeccb2bbp+2, 0},   // near 9 pi/4
    {"sin", 0x1.6a09e667f3bccp+19, 0},
    {"cos", 0x1.921fb54442d18p+0, 0},
    {"cos", 0x1.921fb54442d18p+1, 0},    // pi
    {"cos", 0x1.fffffffffffffp19, 0},
    {"tan", 0x1.921fb54442d18p+0, 0},    // pi/2: the largest tangent
    {"tan", 0x1.921fb54442d18p-1, 0},
    {"tan", -0x1.2d97c7f3321d2p+1, 0},   // near 3 pi/4
    {"tan", 0x1.fffffffffffffp19, 0},
    {"asin", 0.5, 0},
    {"asin", -0x1.0000000000001p-1, 0},
    {"asin", 0x1.fffffffffffffp-2, 0},
    {"asin", 0x1.fffffffffffffp-1, 0},   // 1 - 2^-53
    {"asin", -0x1.fff8p-1, 0},           // sqrt((1 - |x|) / 2) = 1/128
    {"asin", 0x1p-7, 0},
    {"asin", 0.75, 0},
    {"asin", -0x1.8000000000001p-1, 0},
    {"asin", 0x1p-26, 0},
    {"acos", 0.5, 0},
    {"acos", -0.5, 0},
    {"acos", -0x1.0000000000001p-1, 0},
    {"acos", 0x1.fffffffffffffp-1, 0},
    {"acos", -0x1.fffffffffffffp-1, 0},
    {"acos", 0x1p-30, 0},
    {"acos", -0.75, 0},
    {"acos", 0x1.8000000000001p-1, 0},
    {"acos", -0x1.0000000000001p-30, 0},
    {"atan", 1, 0},
    {"atan", -0x1.0000000000001p+0, 0},
    {"atan", 0x1.fffffffffffffp+53, 0},
    {"atan", 0x1p54, 0},
    {"atan", 128, 0},
    {"atan", 0x1p-7, 0},
    {"atan", 0x1p-27, 0},
    {"atan2", 1, 1},
    {"atan2", -1, -1},
    {"atan2", 1, -0x1.fffffffffffffp-1},
    {"atan2", 0x1p60, 1},
    {"atan2", 0x1p61, -1},
    {"atan2", -1, 0x1.fffffffffffffp60},
    {"atan2", 0x1p1000, 0x1.8p999},
    {"atan2", 0x1.8p-1000, -0x1p-1000},
    {"atan2", 0x1p-7, 1},
    {"cbrt", 27, 0},
    {"cbrt", -0x1p-1022, 0},
    {"cbrt", 0x1.fffffffffffffp1023, 0},
    {"cbrt", 0x1.0000000000001p+0, 0},
    {"cbrt", 0x1.3bfefa65abb83p+52, 0},  // 3^33
    {"hypot", 3, 4},
    {"hypot", -5, 12},
    {"hypot", 0x1p500, 0x1p500},
    {"hypot", 0x1.0000000000001p500, 1},
    {"hypot", 1, 0x1p-450},
    {"hypot", 1, 0x1.fffffffffffffp-451},
    {"hypot", 1e300, 1e-300},
};

// make_case's arguments, drawn again until they reach the last step.
case_args exact_step_case(const function &f, std::mt19937_64 &g, int index)
{
    std::string n = base_name(f);
    case_args c = {};
    for (int tries = 0; tries < 1000; ++tries, ++index) {
        c = make_case(f, g, index);
        double x, y;
        if (format_of(f.kind).bytes == 4) {
            float a, b;
            memcpy(&a, c.bytes[0], 4);
            memcpy(&b, c.bytes[1], 4);
            x = a;
            y = b;
        } else {
            memcpy(&x, c.bytes[0], 8);
            memcpy(&y, c.bytes[1], 8);
        }
        if (math_functions::reaches_exact_step(n.c_str(), x, y))
            break;
    }
    return c;
}

std::string hex_of(const unsigned char *b, int n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (int i = n - 1; i >= 0; --i) {
        s += digits[b[i] >> 4];
        s += digits[b[i] & 15];
    }
    return s;
}

bool same_answer(const format &fmt, const unsigned char *a, const unsigned char *b)
{
    auto nan = [&](const unsigned char *x) {
        if (fmt.bytes == 8) { double d; memcpy(&d, x, 8); return std::isnan(d); }
        if (fmt.bytes == 4) { float v; memcpy(&v, x, 4); return std::isnan(v); }
        long double v = 0; memcpy(&v, x, 10); return std::isnan(v);
    };
    if (nan(a) || nan(b))
        return nan(a) && nan(b);
    return memcmp(a, b, fmt.bytes) == 0;
}

bool parse_answer(const std::string &line, int bytes, unsigned char *out)
{
    memset(out, 0, 16);
    size_t tab = line.find('\t');
    if (tab != size_t(2 * bytes))
        return false;
    for (int i = 0; i < bytes; ++i)
        out[bytes - 1 - i] = static_cast<unsigned char>(std::stoi(line.substr(2 * i, 2), nullptr, 16));
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "CASES-PER-FUNCTION", 400, 21, &o))
        return 2;
    const char *only = argc > 5 ? argv[5] : nullptr;
    bool verbose = getenv("MATH_COMPARE_VERBOSE") != nullptr;  // every answer not MPFR's
    // MATH_COMPARE_SWEEP=STRIDE: the one-argument float functions take every
    // STRIDE-th bit pattern (from SEED mod STRIDE on) instead of random ones.
    const char *sweep = getenv("MATH_COMPARE_SWEEP");
    uint64_t sweep_stride = sweep ? strtoull(sweep, nullptr, 0) : 0;
    std::mt19937_64 g(o.seed);
    struct planned {
        const function *f;
        case_args c;
    };
    std::vector<planned> cases;
    std::string input;
    auto add_case = [&](const function &f, const case_args &c) {
        cases.push_back({&f, c});
        input += f.name;
        for (int a = 0; a < arity(f.kind); ++a)
            input += "\t" + hex_of(c.bytes[a], format_of(f.kind).bytes);
        input += "\t" + std::to_string(c.mode) + "\n";
    };
    for (const function &f : FUNCTIONS) {
        if (only && strcmp(only, f.name) != 0)
            continue;
        const format &fmt = format_of(f.kind);
        bool sweeping = sweep_stride != 0 && f.kind == shape::f1;
        long count = sweeping ? static_cast<long>((1ULL << 32) / sweep_stride) : o.count;
        for (const hard_case &h : HARD_CASES) {  // in every mode
            float fx = static_cast<float>(h.x), fy = static_cast<float>(h.y);
            bool as_float = fmt.bytes == 4 && fx == h.x && fy == h.y;
            if (base_name(f) != h.name || (fmt.bytes != 8 && !as_float))
                continue;
            for (int mode = 0; mode < 4; ++mode) {
                case_args c = {};
                if (as_float) {
                    memcpy(c.bytes[0], &fx, 4);
                    memcpy(c.bytes[1], &fy, 4);
                } else {
                    memcpy(c.bytes[0], &h.x, 8);
                    memcpy(c.bytes[1], &h.y, 8);
                }
                c.mode = mode;
                add_case(f, c);
            }
        }
        for (long i = 0; i < count; ++i) {
            case_args c = make_case(f, g, static_cast<int>(i));
            c.mode = (i % 8 == 7) ? 1 + static_cast<int>(g() % 3) : 0;
            if (is_exact_step(f)) {  // arguments that reach the last step, in any mode
                c = exact_step_case(f, g, static_cast<int>(i));
                c.mode = static_cast<int>(g() % 4);
            }
            if (sweeping) {  // every stride-th bit pattern, to nearest
                uint32_t bits = static_cast<uint32_t>(i * sweep_stride + o.seed % sweep_stride);
                memcpy(c.bytes[0], &bits, 4);
                c.mode = 0;
            }
            add_case(f, c);
        }
    }
    if (const char *dump = getenv("MATH_COMPARE_INPUT")) {  // the cases, to replay by hand
        FILE *out = fopen(dump, "w");
        if (out) {
            fwrite(input.data(), 1, input.size(), out);
            fclose(out);
        }
    }
    host_compare::guest_run run;
    if (!host_compare::run_guest(o.hostkernel, o.guest, input, "math_compare", &run))
        return 1;
    size_t pos = 0;
    std::string line;
    long compared = 0, mismatches = 0;
    struct worst {
        double error = 0, nearest_error = 0, near_zero_error = 0;
        long misrounded = 0, nearest_misrounded = 0, count = 0;
    };
    std::vector<worst> worst_of(sizeof FUNCTIONS / sizeof FUNCTIONS[0]);
    for (const planned &p : cases) {
        if (!host_compare::next_line(run.output, &pos, &line))
            break;
        ++compared;
        const function &f = *p.f;
        const format &fmt = format_of(f.kind);
        unsigned char got[16];
        if (!parse_answer(line, fmt.bytes, got)) {
            ++mismatches;
            printf("%s: bad answer %s\n", f.name, line.c_str());
            continue;
        }
        mpfr_t args[3];
        for (int a = 0; a < 3; ++a) {
            mpfr_init2(args[a], 80);
            set_from_bytes(args[a], fmt, p.c.bytes[a]);
        }
        unsigned char want[16];
        rounded_result(f, args, MODES[p.c.mode], want);
        double error = ulp_error(f, args, got);
        worst &w = worst_of[&f - FUNCTIONS];
        ++w.count;
        bool exact = same_answer(fmt, got, want);
        if (!exact) {
            ++w.misrounded;
            if (p.c.mode == 0)
                ++w.nearest_misrounded;
        } else if (error > 1) {
            error = 1;  // MPFR's own rounding in a directed mode, or an overflow
        }
        if (error > w.near_zero_error && error < 1e9 && p.c.near_zero)
            w.near_zero_error = error;
        bool judged = !(f.loose_near_zeros && p.c.near_zero);  // else reported apart
        if (judged && error > w.error && error < 1e9)
            w.error = error;
        if (judged && p.c.mode == 0 && error > w.nearest_error && error < 1e9)
            w.nearest_error = error;
        bool bad;
        if (is_exact_step(f))
            bad = !exact;
        else if (f.correctly_rounded && p.c.mode == 0)
            bad = !exact;
        else
            bad = !exact && error > (p.c.mode == 0 ? 1.0 : 2.0) && judged;
        if (bad || (!exact && verbose)) {
            if (bad)
                ++mismatches;
            if (mismatches <= host_compare::MISMATCHES_SHOWN || verbose) {
                printf("%s(", f.name);
                for (int a = 0; a < arity(f.kind); ++a)
                    printf("%s%s", a ? ", " : "", hex_of(p.c.bytes[a], fmt.bytes).c_str());
                printf(") mode %d: got %s want %s (%.3g ulp)\n", p.c.mode, hex_of(got, fmt.bytes).c_str(),
                       hex_of(want, fmt.bytes).c_str(), error);
            }
        }
        for (int a = 0; a < 3; ++a)
            mpfr_clear(args[a]);
    }
    if (compared < static_cast<long>(cases.size())) {
        const planned &p = cases[static_cast<size_t>(compared)];
        printf("no answer from the case %s", p.f->name);
        for (int a = 0; a < arity(p.f->kind); ++a)
            printf(" %s", hex_of(p.c.bytes[a], format_of(p.f->kind).bytes).c_str());
        printf(" mode %d (or the one before it)\n", p.c.mode);
    }
    for (size_t i = 0; i < worst_of.size(); ++i)
        if (worst_of[i].count > 0)
            printf("%-10s %8ld cases  max error %.3f ulp (%.3f to nearest)  %ld not MPFR's rounding (%ld to "
                   "nearest)  %.3g ulp next to zeros\n",
                   FUNCTIONS[i].name, worst_of[i].count, worst_of[i].error, worst_of[i].nearest_error,
                   worst_of[i].misrounded, worst_of[i].nearest_misrounded, worst_of[i].near_zero_error);
    return host_compare::comparison_result(compared, static_cast<long>(cases.size()), mismatches, run);
}
