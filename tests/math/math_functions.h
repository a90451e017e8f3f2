// The functions math_compare checks, shared by the guest (which calls
// them) and the host (which computes MPFR's answer): each name, its
// argument types and how close it must be.
#ifndef TESTS_MATH_FUNCTIONS_H
#define TESTS_MATH_FUNCTIONS_H

#include <string.h>

namespace math_functions {

// d: double, f: float, l: long double; 1 or 2 arguments (fma has 3); n2:
// an int order (sent as a double) and a double, for jn and yn.
enum class shape { d1, d2, d3, f1, f2, f3, l1, l2, n2 };

// How the answer is judged: correctly rounded (1: bit for bit) or within
// 1 ulp (0), or within 1 ulp but next to a zero, where its error is only
// reported (2: the long double Bessel functions beyond their tables).
struct function_info {
    const char *name;
    shape kind;
    bool correctly_rounded;
};

#define MATH_FUNCTION_LIST(X)                                                       \
    X(exp, d1, 1) X(exp2, d1, 1) X(exp10, d1, 1) X(expm1, d1, 1) X(log, d1, 1)       \
    X(log2, d1, 1) X(log10, d1, 1) X(log1p, d1, 1) X(pow, d2, 1) X(sin, d1, 1)       \
    X(cos, d1, 1) X(tan, d1, 1) X(asin, d1, 1) X(acos, d1, 1) X(atan, d1, 1)         \
    X(atan2, d2, 1) X(sinh, d1, 1) X(cosh, d1, 1) X(tanh, d1, 1) X(asinh, d1, 1)     \
    X(acosh, d1, 1) X(atanh, d1, 1) X(cbrt, d1, 1) X(hypot, d2, 1) X(sqrt, d1, 1)    \
    X(fma, d3, 1) X(fmod, d2, 1) X(remainder, d2, 1) X(rint, d1, 1)                  \
    X(erf, d1, 0) X(erfc, d1, 0) X(tgamma, d1, 0) X(lgamma, d1, 0) X(j0, d1, 0)      \
    X(j1, d1, 0) X(y0, d1, 0) X(y1, d1, 0) X(jn, n2, 0) X(yn, n2, 0)                                           \
    X(expf, f1, 1) X(exp2f, f1, 1) X(exp10f, f1, 1) X(expm1f, f1, 1) X(logf, f1, 1)  \
    X(log2f, f1, 1) X(log10f, f1, 1) X(log1pf, f1, 1) X(powf, f2, 1) X(sinf, f1, 1)  \
    X(cosf, f1, 1) X(tanf, f1, 1) X(asinf, f1, 1) X(acosf, f1, 1) X(atanf, f1, 1)    \
    X(atan2f, f2, 1) X(sinhf, f1, 1) X(coshf, f1, 1) X(tanhf, f1, 1)                 \
    X(asinhf, f1, 1) X(acoshf, f1, 1) X(atanhf, f1, 1) X(cbrtf, f1, 1)               \
    X(hypotf, f2, 1) X(sqrtf, f1, 1) X(fmaf, f3, 1) X(erff, f1, 0) X(erfcf, f1, 0)   \
    X(tgammaf, f1, 0) X(lgammaf, f1, 0) X(j0f, f1, 0) X(j1f, f1, 0) X(y0f, f1, 0)    \
    X(y1f, f1, 0)                                                                    \
    X(expl, l1, 0) X(exp2l, l1, 0) X(exp10l, l1, 0) X(expm1l, l1, 0) X(logl, l1, 0)  \
    X(log2l, l1, 0) X(log10l, l1, 0) X(log1pl, l1, 0) X(powl, l2, 0) X(sinl, l1, 0)  \
    X(cosl, l1, 0)                                                                   \
    X(tanl, l1, 0) X(asinl, l1, 0) X(acosl, l1, 0) X(atanl, l1, 0) X(atan2l, l2, 0)  \
    X(sinhl, l1, 0) X(coshl, l1, 0) X(tanhl, l1, 0) X(asinhl, l1, 0)                 \
    X(acoshl, l1, 0) X(atanhl, l1, 0) X(cbrtl, l1, 0) X(hypotl, l2, 0)              \
    X(sqrtl, l1, 1) X(erfl, l1, 0) X(erfcl, l1, 0) X(tgammal, l1, 0) X(lgammal, l1, 0)  \
    X(j0l, l1, 2) X(j1l, l1, 2) X(y0l, l1, 2) X(y1l, l1, 2)

// The correctly rounded double functions' exact last step, which the
// guest answers as exact_NAME by calling the library's internal entry
// directly, for arguments that reach it (others go to NAME itself).
#define MATH_EXACT_LIST(E)                                                          \
    E(exp, d1) E(exp2, d1) E(exp10, d1) E(expm1, d1) E(log, d1) E(log2, d1)          \
    E(log10, d1) E(log1p, d1) E(pow, d2) E(sin, d1) E(cos, d1) E(tan, d1)            \
    E(asin, d1) E(acos, d1) E(atan, d1) E(atan2, d2) E(sinh, d1) E(cosh, d1)         \
    E(tanh, d1) E(asinh, d1) E(acosh, d1) E(atanh, d1) E(cbrt, d1) E(hypot, d2)

// The float forms' last step: exact_NAMEf, of shape f1 or f2.
#define MATH_FLOAT_SHAPE(kind) MATH_FLOAT_SHAPE_##kind
#define MATH_FLOAT_SHAPE_d1 f1
#define MATH_FLOAT_SHAPE_d2 f2

// Whether NAME(x[, y]) reaches the last step: finite, inside the domain
// and past the function's own answers for tiny and huge arguments.
inline bool reaches_exact_step(const char *name, double x, double y)
{
    struct range {
        const char *name;
        double low, high, smallest;  // low < x < high, |x| >= smallest
    };
    const double M = 1.7976931348623157e308;
    static const range ranges[] = {
        {"exp", -745.1, 709.7, 0x1p-54}, {"exp2", -1074.9, 1023.9, 0x1p-54},
        {"exp10", -323.6, 308.2, 0x1p-56}, {"expm1", -40, 709.7, 0x1p-54},
        {"log", 0, M, 0}, {"log2", 0, M, 0}, {"log10", 0, M, 0}, {"log1p", -1, M, 0x1p-54},
        {"sin", -M, M, 0x1p-26}, {"cos", -M, M, 0x1p-27}, {"tan", -M, M, 0x1p-27},
        {"asin", -1, 1, 0x1p-26}, {"acos", -1, 1, 0}, {"atan", -M, M, 0x1p-27},
        {"sinh", -710.4, 710.4, 0x1p-26}, {"cosh", -710.4, 710.4, 0x1p-27},
        {"tanh", -22, 22, 0x1p-27}, {"asinh", -M, M, 0x1p-26}, {"acosh", 1, M, 0},
        {"atanh", -1, 1, 0x1p-27}, {"cbrt", -M, M, 0},
    };
    bool x_finite = x - x == 0, y_finite = y - y == 0;
    if (strcmp(name, "pow") == 0) {
        double ay = y < 0 ? -y : y;
        bool integer = ay < 0x1p62 && static_cast<double>(static_cast<long>(y)) == y;
        return x_finite && y_finite && x != 0 && y != 0 && ay <= 0x1p64 && (x > 0 || integer);
    }
    if (strcmp(name, "atan2") == 0 || strcmp(name, "hypot") == 0)
        return x_finite && y_finite && x != 0 && y != 0;
    for (const range &r : ranges)
        if (strcmp(name, r.name) == 0)
            return x_finite && x > r.low && x < r.high && x != 0 && (x < 0 ? -x : x) >= r.smallest;
    return false;
}

}  // namespace math_functions

#endif
