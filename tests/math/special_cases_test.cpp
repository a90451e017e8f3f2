// C's annex F special cases, with errno and the exception flags each
// raises: signed zeros, infinities, NaNs, poles, domain errors, overflow
// and underflow.
#include <errno.h>
#include <fenv.h>
#include <float.h>
#include <math.h>
#include <string.h>

#include "tests/harness/harness.h"

namespace {

constexpr int FLAGS = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;
const double inf = __builtin_inf(), qnan = __builtin_nan(""), pi = 3.141592653589793;
const double tiny = 0x1p-1074;

struct row {
    const char *name;
    double (*f)(double, double);
    double x, y, want;
    int error;  // errno afterwards, 0 for untouched
    int flags;  // of FLAGS, exactly these raised
};

#define F1(fn) [](double x, double) { return fn(x); }
#define F2(fn) [](double x, double y) { return fn(x, y); }

const row rows[] = {
    {"sqrt(-1)", F1(sqrt), -1, 0, qnan, EDOM, FE_INVALID},
    {"sqrt(-0)", F1(sqrt), -0.0, 0, -0.0, 0, 0},
    {"sqrt(inf)", F1(sqrt), inf, 0, inf, 0, 0},
    {"log(0)", F1(log), 0, 0, -inf, ERANGE, FE_DIVBYZERO},
    {"log(-0)", F1(log), -0.0, 0, -inf, ERANGE, FE_DIVBYZERO},
    {"log(-1)", F1(log), -1, 0, qnan, EDOM, FE_INVALID},
    {"log(1)", F1(log), 1, 0, 0.0, 0, 0},
    {"log(inf)", F1(log), inf, 0, inf, 0, 0},
    {"log(nan)", F1(log), qnan, 0, qnan, 0, 0},
    {"log2(0)", F1(log2), 0, 0, -inf, ERANGE, FE_DIVBYZERO},
    {"log2(1024)", F1(log2), 1024, 0, 10, 0, 0},
    {"log10(0)", F1(log10), 0, 0, -inf, ERANGE, FE_DIVBYZERO},
    {"log10(1e22)", F1(log10), 1e22, 0, 22, 0, 0},
    {"log1p(-1)", F1(log1p), -1, 0, -inf, ERANGE, FE_DIVBYZERO},
    {"log1p(-2)", F1(log1p), -2, 0, qnan, EDOM, FE_INVALID},
    {"log1p(-0)", F1(log1p), -0.0, 0, -0.0, 0, 0},
    {"exp(1000)", F1(exp), 1000, 0, inf, ERANGE, FE_OVERFLOW},
    {"exp(-1000)", F1(exp), -1000, 0, 0.0, ERANGE, FE_UNDERFLOW},
    {"exp(-inf)", F1(exp), -inf, 0, 0.0, 0, 0},
    {"exp(-0)", F1(exp), -0.0, 0, 1, 0, 0},
    {"exp(-745)", F1(exp), -745, 0, tiny, ERANGE, FE_UNDERFLOW},
    {"exp2(1024)", F1(exp2), 1024, 0, inf, ERANGE, FE_OVERFLOW},
    {"exp2(-1074)", F1(exp2), -1074, 0, tiny, 0, 0},
    {"exp2(-1)", F1(exp2), -1, 0, 0.5, 0, 0},
    {"exp10(3)", F1(exp10), 3, 0, 1000, 0, 0},
    {"expm1(1000)", F1(expm1), 1000, 0, inf, ERANGE, FE_OVERFLOW},
    {"expm1(-inf)", F1(expm1), -inf, 0, -1, 0, 0},
    {"expm1(-0)", F1(expm1), -0.0, 0, -0.0, 0, 0},
    {"pow(-1,inf)", F2(pow), -1, inf, 1, 0, 0},
    {"pow(-1,-inf)", F2(pow), -1, -inf, 1, 0, 0},
    {"pow(1,nan)", F2(pow), 1, qnan, 1, 0, 0},
    {"pow(nan,0)", F2(pow), qnan, 0, 1, 0, 0},
    {"pow(nan,-0)", F2(pow), qnan, -0.0, 1, 0, 0},
    {"pow(0,-1)", F2(pow), 0.0, -1, inf, ERANGE, FE_DIVBYZERO},
    {"pow(-0,-1)", F2(pow), -0.0, -1, -inf, ERANGE, FE_DIVBYZERO},
    {"pow(-0,-2)", F2(pow), -0.0, -2, inf, ERANGE, FE_DIVBYZERO},
    {"pow(-0,3)", F2(pow), -0.0, 3, -0.0, 0, 0},
    {"pow(-0,2.5)", F2(pow), -0.0, 2.5, 0.0, 0, 0},
    {"pow(-8,1/3)", F2(pow), -8, 1.0 / 3, qnan, EDOM, FE_INVALID},
    {"pow(2,10000)", F2(pow), 2, 10000, inf, ERANGE, FE_OVERFLOW},
    {"pow(-2,10001)", F2(pow), -2, 10001, -inf, ERANGE, FE_OVERFLOW},
    {"pow(2,-10000)", F2(pow), 2, -10000, 0.0, ERANGE, FE_UNDERFLOW},
    {"pow(-inf,3)", F2(pow), -inf, 3, -inf, 0, 0},
    {"pow(-inf,-3)", F2(pow), -inf, -3, -0.0, 0, 0},
    {"pow(-inf,2)", F2(pow), -inf, 2, inf, 0, 0},
    {"pow(0.5,inf)", F2(pow), 0.5, inf, 0.0, 0, 0},
    {"pow(0.5,-inf)", F2(pow), 0.5, -inf, inf, 0, 0},
    {"pow(2,-inf)", F2(pow), 2, -inf, 0.0, 0, 0},
    {"pow(-3,3)", F2(pow), -3, 3, -27, 0, 0},
    {"pow(2,0.5)", F2(pow), 2, 0.5, 0x1.6a09e667f3bcdp+0, 0, 0},
    {"atan2(0,0)", F2(atan2), 0.0, 0.0, 0.0, 0, 0},
    {"atan2(-0,0)", F2(atan2), -0.0, 0.0, -0.0, 0, 0},
    {"atan2(0,-0)", F2(atan2), 0.0, -0.0, pi, 0, 0},
    {"atan2(-0,-0)", F2(atan2), -0.0, -0.0, -pi, 0, 0},
    {"atan2(-0,-1)", F2(atan2), -0.0, -1, -pi, 0, 0},
    {"atan2(1,0)", F2(atan2), 1, 0.0, pi / 2, 0, 0},
    {"atan2(inf,inf)", F2(atan2), inf, inf, pi / 4, 0, 0},
    {"atan2(-inf,-inf)", F2(atan2), -inf, -inf, -3 * pi / 4, 0, 0},
    {"atan2(1,-inf)", F2(atan2), 1, -inf, pi, 0, 0},
    {"atan2(-1,inf)", F2(atan2), -1, inf, -0.0, 0, 0},
    {"sin(inf)", F1(sin), inf, 0, qnan, EDOM, FE_INVALID},
    {"cos(-inf)", F1(cos), -inf, 0, qnan, EDOM, FE_INVALID},
    {"tan(inf)", F1(tan), inf, 0, qnan, EDOM, FE_INVALID},
    {"sin(-0)", F1(sin), -0.0, 0, -0.0, 0, 0},
    {"cos(-0)", F1(cos), -0.0, 0, 1, 0, 0},
    {"sin(1e300)", F1(sin), 1e300, 0, -0x1.a2c16b010e385p-1, 0, 0},
    {"sin(tiny)", F1(sin), tiny, 0, tiny, ERANGE, FE_UNDERFLOW},
    {"asin(2)", F1(asin), 2, 0, qnan, EDOM, FE_INVALID},
    {"acos(-2)", F1(acos), -2, 0, qnan, EDOM, FE_INVALID},
    {"acos(1)", F1(acos), 1, 0, 0.0, 0, 0},
    {"atan(-inf)", F1(atan), -inf, 0, -pi / 2, 0, 0},
    {"acosh(0.5)", F1(acosh), 0.5, 0, qnan, EDOM, FE_INVALID},
    {"acosh(1)", F1(acosh), 1, 0, 0.0, 0, 0},
    {"atanh(1)", F1(atanh), 1, 0, inf, ERANGE, FE_DIVBYZERO},
    {"atanh(-1)", F1(atanh), -1, 0, -inf, ERANGE, FE_DIVBYZERO},
    {"atanh(2)", F1(atanh), 2, 0, qnan, EDOM, FE_INVALID},
    {"asinh(-0)", F1(asinh), -0.0, 0, -0.0, 0, 0},
    {"sinh(1000)", F1(sinh), 1000, 0, inf, ERANGE, FE_OVERFLOW},
    {"sinh(-1000)", F1(sinh), -1000, 0, -inf, ERANGE, FE_OVERFLOW},
    {"cosh(-1000)", F1(cosh), -1000, 0, inf, ERANGE, FE_OVERFLOW},
    {"cosh(710)", F1(cosh), 710, 0, 0x1.3e21a464507f9p+1023, 0, 0},
    {"tanh(-inf)", F1(tanh), -inf, 0, -1, 0, 0},
    {"cbrt(-27)", F1(cbrt), -27, 0, -3, 0, 0},
    {"cbrt(-0)", F1(cbrt), -0.0, 0, -0.0, 0, 0},
    {"hypot(inf,nan)", F2(hypot), inf, qnan, inf, 0, 0},
    {"hypot(nan,-inf)", F2(hypot), qnan, -inf, inf, 0, 0},
    {"hypot(3,4)", F2(hypot), 3, 4, 5, 0, 0},
    {"hypot(max,max)", F2(hypot), DBL_MAX, DBL_MAX, inf, ERANGE, FE_OVERFLOW},
    {"hypot(-0,-0)", F2(hypot), -0.0, -0.0, 0.0, 0, 0},
    {"erf(-inf)", F1(erf), -inf, 0, -1, 0, 0},
    {"erfc(-inf)", F1(erfc), -inf, 0, 2, 0, 0},
    {"erfc(30)", F1(erfc), 30, 0, 0.0, ERANGE, FE_UNDERFLOW},
    {"erfc(-6)", F1(erfc), -6, 0, 2, 0, 0},
    {"erfc(-5.875)", F1(erfc), -5.875, 0, 2, 0, 0},
    {"lgamma(0)", F1(lgamma), 0, 0, inf, ERANGE, FE_DIVBYZERO},
    {"lgamma(-2)", F1(lgamma), -2, 0, inf, ERANGE, FE_DIVBYZERO},
    {"lgamma(1)", F1(lgamma), 1, 0, 0.0, 0, 0},
    {"lgamma(-inf)", F1(lgamma), -inf, 0, inf, 0, 0},
    {"lgamma(2)", F1(lgamma), 2, 0, 0.0, 0, 0},
    {"lgamma(2^-1074)", F1(lgamma), tiny, 0, 0x1.74385446d71c3p+9, 0, 0},
    {"lgamma(2^-1030)", F1(lgamma), 0x1p-1030, 0, 0x1.64f886378b146p+9, 0, 0},
    {"lgamma(-2^-1074)", F1(lgamma), -tiny, 0, 0x1.74385446d71c3p+9, 0, 0},
    {"tgamma(0)", F1(tgamma), 0.0, 0, inf, ERANGE, FE_DIVBYZERO},
    {"tgamma(-0)", F1(tgamma), -0.0, 0, -inf, ERANGE, FE_DIVBYZERO},
    {"tgamma(-1)", F1(tgamma), -1, 0, qnan, EDOM, FE_INVALID},
    {"tgamma(-inf)", F1(tgamma), -inf, 0, qnan, EDOM, FE_INVALID},
    {"tgamma(200)", F1(tgamma), 200, 0, inf, ERANGE, FE_OVERFLOW},
    {"tgamma(5)", F1(tgamma), 5, 0, 24, 0, 0},
    {"j0(inf)", F1(j0), inf, 0, 0.0, 0, 0},
    {"j0(2^400)", F1(j0), 0x1p400, 0, -0x1.f325f8b7fe157p-202, 0, 0},
    {"y1(2^400)", F1(y1), 0x1p400, 0, 0x1.f325f8b7fe157p-202, 0, 0},
    {"j0(3 2^299)", F1(j0), 0x1.8p+300, 0, -0x1.a44efca014a6dp-153, 0, 0},
    {"y0(0)", F1(y0), 0, 0, -inf, ERANGE, FE_DIVBYZERO},
    {"y1(-1)", F1(y1), -1, 0, qnan, EDOM, FE_INVALID},
    {"fmod(1,0)", F2(fmod), 1, 0, qnan, EDOM, FE_INVALID},
    {"fmod(inf,1)", F2(fmod), inf, 1, qnan, EDOM, FE_INVALID},
    {"fmod(-0,1)", F2(fmod), -0.0, 1, -0.0, 0, 0},
    {"fmod(5.5,inf)", F2(fmod), 5.5, inf, 5.5, 0, 0},
    {"fmod(-7,2)", F2(fmod), -7, 2, -1, 0, 0},
    {"fmod(1e300,3)", F2(fmod), 1e300, 3, 0.0, 0, 0},
    {"remainder(1,0)", F2(remainder), 1, 0, qnan, EDOM, FE_INVALID},
    {"remainder(5,2)", F2(remainder), 5, 2, 1, 0, 0},
    {"remainder(7,2)", F2(remainder), 7, 2, -1, 0, 0},
    {"remainder(-6,4)", F2(remainder), -6, 4, 2, 0, 0},
    {"logb(0)", F1(logb), 0, 0, -inf, ERANGE, FE_DIVBYZERO},
    {"logb(tiny)", F1(logb), tiny, 0, -1074, 0, 0},
    {"logb(-inf)", F1(logb), -inf, 0, inf, 0, 0},
    {"nextafter(max,inf)", F2(nextafter), DBL_MAX, inf, inf, ERANGE, FE_OVERFLOW},
    {"nextafter(0,-1)", F2(nextafter), 0, -1, -tiny, ERANGE, FE_UNDERFLOW},
    {"nextafter(1,2)", F2(nextafter), 1, 2, 1 + DBL_EPSILON, 0, 0},
    {"scalbn(1,2000)", [](double x, double) { return scalbn(x, 2000); }, 1, 0, inf, ERANGE, FE_OVERFLOW},
    {"scalbn(1,-2000)", [](double x, double) { return scalbn(x, -2000); }, 1, 0, 0.0, ERANGE, FE_UNDERFLOW},
    {"ldexp(3 tiny,-1)", [](double x, double) { return ldexp(x, -1); }, 3 * tiny, 0, 2 * tiny, ERANGE, FE_UNDERFLOW},
    {"ldexp(tiny,1074)", [](double x, double) { return ldexp(x, 1074); }, tiny, 0, 1, 0, 0},
    {"fma(inf,0,1)", [](double x, double y) { return fma(x, y, 1.0); }, inf, 0, qnan, 0, FE_INVALID},
    {"fma(max,2,-inf)", [](double x, double y) { return fma(x, y, -inf); }, DBL_MAX, 2, -inf, 0, 0},
    {"fma(1+e,1-e,-1)", [](double x, double y) { return fma(x, y, -1.0); }, 1 + DBL_EPSILON, 1 - DBL_EPSILON,
     -0x1p-104, 0, 0},
    {"rint(2.5)", F1(rint), 2.5, 0, 2, 0, 0},
    {"rint(-0.5)", F1(rint), -0.5, 0, -0.0, 0, 0},
    {"nearbyint(-3.5)", F1(nearbyint), -3.5, 0, -4, 0, 0},
    {"round(-2.5)", F1(round), -2.5, 0, -3, 0, 0},
    {"round(0.49999999999999994)", F1(round), 0.49999999999999994, 0, 0.0, 0, 0},
    {"trunc(-0.5)", F1(trunc), -0.5, 0, -0.0, 0, 0},
    {"floor(-0.5)", F1(floor), -0.5, 0, -1, 0, 0},
    {"ceil(-0.5)", F1(ceil), -0.5, 0, -0.0, 0, 0},
    {"floor(-inf)", F1(floor), -inf, 0, -inf, 0, 0},
    {"copysign(1,-0)", F2(copysign), 1, -0.0, -1, 0, 0},
    {"fmax(nan,1)", F2(fmax), qnan, 1, 1, 0, 0},
    {"fmin(-0,0)", F2(fmin), -0.0, 0.0, -0.0, 0, 0},
    {"fmax(-0,0)", F2(fmax), -0.0, 0.0, 0.0, 0, 0},
    {"fdim(1,3)", F2(fdim), 1, 3, 0.0, 0, 0},
    {"fdim(max,-max)", F2(fdim), DBL_MAX, -DBL_MAX, inf, ERANGE, FE_OVERFLOW},
    {"fabs(-0)", F1(fabs), -0.0, 0, 0.0, 0, 0},
};

bool same(double a, double b)
{
    if (a != a || b != b)
        return a != a && b != b;
    return memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(annex_f_special_cases_with_errno_and_flags)
{
    for (const row &r : rows) {
        th::set_case(r.name);
        feclearexcept(FE_ALL_EXCEPT);
        errno = 0;
        double got = r.f(r.x, r.y);
        int error = errno, flags = fetestexcept(FLAGS);
        CHECK(same(got, r.want));
        CHECK_EQ(error, r.error);
        CHECK_EQ(flags, r.flags);
    }
}

TEST(nearest_integer_functions_honour_the_rounding_mode)
{
    const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
    const double want[4][2] = {{2, -2}, {2, -3}, {3, -2}, {2, -2}};  // for 2.5 and -2.5
    for (int m = 0; m < 4; ++m) {
        th::set_case(modes[m]);
        fesetround(modes[m]);
        CHECK(rint(2.5) == want[m][0]);
        CHECK(rint(-2.5) == want[m][1]);
        CHECK_EQ(lrint(2.5), static_cast<long>(want[m][0]));
        CHECK_EQ(llrint(-2.5), static_cast<long long>(want[m][1]));
        CHECK(rintf(2.5f) == static_cast<float>(want[m][0]));
        CHECK(rintl(-2.5L) == static_cast<long double>(want[m][1]));
        CHECK_EQ(lrintl(2.5L), static_cast<long>(want[m][0]));
        feclearexcept(FE_ALL_EXCEPT);
        CHECK(nearbyint(-2.5) == want[m][1]);
        CHECK(nearbyintl(2.5L) == want[m][0]);
        CHECK_EQ(fetestexcept(FE_INEXACT), 0);
        CHECK(rint(2.5) == want[m][0]);
        CHECK_EQ(fetestexcept(FE_INEXACT), FE_INEXACT);
        // round, trunc, floor and ceil ignore it
        CHECK(round(2.5) == 3);
        CHECK(trunc(-2.5) == -2);
    }
    fesetround(FE_TONEAREST);
}

TEST(out_of_range_conversions_are_domain_errors)
{
    errno = 0;
    feclearexcept(FE_ALL_EXCEPT);
    CHECK_EQ(lround(1e300), -9223372036854775807L - 1);
    CHECK_EQ(errno, EDOM);
    CHECK_EQ(fetestexcept(FE_INVALID), FE_INVALID);
    errno = 0;
    CHECK_EQ(lrint(__builtin_nan("")), -9223372036854775807L - 1);
    CHECK_EQ(errno, EDOM);
    errno = 0;
    CHECK_EQ(llroundl(-0x1p70L), -9223372036854775807LL - 1);
    CHECK_EQ(errno, EDOM);
    errno = 0;
    CHECK_EQ(lround(-2.5), -3L);
    CHECK_EQ(errno, 0);
}

TEST(integer_results_of_the_manipulation_functions)
{
    int e = 0;
    CHECK(frexp(8.0, &e) == 0.5);
    CHECK_EQ(e, 4);
    CHECK(frexp(0x1p-1074, &e) == 0.5);
    CHECK_EQ(e, -1073);
    CHECK(frexpl(-0x1p-16445L, &e) == -0.5L);
    CHECK_EQ(e, -16444);
    CHECK(frexpf(3.0f, &e) == 0.75f);
    CHECK_EQ(e, 2);
    double whole = 0;
    CHECK(modf(-3.5, &whole) == -0.5);
    CHECK(whole == -3);
    CHECK(same(modf(-inf, &whole), -0.0));
    CHECK(whole == -inf);
    int q = 0;
    CHECK(remquo(7, 2, &q) == -1);
    CHECK_EQ(q & 7, 4);
    CHECK(remquo(-7, 2, &q) == 1);
    CHECK_EQ(q, -4);
    CHECK(remquo(10.5, 1, &q) == 0.5);
    CHECK_EQ(q, 2);
    errno = 0;
    feclearexcept(FE_ALL_EXCEPT);
    CHECK_EQ(ilogb(0.0), FP_ILOGB0);
    CHECK_EQ(errno, EDOM);
    CHECK_EQ(fetestexcept(FE_INVALID), FE_INVALID);
    CHECK_EQ(ilogb(0x1p-1074), -1074);
    CHECK_EQ(ilogbl(0x1p-16445L), -16445);
    CHECK_EQ(ilogbf(-3.0f), 1);
    double n = nan("0x10");
    unsigned long bits;
    memcpy(&bits, &n, sizeof bits);
    CHECK_EQ(bits, 0x7ff8000000000010UL);
}

TEST(float_and_long_double_special_cases)
{
    errno = 0;
    feclearexcept(FE_ALL_EXCEPT);
    CHECK(logf(0.0f) == -__builtin_inff());
    CHECK_EQ(errno, ERANGE);
    CHECK_EQ(fetestexcept(FLAGS), FE_DIVBYZERO);
    errno = 0;
    feclearexcept(FE_ALL_EXCEPT);
    CHECK(sqrtf(-1.0f) != sqrtf(-1.0f));
    CHECK_EQ(errno, EDOM);
    CHECK_EQ(fetestexcept(FLAGS), FE_INVALID);
    errno = 0;
    feclearexcept(FE_ALL_EXCEPT);
    CHECK(expl(20000.0L) == __builtin_infl());
    CHECK_EQ(errno, ERANGE);
    CHECK_EQ(fetestexcept(FLAGS), FE_OVERFLOW);
    errno = 0;
    feclearexcept(FE_ALL_EXCEPT);
    CHECK(powl(-0.0L, -1.0L) == -__builtin_infl());
    CHECK_EQ(errno, ERANGE);
    CHECK_EQ(fetestexcept(FLAGS), FE_DIVBYZERO);
    CHECK(powf(-1.0f, __builtin_inff()) == 1.0f);
    CHECK(erfcf(-6.0f) == 2.0f);
    CHECK(atan2l(-0.0L, -0.0L) == -3.141592653589793238462643383279502884L);
    CHECK(sinl(1e4000L) != 0);
    CHECK(cbrtl(-27.0L) == -3.0L);
    CHECK(hypotl(3.0L, 4.0L) == 5.0L);
    CHECK(tgammal(21.0L) == 2432902008176640000.0L);
    CHECK(exp2l(-16445.0L) == 0x1p-16445L);
    CHECK(log2l(0x1p-16445L) == -16445.0L);
    CHECK(fmal(0x1.0000000000000002p0L, 0x1.0000000000000004p0L, -1.0L) == 0x1.8000000000000002p-62L);
    CHECK(fmaf(0x1.000002p0f, 0x1.000004p0f, -1.0f) == 0x1.800002p-22f);
    CHECK(fmaf(0x1.000002p0f, 0x1.000002p0f, -1.0f) == 0x1p-22f);  // a tie, to even
}

TEST(classification_macros)
{
    CHECK_EQ(fpclassify(0x1p-1074), FP_SUBNORMAL);
    CHECK_EQ(fpclassify(-0.0f), FP_ZERO);
    CHECK_EQ(fpclassify(1.0L), FP_NORMAL);
    CHECK_EQ(fpclassify(inf), FP_INFINITE);
    CHECK_EQ(fpclassify(qnan), FP_NAN);
    CHECK(isnan(qnan) && !isnan(inf));
    CHECK(isinf(-inf) && !isinf(DBL_MAX));
    CHECK(isfinite(DBL_MAX) && !isfinite(qnan));
    CHECK(isnormal(DBL_MIN) && !isnormal(DBL_MIN / 2));
    CHECK(signbit(-0.0) && !signbit(0.0f) && signbit(-qnan));
    feclearexcept(FE_ALL_EXCEPT);
    CHECK(!isless(qnan, 1.0) && !isgreater(qnan, 1.0) && isunordered(qnan, 1.0));
    CHECK(islessgreater(1.0, 2.0) && !islessgreater(1.0, 1.0));
    CHECK(isgreaterequal(2.0L, 1.0L) && islessequal(1.0f, 1.0f));
    CHECK_EQ(fetestexcept(FE_INVALID), 0);
    CHECK_EQ(math_errhandling, MATH_ERRNO | MATH_ERREXCEPT);
    CHECK(HUGE_VAL == inf && HUGE_VALF == __builtin_inff() && INFINITY == inf);
    CHECK(isnan(NAN));
}
