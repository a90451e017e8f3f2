// This library's qsort against the host C library's, sorting the same
// pseudo-random ints with the same comparison function in one run: 1000
// ints, and 100,000 (where the fixed gap table shows).  Each pair
// "qsort/N/os" and "qsort/N/host" is reported as a ratio.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" void os_qsort(void *base, size_t nmemb, size_t size, int (*compar)(const void *, const void *));

namespace {

using qsort_fn = void (*)(void *, size_t, size_t, int (*)(const void *, const void *));

qsort_fn volatile os_side = os_qsort;
qsort_fn volatile host_side = std::qsort;

int compare_ints(const void *a, const void *b)
{
    int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
    return x < y ? -1 : x > y;
}

std::vector<int> scrambled(size_t n)
{
    std::vector<int> v(n);
    uint32_t x = 2463534242u;
    for (auto &e : v) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        e = int(x >> 1);
    }
    return v;
}

// Each iteration sorts a fresh copy; the copy is not timed.
void bench_qsort(benchmark::State &state, qsort_fn volatile *side, size_t n)
{
    const std::vector<int> input = scrambled(n);
    std::vector<int> work(n);
    qsort_fn fn = *side;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), input.data(), n * sizeof(int));
        state.ResumeTiming();
        fn(work.data(), n, sizeof(int), compare_ints);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}

bool register_all()
{
    for (size_t n : {size_t(1000), size_t(100000)}) {
        std::string base = "qsort/" + std::to_string(n);
        auto *os = benchmark::RegisterBenchmark((base + "/os").c_str(), bench_qsort, &os_side, n);
        auto *host = benchmark::RegisterBenchmark((base + "/host").c_str(), bench_qsort, &host_side, n);
        os->Unit(benchmark::kMicrosecond);
        host->Unit(benchmark::kMicrosecond);
    }
    return true;
}

const bool registered = register_all();

}  // namespace
