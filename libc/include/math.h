#ifndef _MATH_H
#define _MATH_H

#include <features.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Both are evaluated in their own type on x86-64 (FLT_EVAL_METHOD 0). */
typedef float float_t;
typedef double double_t;

#define HUGE_VAL (__builtin_huge_val())
#define HUGE_VALF (__builtin_huge_valf())
#define HUGE_VALL (__builtin_huge_vall())
#define INFINITY (__builtin_inff())
#define NAN (__builtin_nanf(""))

#define FP_NAN 0
#define FP_INFINITE 1
#define FP_ZERO 2
#define FP_SUBNORMAL 3
#define FP_NORMAL 4

#define FP_ILOGB0 (-2147483647 - 1)
#define FP_ILOGBNAN (-2147483647 - 1)

/* Every function reports errors both ways: errno (EDOM, ERANGE) and the
 * floating-point exception flags of <fenv.h>. */
#define MATH_ERRNO 1
#define MATH_ERREXCEPT 2
#define math_errhandling (MATH_ERRNO | MATH_ERREXCEPT)

#define fpclassify(x) __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, x)
#define isfinite(x) __builtin_isfinite(x)
#define isinf(x) __builtin_isinf_sign(x)
#define isnan(x) __builtin_isnan(x)
#define isnormal(x) __builtin_isnormal(x)
#define signbit(x) __builtin_signbit(x)

#define isgreater(x, y) __builtin_isgreater(x, y)
#define isgreaterequal(x, y) __builtin_isgreaterequal(x, y)
#define isless(x, y) __builtin_isless(x, y)
#define islessequal(x, y) __builtin_islessequal(x, y)
#define islessgreater(x, y) __builtin_islessgreater(x, y)
#define isunordered(x, y) __builtin_isunordered(x, y)

/* One declaration of NAME in each of the three types: NAME, NAMEf, NAMEl. */
#define __OSLIBC_MATH1(name) \
    double name(double); float name##f(float); long double name##l(long double);
#define __OSLIBC_MATH2(name) \
    double name(double, double); float name##f(float, float); \
    long double name##l(long double, long double);

__OSLIBC_MATH1(acos)
__OSLIBC_MATH1(asin)
__OSLIBC_MATH1(atan)
__OSLIBC_MATH2(atan2)
__OSLIBC_MATH1(cos)
__OSLIBC_MATH1(sin)
__OSLIBC_MATH1(tan)
__OSLIBC_MATH1(acosh)
__OSLIBC_MATH1(asinh)
__OSLIBC_MATH1(atanh)
__OSLIBC_MATH1(cosh)
__OSLIBC_MATH1(sinh)
__OSLIBC_MATH1(tanh)
__OSLIBC_MATH1(exp)
__OSLIBC_MATH1(exp2)
__OSLIBC_MATH1(expm1)
double frexp(double, int *);
float frexpf(float, int *);
long double frexpl(long double, int *);
int ilogb(double);
int ilogbf(float);
int ilogbl(long double);
double ldexp(double, int);
float ldexpf(float, int);
long double ldexpl(long double, int);
__OSLIBC_MATH1(log)
__OSLIBC_MATH1(log10)
__OSLIBC_MATH1(log1p)
__OSLIBC_MATH1(log2)
__OSLIBC_MATH1(logb)
double modf(double, double *);
float modff(float, float *);
long double modfl(long double, long double *);
double scalbn(double, int);
float scalbnf(float, int);
long double scalbnl(long double, int);
double scalbln(double, long);
float scalblnf(float, long);
long double scalblnl(long double, long);
__OSLIBC_MATH1(cbrt)
__OSLIBC_MATH1(fabs)
__OSLIBC_MATH2(hypot)
__OSLIBC_MATH2(pow)
__OSLIBC_MATH1(sqrt)
__OSLIBC_MATH1(erf)
__OSLIBC_MATH1(erfc)
__OSLIBC_MATH1(lgamma)
__OSLIBC_MATH1(tgamma)
__OSLIBC_MATH1(ceil)
__OSLIBC_MATH1(floor)
__OSLIBC_MATH1(nearbyint)
__OSLIBC_MATH1(rint)
long lrint(double);
long lrintf(float);
long lrintl(long double);
long long llrint(double);
long long llrintf(float);
long long llrintl(long double);
__OSLIBC_MATH1(round)
long lround(double);
long lroundf(float);
long lroundl(long double);
long long llround(double);
long long llroundf(float);
long long llroundl(long double);
__OSLIBC_MATH1(trunc)
__OSLIBC_MATH2(fmod)
__OSLIBC_MATH2(remainder)
double remquo(double, double, int *);
float remquof(float, float, int *);
long double remquol(long double, long double, int *);
__OSLIBC_MATH2(copysign)
double nan(const char *);
float nanf(const char *);
long double nanl(const char *);
__OSLIBC_MATH2(nextafter)
double nexttoward(double, long double);
float nexttowardf(float, long double);
long double nexttowardl(long double, long double);
__OSLIBC_MATH2(fdim)
__OSLIBC_MATH2(fmax)
__OSLIBC_MATH2(fmin)
double fma(double, double, double);
float fmaf(float, float, float);
long double fmal(long double, long double, long double);

#if __OSLIBC_XOPEN || __OSLIBC_MISC
#define M_E 2.7182818284590452354
#define M_LOG2E 1.4426950408889634074
#define M_LOG10E 0.43429448190325182765
#define M_LN2 0.69314718055994530942
#define M_LN10 2.30258509299404568402
#define M_PI 3.14159265358979323846
#define M_PI_2 1.57079632679489661923
#define M_PI_4 0.78539816339744830962
#define M_1_PI 0.31830988618379067154
#define M_2_PI 0.63661977236758134308
#define M_2_SQRTPI 1.12837916709551257390
#define M_SQRT2 1.41421356237309504880
#define M_SQRT1_2 0.70710678118654752440
#define MAXFLOAT 0x1.fffffep+127f

/* Bessel functions of the first and second kinds. */
double j0(double);
double j1(double);
double jn(int, double);
double y0(double);
double y1(double);
double yn(int, double);

/* The sign of the gamma function at lgamma's last argument. */
extern int signgam;
#endif

#if __OSLIBC_MISC
double lgamma_r(double, int *);
float lgammaf_r(float, int *);
long double lgammal_r(long double, int *);
#endif

#if __OSLIBC_GNU
void sincos(double, double *, double *);
void sincosf(float, float *, float *);
void sincosl(long double, long double *, long double *);
__OSLIBC_MATH1(exp10)
float j0f(float);
float j1f(float);
float jnf(int, float);
float y0f(float);
float y1f(float);
float ynf(int, float);
long double j0l(long double);
long double j1l(long double);
long double jnl(int, long double);
long double y0l(long double);
long double y1l(long double);
long double ynl(int, long double);
#endif

#undef __OSLIBC_MATH1
#undef __OSLIBC_MATH2

#ifdef __cplusplus
}
#endif

#endif
