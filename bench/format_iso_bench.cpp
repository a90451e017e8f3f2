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

namespace {

using namespace format_values;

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

// Far from 1 the exact expansion is long: doubles near 1e-300 and long
// doubles near 1e±4000.
void iso_snprintf_e_tiny(benchmark::State &state, snprintf_fn fn)
{
    static std::vector<double> values;
    if (values.empty())
        for (double v : doubles())
            values.push_back(v * 1e-290);
    bench_values(state, fn, "%.17e", values);
}

void iso_snprintf_Lg_extreme(benchmark::State &state, snprintf_fn fn)
{
    static std::vector<long double> values;
    if (values.empty())
        for (size_t i = 0; i < 16; ++i)
            values.push_back((i % 2 ? 1e-4000L : 1e4000L) * (1.0L + i / 7.0L));
    bench_values(state, fn, "%Lg", values);
}

FORMAT_PAIR(iso_snprintf_d);
FORMAT_PAIR(iso_snprintf_s);
FORMAT_PAIR(iso_snprintf_g);
FORMAT_PAIR(iso_snprintf_g17);
FORMAT_PAIR(iso_snprintf_f);
FORMAT_PAIR(iso_snprintf_e_tiny);
FORMAT_PAIR(iso_snprintf_Lg_extreme);

}  // namespace
