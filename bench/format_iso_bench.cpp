// The ISO layer's snprintf against the host C library's, formatting the
// same values into a 64-byte buffer in one run: integers with %d, strings
// with %s, and doubles with %g, %.17g and %f, every digit exact on both
// sides.  Each pair "iso_snprintf_X/os" and "iso_snprintf_X/host" is
// reported as a ratio.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/format_values.h"

extern "C" int os_snprintf(char *str, size_t size, const char *format, ...);

namespace {

using namespace format_values;

using snprintf_fn = int (*)(char *, size_t, const char *, ...);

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

void iso_snprintf_d(benchmark::State &state, snprintf_fn fn)
{
    static const std::vector<int> values = integers();
    bench_values(state, fn, "%d", values);
}

void iso_snprintf_s(benchmark::State &state, snprintf_fn fn)
{
    static const std::vector<std::string> texts = strings();
    static std::vector<const char *> values;
    if (values.empty())
        for (const std::string &s : texts)
            values.push_back(s.c_str());
    bench_values(state, fn, "name=%s;", values);
}

void iso_snprintf_g(benchmark::State &state, snprintf_fn fn)
{
    static const std::vector<double> values = doubles();
    bench_values(state, fn, "%g", values);
}

void iso_snprintf_g17(benchmark::State &state, snprintf_fn fn)
{
    static const std::vector<double> values = doubles();
    bench_values(state, fn, "%.17g", values);
}

void iso_snprintf_f(benchmark::State &state, snprintf_fn fn)
{
    static const std::vector<double> values = doubles();
    bench_values(state, fn, "%f", values);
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

FORMAT_PAIR(iso_snprintf_d);
FORMAT_PAIR(iso_snprintf_s);
FORMAT_PAIR(iso_snprintf_g);
FORMAT_PAIR(iso_snprintf_g17);
FORMAT_PAIR(iso_snprintf_f);

}  // namespace
