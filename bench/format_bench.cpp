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

namespace {

using namespace format_values;

void snprintf_s(benchmark::State &state, snprintf_fn fn)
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

FORMAT_PAIR(snprintf_d);
FORMAT_PAIR(snprintf_x);
FORMAT_PAIR(snprintf_s);
FORMAT_PAIR(snprintf_f);
FORMAT_PAIR(snprintf_e);
FORMAT_PAIR(snprintf_g);

}  // namespace
