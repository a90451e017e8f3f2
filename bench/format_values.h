// What the snprintf benchmarks share: the values they format (integers of
// every digit count, doubles over many magnitudes, strings of many
// lengths), the two sides, and the loop that times one format.
#ifndef BENCH_FORMAT_VALUES_H
#define BENCH_FORMAT_VALUES_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

namespace format_values {

constexpr size_t VALUES = 64;

// Integers of every digit count, half of them negative.
inline std::vector<int> integers()
{
    std::vector<int> v;
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < VALUES; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        int digits = int(i % 10);
        int value = int(x % 1000000000u);
        for (int d = 9; d > digits; --d)
            value /= 10;
        v.push_back(i % 2 ? -value : value);
    }
    return v;
}

// Doubles over many magnitudes, from 1e-6 to 1e12.
inline std::vector<double> doubles()
{
    std::vector<double> v;
    double scale = 1e-6;
    for (size_t i = 0; i < VALUES; ++i) {
        v.push_back((i % 2 ? -1.0 : 1.0) * scale * (1.0 + double(i) / 7.0));
        scale = scale >= 1e12 ? 1e-6 : scale * 10.0;
    }
    return v;
}

inline std::vector<std::string> strings()
{
    std::vector<std::string> v;
    for (size_t i = 0; i < VALUES; ++i)
        v.push_back(std::string(i % 24, char('a' + i % 26)));
    return v;
}

using snprintf_fn = int (*)(char *, size_t, const char *, ...);

// Formats values[i], i going round, into a 64-byte buffer.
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

}  // namespace format_values

extern "C" int os_snprintf(char *str, size_t size, const char *format, ...);

// The library's snprintf (the layer's, in a benchmark that links one) and
// the host's, through pointers the compiler cannot see through, so the
// host call is not turned into a built-in.
inline format_values::snprintf_fn volatile os_side = os_snprintf;
inline format_values::snprintf_fn volatile host_side = std::snprintf;

// A pair "NAME/os" and "NAME/host" of the workload NAME(state, fn).
#define FORMAT_PAIR(name)                                                                  \
    BENCHMARK_CAPTURE(format_values_run, name, name, &os_side)->Name(#name "/os");        \
    BENCHMARK_CAPTURE(format_values_run, name, name, &host_side)->Name(#name "/host")

inline void format_values_run(benchmark::State &state,
                              void (*workload)(benchmark::State &, format_values::snprintf_fn),
                              format_values::snprintf_fn volatile *side)
{
    workload(state, *side);
}

#endif
