// The general allocator (layer general) against the host C library's
// malloc, the same work through both in one run:
//   mixed        a random workload of blocks from 1 byte to 1 MiB (mostly
//                small), freed and resized (to half to one and a half
//                times, or a fresh size) at random; reports, for this
//                library, the peak arena use over the peak of live bytes
//   binary_trees binary trees of 16-byte nodes built, walked and freed
//   realloc_growth  64 buffers grown one byte at a time, in turn, to 2 KiB
// Each pair "X/os" and "X/host" is reported as a ratio.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
void *os_malloc(size_t n);
void os_free(void *p);
void *os_realloc(void *p, size_t n);
}
size_t os_general_heap_peak() asm("os__ZN4libc17general_heap_peakEv");
size_t os_general_heap_top() asm("os__ZN4libc16general_heap_topEv");

namespace {

struct allocator {
    void *(*malloc)(size_t);
    void (*free)(void *);
    void *(*realloc)(void *, size_t);
};

allocator volatile os_side = {os_malloc, os_free, os_realloc};
allocator volatile host_side = {std::malloc, std::free, std::realloc};

allocator load(allocator volatile *side) { return {side->malloc, side->free, side->realloc}; }

struct random_state {
    uint64_t x = 0x9E3779B97F4A7C15ull;
    uint64_t below(uint64_t n)
    {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x % n;
    }
};

size_t random_size(random_state &r)
{
    uint64_t c = r.below(10000);
    if (c < 9500)
        return 1 + r.below(256);
    if (c < 9945)
        return 257 + r.below(16384 - 256);
    if (c < 9995)
        return 16385 + r.below(131072 - 16384);
    return 131073 + r.below(1048576 - 131072);
}

// Touches a block's first and last bytes, as a program using it would.
void touch(void *p, size_t n)
{
    unsigned char *b = static_cast<unsigned char *>(p);
    b[0] = 1;
    b[n - 1] = 2;
}

constexpr size_t SLOTS = 2048;
constexpr int MIXED_OPS = 200000;

// The mixed workload once; returns the peak of live bytes.
size_t mixed_workload(const allocator &a)
{
    static void *blocks[SLOTS];
    static size_t sizes[SLOTS];
    random_state r;
    size_t live = 0, peak = 0;
    for (int i = 0; i < MIXED_OPS; ++i) {
        size_t k = r.below(SLOTS);
        if (blocks[k] == nullptr) {
            size_t n = random_size(r);
            blocks[k] = a.malloc(n);
            sizes[k] = n;
            touch(blocks[k], n);
            live += n;
        } else if (r.below(100) < 60) {
            a.free(blocks[k]);
            blocks[k] = nullptr;
            live -= sizes[k];
        } else {
            size_t n = r.below(4) == 0 ? random_size(r) : 1 + sizes[k] / 2 + r.below(sizes[k] + 64);
            if (n > 1048576)
                n = 1048576;
            blocks[k] = a.realloc(blocks[k], n);
            touch(blocks[k], n);
            live += n - sizes[k];
            sizes[k] = n;
        }
        if (live > peak)
            peak = live;
    }
    for (size_t k = 0; k < SLOTS; ++k) {
        a.free(blocks[k]);
        blocks[k] = nullptr;
    }
    return peak;
}

void bench_mixed(benchmark::State &state, allocator volatile *side)
{
    allocator a = load(side);
    size_t peak_live = 0;
    for (auto _ : state)
        peak_live = mixed_workload(a);
    state.SetItemsProcessed(int64_t(state.iterations()) * MIXED_OPS);
    if (side == &os_side) {
        state.counters["peak_use/peak_live"] = double(os_general_heap_peak()) / double(peak_live);
        state.counters["top_after"] = double(os_general_heap_top());
    }
}

struct node {
    node *left;
    node *right;
};

node *build(const allocator &a, int depth)
{
    node *n = static_cast<node *>(a.malloc(sizeof(node)));
    if (depth > 0) {
        n->left = build(a, depth - 1);
        n->right = build(a, depth - 1);
    } else {
        n->left = n->right = nullptr;
    }
    return n;
}

long check_and_free(const allocator &a, node *n)
{
    long count = 1;
    if (n->left != nullptr)
        count += check_and_free(a, n->left) + check_and_free(a, n->right);
    a.free(n);
    return count;
}

constexpr int MAX_DEPTH = 14;

void bench_binary_trees(benchmark::State &state, allocator volatile *side)
{
    allocator a = load(side);
    long nodes = 0;
    for (auto _ : state) {
        node *long_lived = build(a, MAX_DEPTH);
        for (int depth = 4; depth <= MAX_DEPTH; depth += 2) {
            int trees = 1 << (MAX_DEPTH - depth + 4);
            for (int i = 0; i < trees; ++i)
                nodes += check_and_free(a, build(a, depth));
        }
        nodes += check_and_free(a, long_lived);
    }
    benchmark::DoNotOptimize(nodes);
    state.SetItemsProcessed(nodes);
}

constexpr int BUFFERS = 64;
constexpr int GROWTH = 2048;

void bench_realloc_growth(benchmark::State &state, allocator volatile *side)
{
    allocator a = load(side);
    for (auto _ : state) {
        char *buffers[BUFFERS] = {};
        for (int length = 1; length <= GROWTH; ++length) {
            for (char *&b : buffers) {
                b = static_cast<char *>(a.realloc(b, size_t(length)));
                b[length - 1] = char(length);
            }
        }
        for (char *b : buffers)
            a.free(b);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * BUFFERS * GROWTH);
}

bool register_all()
{
    benchmark::RegisterBenchmark("mixed/os", bench_mixed, &os_side);
    benchmark::RegisterBenchmark("mixed/host", bench_mixed, &host_side);
    benchmark::RegisterBenchmark("binary_trees/os", bench_binary_trees, &os_side);
    benchmark::RegisterBenchmark("binary_trees/host", bench_binary_trees, &host_side);
    benchmark::RegisterBenchmark("realloc_growth/os", bench_realloc_growth, &os_side);
    benchmark::RegisterBenchmark("realloc_growth/host", bench_realloc_growth, &host_side);
    return true;
}

bool registered = register_all();

}  // namespace
