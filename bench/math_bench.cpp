// This library's maths functions against the host C library's, on the
// same ordinary arguments in one run: each pair "f/os" and "f/host" is
// reported as a ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#define MATH_BENCH_D1(X)                                                                       \
    X(exp, -700, 700) X(exp2, -1000, 1000) X(exp10, -300, 300) X(expm1, -5, 5) X(log, 1e-300, 1e300) \
    X(log2, 1e-300, 1e300) X(log10, 1e-300, 1e300) X(log1p, -0.9, 100) X(sin, -10, 10)          \
    X(cos, -10, 10) X(tan, -10, 10) X(asin, -1, 1) X(acos, -1, 1) X(atan, -100, 100)            \
    X(sinh, -20, 20) X(cosh, -20, 20) X(tanh, -10, 10) X(asinh, -1e6, 1e6) X(acosh, 1, 1e6)     \
    X(atanh, -0.99, 0.99) X(cbrt, -1e100, 1e100) X(sqrt, 0, 1e300) X(erf, -5, 5) X(erfc, -5, 20) \
    X(tgamma, 0.1, 170) X(lgamma, 0.1, 1e6) X(j0, 0, 100) X(y0, 0.1, 100) X(floor, -1e6, 1e6)   \
    X(rint, -1e6, 1e6) X(round, -1e6, 1e6) X(trunc, -1e6, 1e6)
#define MATH_BENCH_D2(X) X(pow, 0.01, 100) X(atan2, -100, 100) X(hypot, -1e10, 1e10) X(fmod, -1e6, 1e6)
#define MATH_BENCH_F1(X)                                                                        \
    X(expf, -80, 80) X(logf, 1e-30f, 1e30f) X(sinf, -10, 10) X(cosf, -10, 10) X(tanf, -10, 10)   \
    X(atanf, -100, 100) X(cbrtf, -1e10f, 1e10f) X(tanhf, -10, 10) X(erff, -5, 5)                 \
    X(exp2f, -120, 120) X(exp10f, -35, 35) X(expm1f, -5, 5) X(log2f, 1e-30f, 1e30f)              \
    X(log10f, 1e-30f, 1e30f) X(log1pf, -0.9, 100) X(asinf, -1, 1) X(acosf, -1, 1)                \
    X(sinhf, -20, 20) X(coshf, -20, 20) X(asinhf, -1e6, 1e6) X(acoshf, 1, 1e6) X(atanhf, -0.99, 0.99)
#define MATH_BENCH_F2(X) X(powf, 0.01, 100) X(atan2f, -100, 100) X(hypotf, -1e10, 1e10)
#define MATH_BENCH_L1(X)                                                                         \
    X(expl, -700, 700) X(exp2l, -1000, 1000) X(logl, 1e-300, 1e300) X(log2l, 1e-300, 1e300)      \
    X(log10l, 1e-300, 1e300) X(sinl, -10, 10) X(cosl, -10, 10) X(tanl, -10, 10) X(atanl, -100, 100) \
    X(exp10l, -300, 300) X(expm1l, -5, 5) X(log1pl, -0.9, 100) X(asinl, -1, 1) X(acosl, -1, 1)    \
    X(sinhl, -20, 20) X(coshl, -20, 20) X(tanhl, -10, 10) X(asinhl, -1e6, 1e6) X(acoshl, 1, 1e6)  \
    X(atanhl, -0.99, 0.99) X(cbrtl, -1e100, 1e100) X(erfl, -5, 5) X(tgammal, 0.1, 170)
#define MATH_BENCH_L2(X) X(powl, 0.01, 100) X(atan2l, -100, 100) X(hypotl, -1e10, 1e10)
// The special functions beyond the lists above; jn and yn of order 5.
#define MATH_BENCH_SPECIAL_D1(X) X(j1, 0, 100) X(y1, 0.1, 100)
#define MATH_BENCH_SPECIAL_F1(X)                                                                 \
    X(erfcf, -5, 20) X(tgammaf, 0.1, 34) X(lgammaf, 0.1, 1e6) X(j0f, 0, 100) X(j1f, 0, 100)      \
    X(y0f, 0.1, 100) X(y1f, 0.1, 100)
#define MATH_BENCH_ORDER(X) X(jn, 0, 100) X(yn, 0.1, 100)

#define DECLARE_D1(f, lo, hi) extern "C" double os_##f(double);
#define DECLARE_D2(f, lo, hi) extern "C" double os_##f(double, double);
#define DECLARE_F1(f, lo, hi) extern "C" float os_##f(float);
#define DECLARE_F2(f, lo, hi) extern "C" float os_##f(float, float);
#define DECLARE_L1(f, lo, hi) extern "C" long double os_##f(long double);
#define DECLARE_L2(f, lo, hi) extern "C" long double os_##f(long double, long double);
MATH_BENCH_D1(DECLARE_D1)
MATH_BENCH_D2(DECLARE_D2)
MATH_BENCH_F1(DECLARE_F1)
MATH_BENCH_F2(DECLARE_F2)
MATH_BENCH_L1(DECLARE_L1)
MATH_BENCH_L2(DECLARE_L2)
MATH_BENCH_SPECIAL_D1(DECLARE_D1)
MATH_BENCH_SPECIAL_F1(DECLARE_F1)
#define DECLARE_ORDER(f, lo, hi) extern "C" double os_##f(int, double);
MATH_BENCH_ORDER(DECLARE_ORDER)

