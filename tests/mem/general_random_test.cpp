// A long random workload on the general allocator: blocks of 1 byte to
// 1 MiB taken by every interface, each filled with a pattern of its own
// and checked before it is resized or freed.  MEM_RANDOM_OPS sets the
// number of operations (1000000 unless set; the long runs are by hand),
// MEM_RANDOM_SEED the seed.
#include <errno.h>
#include <malloc.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "libc/mem/general/general.h"
#include "libc/mem/heap.h"
#include "tests/harness/harness.h"

namespace {

constexpr size_t SLOTS = 2048;

struct slot {
    unsigned char *p;
    size_t n;
    uint64_t seed;
};

slot slots[SLOTS];

uint64_t state = 0x9E3779B97F4A7C15ull;

uint64_t next_random()
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

uint64_t below(uint64_t n) { return next_random() % n; }

// Mostly small blocks, now and then large ones, rarely up to 1 MiB.
size_t random_size()
{
    uint64_t r = below(10000);
    if (r < 9500)
        return 1 + below(256);
    if (r < 9945)
        return 257 + below(16384 - 256);
    if (r < 9995)
        return 16385 + below(131072 - 16384);
    return 131073 + below(1048576 - 131072);
}

uint64_t word_at(uint64_t seed, size_t i) { return seed ^ (i * 0x9E3779B97F4A7C15ull); }

void fill(unsigned char *p, size_t n, uint64_t seed)
{
    size_t words = n / 8;
    for (size_t i = 0; i < words; ++i) {
        uint64_t w = word_at(seed, i);
        memcpy(p + 8 * i, &w, 8);
    }
    uint64_t last = word_at(seed, words);
    memcpy(p + 8 * words, &last, n % 8);
}

// Whether the first n bytes still hold the pattern.
bool holds(const unsigned char *p, size_t n, uint64_t seed)
{
    size_t words = n / 8;
    for (size_t i = 0; i < words; ++i) {
        uint64_t w;
        memcpy(&w, p + 8 * i, 8);
        if (w != word_at(seed, i))
            return false;
    }
    uint64_t last = word_at(seed, words);
    return memcmp(p + 8 * words, &last, n % 8) == 0;
}

bool all_zero(const unsigned char *p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

unsigned long long environment_number(const char *name, unsigned long long otherwise)
{
    const char *text = getenv(name);
    return text == nullptr ? otherwise : strtoull(text, nullptr, 10);
}

struct tally {
    unsigned long long bad_pattern = 0, bad_zero = 0, bad_alignment = 0, bad_usable = 0,
                       refused = 0;
    size_t live = 0, peak_live = 0;
};

void take(slot &s, tally &t)
{
    size_t n = random_size();
    uint64_t kind = below(100);
    size_t align = 16;
    unsigned char *p;
    if (kind < 70) {
        p = static_cast<unsigned char *>(malloc(n));
    } else if (kind < 85) {
        p = static_cast<unsigned char *>(calloc(1, n));
        if (p != nullptr && !all_zero(p, n))
            ++t.bad_zero;
    } else if (kind < 95) {
        align = size_t{1} << below(13);
        p = static_cast<unsigned char *>(aligned_alloc(align, n));
    } else {
        p = static_cast<unsigned char *>(realloc(nullptr, n));
    }
    if (p == nullptr) {
        ++t.refused;
        return;
    }
    if (reinterpret_cast<uintptr_t>(p) % align != 0 || reinterpret_cast<uintptr_t>(p) % 16 != 0)
        ++t.bad_alignment;
    if (malloc_usable_size(p) < n)
        ++t.bad_usable;
    s = {p, n, next_random()};
    fill(p, n, s.seed);
    t.live += n;
}

void give_back_or_resize(slot &s, tally &t)
{
    if (!holds(s.p, s.n, s.seed))
        ++t.bad_pattern;
    t.live -= s.n;
    if (below(100) < 60) {
        free(s.p);
        s = {nullptr, 0, 0};
        return;
    }
    // Growth by up to three times, within 1 MiB, or a fresh size.
    size_t n = below(4) == 0 ? random_size() : s.n + below(2 * s.n + 64);
    if (n > 1048576)
        n = 1048576;
    unsigned char *p = static_cast<unsigned char *>(realloc(s.p, n));
    if (p == nullptr) {
        ++t.refused;
        t.live += s.n;
        return;
    }
    size_t kept = n < s.n ? n : s.n;
    if (!holds(p, kept, s.seed))
        ++t.bad_pattern;
    s = {p, n, next_random()};
    fill(p, n, s.seed);
    t.live += n;
}

}  // namespace

TEST(a_long_random_workload_keeps_every_byte)
{
    unsigned long long ops = environment_number("MEM_RANDOM_OPS", 1000000);
    state ^= environment_number("MEM_RANDOM_SEED", 1);
    tally t;
    for (unsigned long long i = 0; i < ops; ++i) {
        slot &s = slots[below(SLOTS)];
        if (s.p == nullptr)
            take(s, t);
        else
            give_back_or_resize(s, t);
        if (t.live > t.peak_live)
            t.peak_live = t.live;
    }
    for (slot &s : slots) {
        if (s.p != nullptr) {
            if (!holds(s.p, s.n, s.seed))
                ++t.bad_pattern;
            free(s.p);
            s = {nullptr, 0, 0};
        }
    }
    CHECK_EQ(t.bad_pattern, 0ull);
    CHECK_EQ(t.bad_zero, 0ull);
    CHECK_EQ(t.bad_alignment, 0ull);
    CHECK_EQ(t.bad_usable, 0ull);
    CHECK_EQ(t.refused, 0ull);
    printf("%llu operations: peak live %zu bytes, peak arena use %zu bytes\n", ops, t.peak_live,
           libc::general_heap_peak());
    // Everything given back: one block of nearly the whole arena.
    CHECK_EQ(libc::general_heap_top(), 0u);
    void *all = malloc(libc::heap_size() - 16);
    CHECK(all != nullptr);
    free(all);
}
