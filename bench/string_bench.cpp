// This library's memcpy, memset and its searches and comparisons against
// the host C library's, over the same inputs in one run.  Each pair
// "F/N/os" and "F/N/host" is reported as a ratio; the searches and
// comparisons are measured in both sets of rules: "F/N" with the
// library's own (libc.a: never a byte past what the result depends on),
// "F/iso/N" with the iso layer's (libc-iso.a: whole 16-byte blocks).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

extern "C" {
void *os_memcpy(void *dst, const void *src, size_t n);
void *os_memset(void *s, int c, size_t n);
size_t os_strlen(const char *s);
int os_strcmp(const char *a, const char *b);
// Declared with the const result of C++'s memchr, so both sides share one
// pointer type; the calling convention is the same.
const void *os_memchr(const void *s, int c, size_t n);
const void *os_memrchr(const void *s, int c, size_t n);
const char *os_strchr(const char *s, int c);
int os_memcmp(const void *a, const void *b, size_t n);
// The iso layer's, prefixed osiso_.
size_t osiso_strlen(const char *s);
int osiso_strcmp(const char *a, const char *b);
const void *osiso_memchr(const void *s, int c, size_t n);
const void *osiso_memrchr(const void *s, int c, size_t n);
const char *osiso_strchr(const char *s, int c);
int osiso_memcmp(const void *a, const void *b, size_t n);
}