// The prefixing renamed the compiler's 128-bit division helpers too; they
// are the host's.
extern "C" unsigned __int128 os___umodti3(unsigned __int128 a, unsigned __int128 b) { return a % b; }
extern "C" unsigned __int128 os___udivti3(unsigned __int128 a, unsigned __int128 b) { return a / b; }
extern "C" unsigned __int128 os___udivmodti4(unsigned __int128 a, unsigned __int128 b, unsigned __int128 *r)
{
    if (r)
        *r = a % b;
    return a / b;
}

namespace {

constexpr size_t VALUES = 256;

uint64_t next_random(uint64_t &x)
{
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
}

// Arguments spread over [lo, hi] (logarithmically when both ends are
// positive and far apart).
template <typename T> std::vector<T> arguments(double lo, double hi)
{
    std::vector<T> v;
    uint64_t x = 88172645463325252ull;
    bool logarithmic = lo > 0 && hi / lo > 1e6;
    for (size_t i = 0; i < VALUES; ++i) {
        double u = double(next_random(x) % 1000000007) / 1000000007.0;
        double a = logarithmic ? std::exp(std::log(lo) + u * (std::log(hi) - std::log(lo))) : lo + (hi - lo) * u;
        v.push_back(static_cast<T>(a));
    }
    return v;
}

template <typename T, typename F> void run1(benchmark::State &state, F f, const std::vector<T> &args)
{
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(args[i]));
        i = (i + 1) % VALUES;
    }
}

template <typename T, typename F>
void run2(benchmark::State &state, F f, const std::vector<T> &a, const std::vector<T> &b)
{
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(a[i], b[(i * 7 + 3) % VALUES]));
        i = (i + 1) % VALUES;
    }
}

// Through pointers the compiler cannot see through.
template <typename P> P hide(P p)
{
    P volatile v = p;
    return v;
}

#define PAIR1(f, T, lo, hi, host)                                                          \
    void f##_os(benchmark::State &s)                                                       \
    {                                                                                      \
        static const std::vector<T> a = arguments<T>(lo, hi);                              \
        run1(s, hide(&os_##f), a);                                                         \
    }                                                                                      \
    void f##_host(benchmark::State &s)                                                     \
    {                                                                                      \
        static const std::vector<T> a = arguments<T>(lo, hi);                              \
        run1(s, hide(static_cast<T (*)(T)>(&::host)), a);                                  \
    }                                                                                      \
    BENCHMARK(f##_os)->Name(#f "/os");                                                     \
    BENCHMARK(f##_host)->Name(#f "/host");
#define PAIR_D1(f, lo, hi) PAIR1(f, double, lo, hi, f)
#define PAIR_F1(f, lo, hi) PAIR1(f, float, lo, hi, f)
#define PAIR_L1(f, lo, hi) PAIR1(f, long double, lo, hi, f)
#define PAIR2(f, T, lo, hi)                                                                \
    void f##_os(benchmark::State &s)                                                       \
    {                                                                                      \
        static const std::vector<T> a = arguments<T>(lo, hi);                              \
        run2(s, hide(&os_##f), a, a);                                                      \
    }                                                                                      \
    void f##_host(benchmark::State &s)                                                     \
    {                                                                                      \
        static const std::vector<T> a = arguments<T>(lo, hi);                              \
        run2(s, hide(static_cast<T (*)(T, T)>(&::f)), a, a);                               \
    }                                                                                      \
    BENCHMARK(f##_os)->Name(#f "/os");                                                     \
    BENCHMARK(f##_host)->Name(#f "/host");
#define PAIR_D2(f, lo, hi) PAIR2(f, double, lo, hi)
#define PAIR_F2(f, lo, hi) PAIR2(f, float, lo, hi)
#define PAIR_L2(f, lo, hi) PAIR2(f, long double, lo, hi)

MATH_BENCH_D1(PAIR_D1)
MATH_BENCH_D2(PAIR_D2)
MATH_BENCH_F1(PAIR_F1)
MATH_BENCH_F2(PAIR_F2)
MATH_BENCH_L1(PAIR_L1)
MATH_BENCH_L2(PAIR_L2)
MATH_BENCH_SPECIAL_D1(PAIR_D1)
MATH_BENCH_SPECIAL_F1(PAIR_F1)

// f(5, x) for jn and yn.
template <typename F> void run_order(benchmark::State &state, F f, const std::vector<double> &args)
{
    run1(state, [f](double x) { return f(5, x); }, args);
}
#define PAIR_ORDER(f, lo, hi)                                                              \
    void f##_os(benchmark::State &s)                                                       \
    {                                                                                      \
        static const std::vector<double> a = arguments<double>(lo, hi);                    \
        run_order(s, hide(&os_##f), a);                                                    \
    }                                                                                      \
    void f##_host(benchmark::State &s)                                                     \
    {                                                                                      \
        static const std::vector<double> a = arguments<double>(lo, hi);                    \
        run_order(s, hide(static_cast<double (*)(int, double)>(&::f)), a);                 \
    }                                                                                      \
    BENCHMARK(f##_os)->Name(#f "/os");                                                     \
    BENCHMARK(f##_host)->Name(#f "/host");
MATH_BENCH_ORDER(PAIR_ORDER)

}  // namespace
