#ifndef _TGMATH_H
#define _TGMATH_H

/* Type-generic maths: each macro calls the float, double, long double or
 * complex function its arguments' types choose (integers count as
 * double), and evaluates each argument once.  From C11 on (and with clang)
 * through _Generic, with gcc before C11 through __builtin_tgmath. */
#include <complex.h>
#include <math.h>

#ifndef __cplusplus

#if (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L) || defined(__clang__) || \
    !defined(__GNUC__) || __GNUC__ < 8

/* A zero of the type an argument brings to the choice. */
#define __TG_P(x)                                                                           \
    _Generic((x), float: 0.0f, long double: 0.0L, float _Complex: (float _Complex)0,        \
             double _Complex: (double _Complex)0, long double _Complex: (long double _Complex)0, \
             default: 0.0)
#define __TG_REAL(__fn, __t) \
    __extension__ _Generic((__t), float: __fn##f, long double: __fn##l, default: __fn)
#define __TG_BOTH(__fn, __cfn, __t)                                                          \
    __extension__ _Generic((__t), float: __fn##f, long double: __fn##l, float _Complex: __cfn##f, \
                           double _Complex: __cfn, long double _Complex: __cfn##l, default: __fn)
#define __TG_COMPLEX(__fn, __t)                                                               \
    __extension__ _Generic((__t), float: __fn##f, long double: __fn##l, float _Complex: __fn##f, \
                           long double _Complex: __fn##l, default: __fn)

#define acos(x) __TG_BOTH(acos, cacos, __TG_P(x))(x)
#define asin(x) __TG_BOTH(asin, casin, __TG_P(x))(x)
#define atan(x) __TG_BOTH(atan, catan, __TG_P(x))(x)
#define acosh(x) __TG_BOTH(acosh, cacosh, __TG_P(x))(x)
#define asinh(x) __TG_BOTH(asinh, casinh, __TG_P(x))(x)
#define atanh(x) __TG_BOTH(atanh, catanh, __TG_P(x))(x)
#define cos(x) __TG_BOTH(cos, ccos, __TG_P(x))(x)
#define sin(x) __TG_BOTH(sin, csin, __TG_P(x))(x)
#define tan(x) __TG_BOTH(tan, ctan, __TG_P(x))(x)
#define cosh(x) __TG_BOTH(cosh, ccosh, __TG_P(x))(x)
#define sinh(x) __TG_BOTH(sinh, csinh, __TG_P(x))(x)
#define tanh(x) __TG_BOTH(tanh, ctanh, __TG_P(x))(x)
#define exp(x) __TG_BOTH(exp, cexp, __TG_P(x))(x)
#define log(x) __TG_BOTH(log, clog, __TG_P(x))(x)
#define sqrt(x) __TG_BOTH(sqrt, csqrt, __TG_P(x))(x)
#define fabs(x) __TG_BOTH(fabs, cabs, __TG_P(x))(x)
#define pow(x, y) __TG_BOTH(pow, cpow, __TG_P(x) + __TG_P(y))(x, y)
#define cbrt(x) __TG_REAL(cbrt, __TG_P(x))(x)
#define ceil(x) __TG_REAL(ceil, __TG_P(x))(x)
#define erf(x) __TG_REAL(erf, __TG_P(x))(x)
#define erfc(x) __TG_REAL(erfc, __TG_P(x))(x)
#define exp2(x) __TG_REAL(exp2, __TG_P(x))(x)
#define expm1(x) __TG_REAL(expm1, __TG_P(x))(x)
#define floor(x) __TG_REAL(floor, __TG_P(x))(x)
#define ilogb(x) __TG_REAL(ilogb, __TG_P(x))(x)
#define lgamma(x) __TG_REAL(lgamma, __TG_P(x))(x)
#define llrint(x) __TG_REAL(llrint, __TG_P(x))(x)
#define llround(x) __TG_REAL(llround, __TG_P(x))(x)
#define log10(x) __TG_REAL(log10, __TG_P(x))(x)
#define log1p(x) __TG_REAL(log1p, __TG_P(x))(x)
#define log2(x) __TG_REAL(log2, __TG_P(x))(x)
#define logb(x) __TG_REAL(logb, __TG_P(x))(x)
#define lrint(x) __TG_REAL(lrint, __TG_P(x))(x)
#define lround(x) __TG_REAL(lround, __TG_P(x))(x)
#define nearbyint(x) __TG_REAL(nearbyint, __TG_P(x))(x)
#define rint(x) __TG_REAL(rint, __TG_P(x))(x)
#define round(x) __TG_REAL(round, __TG_P(x))(x)
#define tgamma(x) __TG_REAL(tgamma, __TG_P(x))(x)
#define trunc(x) __TG_REAL(trunc, __TG_P(x))(x)
#define atan2(x, y) __TG_REAL(atan2, __TG_P(x) + __TG_P(y))(x, y)
#define copysign(x, y) __TG_REAL(copysign, __TG_P(x) + __TG_P(y))(x, y)
#define fdim(x, y) __TG_REAL(fdim, __TG_P(x) + __TG_P(y))(x, y)
#define fmax(x, y) __TG_REAL(fmax, __TG_P(x) + __TG_P(y))(x, y)
#define fmin(x, y) __TG_REAL(fmin, __TG_P(x) + __TG_P(y))(x, y)
#define fmod(x, y) __TG_REAL(fmod, __TG_P(x) + __TG_P(y))(x, y)
#define hypot(x, y) __TG_REAL(hypot, __TG_P(x) + __TG_P(y))(x, y)
#define nextafter(x, y) __TG_REAL(nextafter, __TG_P(x) + __TG_P(y))(x, y)
#define remainder(x, y) __TG_REAL(remainder, __TG_P(x) + __TG_P(y))(x, y)
#define fma(x, y, z) __TG_REAL(fma, __TG_P(x) + __TG_P(y) + __TG_P(z))(x, y, z)
#define remquo(x, y, q) __TG_REAL(remquo, __TG_P(x) + __TG_P(y))(x, y, q)
#define frexp(x, e) __TG_REAL(frexp, __TG_P(x))(x, e)
#define ldexp(x, n) __TG_REAL(ldexp, __TG_P(x))(x, n)
#define scalbn(x, n) __TG_REAL(scalbn, __TG_P(x))(x, n)
#define scalbln(x, n) __TG_REAL(scalbln, __TG_P(x))(x, n)
#define nexttoward(x, y) __TG_REAL(nexttoward, __TG_P(x))(x, y)
#define carg(x) __TG_COMPLEX(carg, __TG_P(x))(x)
#define cimag(x) __TG_COMPLEX(cimag, __TG_P(x))(x)
#define conj(x) __TG_COMPLEX(conj, __TG_P(x))(x)
#define cproj(x) __TG_COMPLEX(cproj, __TG_P(x))(x)
#define creal(x) __TG_COMPLEX(creal, __TG_P(x))(x)

#else

#define acos(x) __builtin_tgmath(acosf, acos, acosl, cacosf, cacos, cacosl, x)
#define asin(x) __builtin_tgmath(asinf, asin, asinl, casinf, casin, casinl, x)
#define atan(x) __builtin_tgmath(atanf, atan, atanl, catanf, catan, catanl, x)
#define acosh(x) __builtin_tgmath(acoshf, acosh, acoshl, cacoshf, cacosh, cacoshl, x)
#define asinh(x) __builtin_tgmath(asinhf, asinh, asinhl, casinhf, casinh, casinhl, x)
#define atanh(x) __builtin_tgmath(atanhf, atanh, atanhl, catanhf, catanh, catanhl, x)
#define cos(x) __builtin_tgmath(cosf, cos, cosl, ccosf, ccos, ccosl, x)
#define sin(x) __builtin_tgmath(sinf, sin, sinl, csinf, csin, csinl, x)
#define tan(x) __builtin_tgmath(tanf, tan, tanl, ctanf, ctan, ctanl, x)
#define cosh(x) __builtin_tgmath(coshf, cosh, coshl, ccoshf, ccosh, ccoshl, x)
#define sinh(x) __builtin_tgmath(sinhf, sinh, sinhl, csinhf, csinh, csinhl, x)
#define tanh(x) __builtin_tgmath(tanhf, tanh, tanhl, ctanhf, ctanh, ctanhl, x)
#define exp(x) __builtin_tgmath(expf, exp, expl, cexpf, cexp, cexpl, x)
#define log(x) __builtin_tgmath(logf, log, logl, clogf, clog, clogl, x)
#define sqrt(x) __builtin_tgmath(sqrtf, sqrt, sqrtl, csqrtf, csqrt, csqrtl, x)
#define fabs(x) __builtin_tgmath(fabsf, fabs, fabsl, cabsf, cabs, cabsl, x)
#define pow(x, y) __builtin_tgmath(powf, pow, powl, cpowf, cpow, cpowl, x, y)
#define cbrt(x) __builtin_tgmath(cbrtf, cbrt, cbrtl, x)
#define ceil(x) __builtin_tgmath(ceilf, ceil, ceill, x)
#define erf(x) __builtin_tgmath(erff, erf, erfl, x)
#define erfc(x) __builtin_tgmath(erfcf, erfc, erfcl, x)
#define exp2(x) __builtin_tgmath(exp2f, exp2, exp2l, x)
#define expm1(x) __builtin_tgmath(expm1f, expm1, expm1l, x)
#define floor(x) __builtin_tgmath(floorf, floor, floorl, x)
#define ilogb(x) __builtin_tgmath(ilogbf, ilogb, ilogbl, x)
#define lgamma(x) __builtin_tgmath(lgammaf, lgamma, lgammal, x)
#define llrint(x) __builtin_tgmath(llrintf, llrint, llrintl, x)
#define llround(x) __builtin_tgmath(llroundf, llround, llroundl, x)
#define log10(x) __builtin_tgmath(log10f, log10, log10l, x)
#define log1p(x) __builtin_tgmath(log1pf, log1p, log1pl, x)
#define log2(x) __builtin_tgmath(log2f, log2, log2l, x)
#define logb(x) __builtin_tgmath(logbf, logb, logbl, x)
#define lrint(x) __builtin_tgmath(lrintf, lrint, lrintl, x)
#define lround(x) __builtin_tgmath(lroundf, lround, lroundl, x)
#define nearbyint(x) __builtin_tgmath(nearbyintf, nearbyint, nearbyintl, x)
#define rint(x) __builtin_tgmath(rintf, rint, rintl, x)
#define round(x) __builtin_tgmath(roundf, round, roundl, x)
#define tgamma(x) __builtin_tgmath(tgammaf, tgamma, tgammal, x)
#define trunc(x) __builtin_tgmath(truncf, trunc, truncl, x)
#define atan2(x, y) __builtin_tgmath(atan2f, atan2, atan2l, x, y)
#define copysign(x, y) __builtin_tgmath(copysignf, copysign, copysignl, x, y)
#define fdim(x, y) __builtin_tgmath(fdimf, fdim, fdiml, x, y)
#define fmax(x, y) __builtin_tgmath(fmaxf, fmax, fmaxl, x, y)
#define fmin(x, y) __builtin_tgmath(fminf, fmin, fminl, x, y)
#define fmod(x, y) __builtin_tgmath(fmodf, fmod, fmodl, x, y)
#define hypot(x, y) __builtin_tgmath(hypotf, hypot, hypotl, x, y)
#define nextafter(x, y) __builtin_tgmath(nextafterf, nextafter, nextafterl, x, y)
#define remainder(x, y) __builtin_tgmath(remainderf, remainder, remainderl, x, y)
#define fma(x, y, z) __builtin_tgmath(fmaf, fma, fmal, x, y, z)
#define remquo(x, y, q) __builtin_tgmath(remquof, remquo, remquol, x, y, q)
#define frexp(x, e) __builtin_tgmath(frexpf, frexp, frexpl, x, e)
#define ldexp(x, n) __builtin_tgmath(ldexpf, ldexp, ldexpl, x, n)
#define scalbn(x, n) __builtin_tgmath(scalbnf, scalbn, scalbnl, x, n)
#define scalbln(x, n) __builtin_tgmath(scalblnf, scalbln, scalblnl, x, n)
#define nexttoward(x, y) __builtin_tgmath(nexttowardf, nexttoward, nexttowardl, x, y)
#define carg(x) __builtin_tgmath(cargf, carg, cargl, x)
#define cimag(x) __builtin_tgmath(cimagf, cimag, cimagl, x)
#define conj(x) __builtin_tgmath(conjf, conj, conjl, x)
#define cproj(x) __builtin_tgmath(cprojf, cproj, cprojl, x)
#define creal(x) __builtin_tgmath(crealf, creal, creall, x)

#endif

#endif

#endif
