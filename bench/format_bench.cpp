// This library's snprintf against the host C library's, formatting the
// same values into a 64-byte buffer in one run: integers with %d and %x,
// strings with %s, and doubles with %f, %e and %g.  Each pair
// "snprintf_X/os" and "snprintf_X/host" is reported as a ratio.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/format_values.h"

extern "C" int os_snprintf(char *str, size_t size, const char *format, ...);

namespace {

using namespace format_values;

using snprintf_fn = int (*)(char *, size_t, const char *, ...);

// Through a pointer the compiler cannot see through, so the host call is
// not turned into a built-in.
snprintf_fn volatile os_side = os_snprintf;
snprintf_fn volatile host_side = std::snprintf;

template <class T> void bench_values(benchmark::State &state, snprintf_fn fn, const char *format,
                                     const std::vector<T> &values)
{
    char buf[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn(buf, sizeof buf, format, values[i]));
        benchmark::ClobberMemory();
        i = (i + 1) % values.size();
    }
}

void bench_strings(benchmark::State &state, snprintf_fn fn)
{
    static const std::vector<std::string> values = strings();
    char buf[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn(buf, sizeof buf, "name=%s;", values[i].c_str()));
        benchmark::ClobberMemory();
        i = (i + 1) % values.size();
    }
}

void snprintf_d(benchmark::State &state, snprintf_fn fn)
{
    static const std::vector<int> values = integers();
    bench_values(state, fn, "%d", values);
}

void snprintf_x(benchmark::State &state, snprintf_fn fn)
{
    static const std::vector<int> values = integers();
    bench_values(state, fn, "%x", values);
}

void snprintf_f(benchmark::State &state, snprintf_fn fn)
{
    static const std::vector<double> values = doubles();
    bench_values(state, fn, "%f", values);
}

void snprintf_e(benchmark::State &state, snprintf_fn fn)
{
    static const std::vector<double> values = doubles();
    bench_values(state, fn, "%e", values);
}

void snprintf_g(benchmark::State &state, snprintf_fn fn)
{
    static const std::vector<double> values = doubles();
    bench_values(state, fn, "%g", values);
}

void snprintf_os(benchmark::State &state, void (*workload)(benchmark::State &, snprintf_fn))
{
    workload(state, os_side);
}

void snprintf_host(benchmark::State &state, void (*workload)(benchmark::State &, snprintf_fn))
{
    workload(state, host_side);
}

#define FORMAT_PAIR(name)                                       \
    BENCHMARK_CAPTURE(snprintf_os, name, name)->Name(#name "/os"); \
    BENCHMARK_CAPTURE(snprintf_host, name, name)->Name(#name "/host")

FORMAT_PAIR(snprintf_d);
FORMAT_PAIR(snprintf_x);
BENCHMARK_CAPTURE(snprintf_os, snprintf_s, bench_strings)->Name("snprintf_s/os");
BENCHMARK_CAPTURE(snprintf_host, snprintf_s, bench_strings)->Name("snprintf_s/host");
FORMAT_PAIR(snprintf_f);
FORMAT_PAIR(snprintf_e);
FORMAT_PAIR(snprintf_g);

}  // namespace