namespace {

// Calls go through pointers the compiler cannot see through, so neither
// side is inlined or folded into a built-in.
struct functions {
    void *(*volatile memcpy_fn)(void *, const void *, size_t);
    void *(*volatile memset_fn)(void *, int, size_t);
    size_t (*volatile strlen_fn)(const char *);
    int (*volatile strcmp_fn)(const char *, const char *);
    const void *(*volatile memchr_fn)(const void *, int, size_t);
    const void *(*volatile memrchr_fn)(const void *, int, size_t);
    const char *(*volatile strchr_fn)(const char *, int);
    int (*volatile memcmp_fn)(const void *, const void *, size_t);
};

// memrchr is the host C library's extension, declared by its <string.h>.
const void *host_memrchr(const void *s, int c, size_t n) { return ::memrchr(s, c, n); }

functions os_side = {os_memcpy, os_memset, os_strlen, os_strcmp, os_memchr, os_memrchr, os_strchr, os_memcmp};
functions iso_side = {os_memcpy, os_memset, osiso_strlen, osiso_strcmp, osiso_memchr, osiso_memrchr,
                      osiso_strchr, osiso_memcmp};
functions host_side = {std::memcpy, std::memset, std::strlen, std::strcmp,
                       static_cast<const void *(*)(const void *, int, size_t)>(std::memchr), host_memrchr,
                       static_cast<const char *(*)(const char *, int)>(std::strchr), std::memcmp};

// A text of n - 1 non-zero bytes and its terminator.
std::vector<char> text_of(size_t n)
{
    std::vector<char> t(n);
    for (size_t i = 0; i + 1 < n; ++i)
        t[i] = char('a' + i % 26);
    t[n - 1] = 0;
    return t;
}

// Source and destination lie in one block, 64-byte aligned and 2 KiB + 64
// bytes apart: far from equal modulo 4 KiB, so neither side's loads are
// held up by stores to an address that only looks the same (4 KiB
// aliasing).
struct copy_buffers {
    std::vector<char> block;
    char *src;
    char *dst;
    explicit copy_buffers(size_t n) : block(2 * n + 8192)
    {
        uintptr_t start = (reinterpret_cast<uintptr_t>(block.data()) + 63) & ~uintptr_t(63);
        src = reinterpret_cast<char *>(start);
        size_t apart = (n + 4095) / 4096 * 4096 + 2048 + 64;
        dst = src + apart;
        for (size_t i = 0; i < n; ++i)
            src[i] = char('a' + i % 26);
    }
};

void bench_memcpy(benchmark::State &state, const functions *f, size_t n)
{
    copy_buffers b(n);
    auto fn = f->memcpy_fn;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn(b.dst, b.src, n));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

void bench_memset(benchmark::State &state, const functions *f, size_t n)
{
    copy_buffers b(n);
    auto fn = f->memset_fn;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn(b.dst, 'x', n));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

void bench_strlen(benchmark::State &state, const functions *f, size_t n)
{
    std::vector<char> s = text_of(n);
    auto fn = f->strlen_fn;
    for (auto _ : state)
        benchmark::DoNotOptimize(fn(s.data()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

// Equal texts: the comparison runs to the terminator.
void bench_strcmp(benchmark::State &state, const functions *f, size_t n)
{
    std::vector<char> a = text_of(n), b = text_of(n);
    auto fn = f->strcmp_fn;
    for (auto _ : state)
        benchmark::DoNotOptimize(fn(a.data(), b.data()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

// An absent byte: the search covers all n bytes.
void bench_memchr(benchmark::State &state, const functions *f, size_t n)
{
    std::vector<char> s = text_of(n);
    auto fn = f->memchr_fn;
    for (auto _ : state)
        benchmark::DoNotOptimize(fn(s.data(), '#', n));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

// An absent byte, searched from the end.
void bench_memrchr(benchmark::State &state, const functions *f, size_t n)
{
    std::vector<char> s = text_of(n);
    auto fn = f->memrchr_fn;
    for (auto _ : state)
        benchmark::DoNotOptimize(fn(s.data(), '#', n));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

// An absent byte: the search runs to the terminator.
void bench_strchr(benchmark::State &state, const functions *f, size_t n)
{
    std::vector<char> s = text_of(n);
    auto fn = f->strchr_fn;
    for (auto _ : state)
        benchmark::DoNotOptimize(fn(s.data(), '#'));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

// Equal blocks, the second one byte off the first's alignment: the
// comparison covers all n bytes.
void bench_memcmp(benchmark::State &state, const functions *f, size_t n)
{
    std::vector<char> a = text_of(n + 1), b(n + 2);
    memcpy(b.data() + 1, a.data(), n);
    auto fn = f->memcmp_fn;
    for (auto _ : state)
        benchmark::DoNotOptimize(fn(a.data(), b.data() + 1, n));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

using bench_fn = void (*)(benchmark::State &, const functions *, size_t);

// "name/n/os" and "name/n/host" for each size n.
void register_pairs(const char *name, bench_fn fn, std::initializer_list<size_t> sizes, const functions *os = &os_side)
{
    for (size_t n : sizes) {
        std::string base = std::string(name) + "/" + std::to_string(n);
        benchmark::RegisterBenchmark((base + "/os").c_str(), fn, os, n);
        benchmark::RegisterBenchmark((base + "/host").c_str(), fn, &host_side, n);
    }
}

// Both sets of rules: "name/N" and "name/iso/N".
void register_both(const char *name, bench_fn fn, std::initializer_list<size_t> sizes)
{
    register_pairs(name, fn, sizes);
    register_pairs((std::string(name) + "/iso").c_str(), fn, sizes, &iso_side);
}

bool register_all()
{
    const std::initializer_list<size_t> copy_sizes = {16, 256, 4096, size_t(1) << 20};
    const std::initializer_list<size_t> search_sizes = {16, 256, 4096};
    register_pairs("memcpy", bench_memcpy, copy_sizes);
    register_pairs("memset", bench_memset, copy_sizes);
    register_both("strlen", bench_strlen, search_sizes);
    register_both("strchr", bench_strchr, search_sizes);
    register_both("strcmp", bench_strcmp, search_sizes);
    register_both("memchr", bench_memchr, search_sizes);
    register_both("memrchr", bench_memrchr, search_sizes);
    register_both("memcmp", bench_memcmp, search_sizes);
    return true;
}

const bool registered = register_all();

}  // namespace
