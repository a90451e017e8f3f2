// This library's strtod and sscanf against the host C library's, reading
// the same texts in one run: strtod of doubles printed with 17, 10 and 6
// significant digits, and sscanf("%d %lf %s") of a line with an integer,
// a double and a word.  Each pair "X/os" and "X/host" is reported as a
// ratio.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" double os_strtod(const char *nptr, char **endptr);
extern "C" int os_sscanf(const char *str, const char *format, ...);

namespace {

using strtod_fn = double (*)(const char *, char **);
using sscanf_fn = int (*)(const char *, const char *, ...);

// Through pointers the compiler cannot see through.
strtod_fn volatile os_strtod_side = os_strtod;
strtod_fn volatile host_strtod_side = std::strtod;
sscanf_fn volatile os_sscanf_side = os_sscanf;
sscanf_fn volatile host_sscanf_side = std::sscanf;

constexpr size_t VALUES = 64;

uint64_t next_random(uint64_t &x)
{
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
}

// Doubles from 1e-10 to 1e12 and both signs, printed with the given
// number of significant digits.
std::vector<std::string> double_texts(int digits)
{
    std::vector<std::string> v;
    uint64_t x = 88172645463325252ull;
    double scale = 1e-10;
    for (size_t i = 0; i < VALUES; ++i) {
        double mantissa = 1.0 + double(next_random(x) % 1000000007) / 1000000007.0 * 9.0;
        double value = (i % 2 ? -1.0 : 1.0) * mantissa * scale;
        scale = scale >= 1e12 ? 1e-10 : scale * 10.0;
        char text[64];
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        v.push_back(text);
    }
    return v;
}

// Lines of an integer, a double and a word.
std::vector<std::string> lines()
{
    std::vector<std::string> v;
    uint64_t x = 2463534242ull;
    std::vector<std::string> doubles = double_texts(10);
    for (size_t i = 0; i < VALUES; ++i) {
        long n = long(next_random(x) % 2000000) - 1000000;
        std::string word(1 + i % 12, char('a' + i % 26));
        v.push_back(std::to_string(n) + " " + doubles[i] + " " + word);
    }
    return v;
}

void bench_strtod(benchmark::State &state, strtod_fn fn, const std::vector<std::string> &texts)
{
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn(texts[i].c_str(), nullptr));
        i = (i + 1) % texts.size();
    }
}

void strtod_17(benchmark::State &state, strtod_fn fn)
{
    static const std::vector<std::string> texts = double_texts(17);
    bench_strtod(state, fn, texts);
}

void strtod_10(benchmark::State &state, strtod_fn fn)
{
    static const std::vector<std::string> texts = double_texts(10);
    bench_strtod(state, fn, texts);
}

void strtod_6(benchmark::State &state, strtod_fn fn)
{
    static const std::vector<std::string> texts = double_texts(6);
    bench_strtod(state, fn, texts);
}

void sscanf_d_lf_s(benchmark::State &state, sscanf_fn fn)
{
    static const std::vector<std::string> texts = lines();
    size_t i = 0;
    int n = 0;
    double d = 0;
    char word[32];
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn(texts[i].c_str(), "%d %lf %s", &n, &d, word));
        benchmark::ClobberMemory();
        i = (i + 1) % texts.size();
    }
}

void strtod_os(benchmark::State &state, void (*workload)(benchmark::State &, strtod_fn))
{
    workload(state, os_strtod_side);
}

void strtod_host(benchmark::State &state, void (*workload)(benchmark::State &, strtod_fn))
{
    workload(state, host_strtod_side);
}

void sscanf_os(benchmark::State &state, void (*workload)(benchmark::State &, sscanf_fn))
{
    workload(state, os_sscanf_side);
}

void sscanf_host(benchmark::State &state, void (*workload)(benchmark::State &, sscanf_fn))
{
    workload(state, host_sscanf_side);
}

#define STRTOD_PAIR(name)                                        \
    BENCHMARK_CAPTURE(strtod_os, name, name)->Name(#name "/os"); \
    BENCHMARK_CAPTURE(strtod_host, name, name)->Name(#name "/host")

STRTOD_PAIR(strtod_17);
STRTOD_PAIR(strtod_10);
STRTOD_PAIR(strtod_6);
BENCHMARK_CAPTURE(sscanf_os, sscanf_d_lf_s, sscanf_d_lf_s)->Name("sscanf_d_lf_s/os");
BENCHMARK_CAPTURE(sscanf_host, sscanf_d_lf_s, sscanf_d_lf_s)->Name("sscanf_d_lf_s/host");

}  // namespace
