// The float functions of one argument that float_sweep runs over every
// bit pattern, shared by the guest (which calls them) and the host (which
// judges them): each name, the double function of the same name, and
// whether it is meant to be correctly rounded.
#ifndef TESTS_MATH_FLOAT_SWEEP_H
#define TESTS_MATH_FLOAT_SWEEP_H

#define FLOAT_SWEEP_LIST(X)                                                                    \
    X(expf, exp, 1) X(exp2f, exp2, 1) X(exp10f, exp10, 1) X(expm1f, expm1, 1) X(logf, log, 1)  \
    X(log2f, log2, 1) X(log10f, log10, 1) X(log1pf, log1p, 1) X(sinf, sin, 1) X(cosf, cos, 1)  \
    X(tanf, tan, 1) X(asinf, asin, 1) X(acosf, acos, 1) X(atanf, atan, 1) X(sinhf, sinh, 1)    \
    X(coshf, cosh, 1) X(tanhf, tanh, 1) X(asinhf, asinh, 1) X(acoshf, acosh, 1)                \
    X(atanhf, atanh, 1) X(cbrtf, cbrt, 1) X(sqrtf, sqrt, 1) X(floorf, floor, 1)                 \
    X(ceilf, ceil, 1) X(truncf, trunc, 1) X(roundf, round, 1) X(rintf, rint, 1)                 \
    X(nearbyintf, nearbyint, 1) X(erff, erf, 0) X(erfcf, erfc, 0) X(tgammaf, tgamma, 0)        \
    X(lgammaf, lgamma, 0)

#endif
