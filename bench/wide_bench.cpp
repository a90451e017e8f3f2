// This library's multibyte conversions and wide classes against the host
// C library's, both in their C.UTF-8 locales, in one run: mbstowcs and
// wcstombs of 1 MiB of mixed UTF-8 text (three-fifths ASCII, the rest
// two-, three- and four-byte characters), and iswalpha over every code
// point.  Each pair "X/os" and "X/host" is reported as a ratio.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "tests/harness/host_compare.h"

extern "C" char *os_setlocale(int category, const char *locale);
extern "C" size_t os_mbstowcs(wchar_t *dst, const char *src, size_t n);
extern "C" size_t os_wcstombs(char *dst, const wchar_t *src, size_t n);
extern "C" int os_iswalpha(wint_t c);

namespace {

using host_compare::append_utf8;
using host_compare::next_random;

using mbstowcs_fn = size_t (*)(wchar_t *, const char *, size_t);
using wcstombs_fn = size_t (*)(char *, const wchar_t *, size_t);
using iswalpha_fn = int (*)(wint_t);

struct side {
    mbstowcs_fn to_wide;
    wcstombs_fn to_multibyte;
    iswalpha_fn is_alpha;
    char *(*set_locale)(int, const char *);
};

// Through a volatile object the compiler cannot see through.
const side volatile_sides[2] = {
    {os_mbstowcs, os_wcstombs, os_iswalpha, os_setlocale},
    {std::mbstowcs, std::wcstombs, std::iswalpha, std::setlocale},
};
const side *volatile os_side = &volatile_sides[0];
const side *volatile host_side = &volatile_sides[1];

// os_setlocale and the host's take the same LC_ALL: both libraries use
// Linux's category numbers.
void use_utf8(const side &s)
{
    if (s.set_locale(LC_ALL, "C.UTF-8") == nullptr)
        std::abort();
}

const std::string &mixed_text()
{
    static const std::string text = [] {
        std::string t;
        uint64_t x = 88172645463325252ull;
        while (t.size() < (1u << 20) - 4) {
            uint64_t r = next_random(x);
            unsigned kind = r % 20;
            uint32_t c = kind < 12 ? 0x20 + uint32_t(r >> 8) % 0x5F
                         : kind < 16 ? 0xA0 + uint32_t(r >> 8) % 0x700
                         : kind < 19 ? 0x3041 + uint32_t(r >> 8) % 0x5000
                                     : 0x1F300 + uint32_t(r >> 8) % 0x300;
            append_utf8(t, c);
        }
        return t;
    }();
    return text;
}

void to_wide(benchmark::State &state, const side *const volatile &which)
{
    const side &s = *which;
    use_utf8(s);
    const std::string &text = mixed_text();
    std::vector<wchar_t> out(text.size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.to_wide(out.data(), text.c_str(), out.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void to_multibyte(benchmark::State &state, const side *const volatile &which)
{
    const side &s = *which;
    use_utf8(s);
    const std::string &text = mixed_text();
    std::vector<wchar_t> wide(text.size() + 1);
    size_t n = s.to_wide(wide.data(), text.c_str(), wide.size());
    if (n == size_t(-1))
        std::abort();
    std::vector<char> out(text.size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.to_multibyte(out.data(), wide.data(), out.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void alpha_over_all_code_points(benchmark::State &state, const side *const volatile &which)
{
    const side &s = *which;
    use_utf8(s);
    for (auto _ : state) {
        unsigned count = 0;
        for (wint_t c = 0; c <= 0x10FFFF; ++c)
            count += s.is_alpha(c) != 0;
        benchmark::DoNotOptimize(count);
    }
}

}  // namespace

#define WIDE_PAIR(name)                                                \
    BENCHMARK_CAPTURE(name, os, os_side)->Name(#name "/os");           \
    BENCHMARK_CAPTURE(name, host, host_side)->Name(#name "/host")

WIDE_PAIR(to_wide);
WIDE_PAIR(to_multibyte);
WIDE_PAIR(alpha_over_all_code_points);
