// The general allocator (linked with LAYERS general): memory taken back,
// merged and reused; the interfaces' rules; the library's own users giving
// back what they took.  The cases share the heap; each frees what it takes,
// so each starts with the top at 0.
#include <errno.h>
#include <malloc.h>
#include <regex.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "libc/mem/general/general.h"
#include "libc/mem/heap.h"
#include "tests/harness/harness.h"
#include "tests/mem/pattern.h"

using libc::general_heap_top;
using libc::heap_size;

namespace {

constexpr size_t SIZE_MAX_ = ~static_cast<size_t>(0);

bool all_zero(const void *p, size_t n)
{
    const unsigned char *b = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != 0)
            return false;
    return true;
}

}  // namespace

TEST(a_freed_block_is_reused)
{
    CHECK_EQ(general_heap_top(), 0u);
    void *p = malloc(100);
    void *guard = malloc(1);
    free(p);
    CHECK(malloc(100) == p);
    void *other = malloc(60);
    CHECK(other != p);  // p is in use again
    free(p);
    free(other);
    free(guard);
}

TEST(neighbours_merge_in_any_order)
{
    static const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto &order : orders) {
        th::set_case(order[0] * 100 + order[1] * 10 + order[2]);
        void *blocks[3];
        for (void *&b : blocks)
            b = malloc(1000);
        void *guard = malloc(16);
        for (int i : order)
            free(blocks[i]);
        // Three blocks of 1000 bytes and their headers make one.
        void *whole = malloc(3000);
        CHECK(whole == blocks[0]);
        free(whole);
        free(guard);
    }
    // Everything freed falls back to the arena's start.
    CHECK_EQ(general_heap_top(), 0u);
}

TEST(freeing_everything_leaves_one_block_of_the_whole_arena)
{
    void *blocks[200];
    for (int i = 0; i < 200; ++i)
        blocks[i] = malloc(static_cast<size_t>(i * 37 % 900 + 1));
    for (int i = 0; i < 200; i += 2)
        free(blocks[i]);
    for (int i = 1; i < 200; i += 2)
        free(blocks[i]);
    CHECK_EQ(general_heap_top(), 0u);
    void *all = malloc(heap_size() - 16);
    CHECK(all == libc::heap_arena + 16);
    free(all);
}

TEST(exhaustion_gives_enomem_and_the_program_goes_on)
{
    errno = 0;
    CHECK(malloc(heap_size()) == nullptr);
    CHECK_EQ(errno, ENOMEM);
    // Fill the arena with blocks of a 300th of it.
    size_t each = heap_size() / 300;
    static void *blocks[1024];
    size_t n = 0;
    errno = 0;
    while (n < 1024 && (blocks[n] = malloc(each)) != nullptr)
        ++n;
    CHECK_EQ(n, 299u);
    CHECK_EQ(errno, ENOMEM);
    errno = 0;
    CHECK(calloc(1, each) == nullptr);
    CHECK_EQ(errno, ENOMEM);
    // A realloc that cannot grow keeps the block.
    fill_pattern(blocks[0], each, 3);
    errno = 0;
    CHECK(realloc(blocks[0], 2 * each) == nullptr);
    CHECK_EQ(errno, ENOMEM);
    CHECK(holds_pattern(blocks[0], each, 3));
    free(blocks[5]);
    CHECK(malloc(each) == blocks[5]);
    for (size_t i = 0; i < n; ++i)
        free(blocks[i]);
    CHECK_EQ(general_heap_top(), 0u);
}

TEST(sizes_that_cannot_be_served)
{
    size_t sizes[] = {SIZE_MAX_, SIZE_MAX_ - 15, SIZE_MAX_ / 2, heap_size() - 15};
    for (size_t n : sizes) {
        th::set_case(static_cast<long>(n));
        errno = 0;
        CHECK(malloc(n) == nullptr);
        CHECK_EQ(errno, ENOMEM);
        errno = 0;
        CHECK(aligned_alloc(64, n) == nullptr);
        CHECK_EQ(errno, ENOMEM);
        errno = 0;
        CHECK(valloc(n) == nullptr);
        CHECK_EQ(errno, ENOMEM);
        errno = 0;
        CHECK(pvalloc(n) == nullptr);
        CHECK_EQ(errno, ENOMEM);
        void *out = &errno;
        CHECK_EQ(posix_memalign(&out, 64, n), ENOMEM);
        CHECK(out == &errno);
    }
    errno = 0;
    CHECK(calloc(SIZE_MAX_ / 2, 3) == nullptr);
    CHECK_EQ(errno, ENOMEM);
    void *p = malloc(10);
    errno = 0;
    CHECK(reallocarray(p, SIZE_MAX_ / 2, 3) == nullptr);
    CHECK_EQ(errno, ENOMEM);
    free(p);
    CHECK_EQ(general_heap_top(), 0u);
}

TEST(zero_sizes_give_distinct_blocks)
{
    void *a = malloc(0);
    void *b = malloc(0);
    void *c = calloc(0, 5);
    CHECK(a != nullptr && b != nullptr && c != nullptr);
    CHECK(a != b && b != c && a != c);
    CHECK(malloc_usable_size(a) >= 1);
    // realloc(p, 0) is realloc(p, 1): p itself here, still to be freed.
    void *d = malloc(100);
    CHECK(realloc(d, 0) == d);
    CHECK_EQ(malloc_usable_size(d), 16u);
    free(d);
    free(a);
    free(b);
    free(c);
    void *e = realloc(nullptr, 0);
    CHECK(e != nullptr);
    free(e);
    CHECK_EQ(general_heap_top(), 0u);
}

TEST(malloc_blocks_are_16_byte_aligned_and_hold_their_size)
{
    size_t sizes[] = {1, 15, 16, 17, 24, 31, 32, 33, 100, 511, 512, 513, 4095, 4096, 70000};
    void *blocks[sizeof sizes / sizeof sizes[0]];
    for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
        th::set_case(static_cast<long>(sizes[i]));
        blocks[i] = malloc(sizes[i]);
        CHECK(multiple_of(blocks[i], 16));
        CHECK(malloc_usable_size(blocks[i]) >= sizes[i]);
        CHECK(malloc_usable_size(blocks[i]) < sizes[i] + 32);
        fill_pattern(blocks[i], malloc_usable_size(blocks[i]), static_cast<unsigned char>(i));
    }
    for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
        th::set_case(static_cast<long>(sizes[i]));
        CHECK(holds_pattern(blocks[i], malloc_usable_size(blocks[i]), static_cast<unsigned char>(i)));
        free(blocks[i]);
    }
    CHECK_EQ(malloc_usable_size(nullptr), 0u);
    CHECK_EQ(general_heap_top(), 0u);
}

TEST(calloc_zeroes_reused_memory)
{
    unsigned char *dirty = static_cast<unsigned char *>(malloc(5000));
    memset(dirty, 0xA5, 5000);
    void *guard = malloc(1);
    free(dirty);
    unsigned char *clean = static_cast<unsigned char *>(calloc(50, 100));
    CHECK(clean == dirty);
    CHECK(all_zero(clean, 5000));
    // Half over memory used before, half over memory never touched.
    free(clean);
    free(guard);
    unsigned char *used = static_cast<unsigned char *>(malloc(8000));
    memset(used, 0x5A, 8000);
    free(used);
    unsigned char *straddling = static_cast<unsigned char *>(calloc(1, 16000));
    CHECK(all_zero(straddling, 16000));
    free(straddling);
    CHECK_EQ(general_heap_top(), 0u);
}

TEST(realloc_grows_and_shrinks_in_place_when_it_can)
{
    // Into the top.
    unsigned char *p = static_cast<unsigned char *>(malloc(100));
    fill_pattern(p, 100, 1);
    CHECK(realloc(p, 5000) == p);
    CHECK(holds_pattern(p, 100, 1));
    CHECK(malloc_usable_size(p) >= 5000);
    // Shrinking keeps the block and gives the tail back.
    fill_pattern(p, 5000, 2);
    CHECK(realloc(p, 200) == p);
    CHECK(holds_pattern(p, 200, 2));
    unsigned char *q = static_cast<unsigned char *>(malloc(4000));
    CHECK(q > p && q < p + 5000);
    // Into a free neighbour: q is freed, p grows over it.
    void *guard = malloc(1);
    free(q);
    CHECK(realloc(p, 3000) == p);
    CHECK(holds_pattern(p, 200, 2));
    // A neighbour in use: the block moves, its bytes with it.
    unsigned char *r = static_cast<unsigned char *>(malloc(50));
    fill_pattern(r, 50, 3);
    unsigned char *after = static_cast<unsigned char *>(malloc(50));
    unsigned char *moved = static_cast<unsigned char *>(realloc(r, 6000));
    CHECK(moved != r);
    CHECK(holds_pattern(moved, 50, 3));
    // The old place is reused.
    CHECK(malloc(50) == r);
    free(r);
    free(moved);
    free(after);
    free(p);
    free(guard);
    CHECK_EQ(general_heap_top(), 0u);
}

TEST(aligned_forms_on_every_power_of_two_up_to_1_mib)
{
    for (size_t align = 1; align <= (size_t{1} << 20); align <<= 1) {
        th::set_case(static_cast<long>(align));
        void *guard = malloc(24);  // so the arena's start is not aligned by chance
        size_t n = align + 3;
        void *a = aligned_alloc(align, n);
        void *m = memalign(align, 10);
        void *pm = nullptr;
        int r = align >= sizeof(void *) ? posix_memalign(&pm, align, n) : -1;
        CHECK(a != nullptr && multiple_of(a, align) && malloc_usable_size(a) >= n);
        CHECK(m != nullptr && multiple_of(m, align) && malloc_usable_size(m) >= 10);
        if (align >= sizeof(void *)) {
            CHECK_EQ(r, 0);
            CHECK(pm != nullptr && multiple_of(pm, align) && malloc_usable_size(pm) >= n);
            if (pm != nullptr)
                fill_pattern(pm, n, 9);
        }
        fill_pattern(a, n, 7);
        fill_pattern(m, 10, 8);
        CHECK(holds_pattern(a, n, 7));
        CHECK(holds_pattern(m, 10, 8));
        if (pm != nullptr)
            CHECK(holds_pattern(pm, n, 9));
        free(a);
        free(m);
        free(pm);
        free(guard);
        CHECK_EQ(general_heap_top(), 0u);
    }
    void *v = valloc(1);
    void *pv = pvalloc(1);
    CHECK(multiple_of(v, 4096) && multiple_of(pv, 4096));
    CHECK(malloc_usable_size(pv) >= 4096);
    free(v);
    free(pv);
    CHECK_EQ(general_heap_top(), 0u);
}

TEST(bad_alignments_are_refused)
{
    size_t bad[] = {0, 3, 24, 48, 100};
    for (size_t align : bad) {
        th::set_case(static_cast<long>(align));
        errno = 0;
        CHECK(aligned_alloc(align, 16) == nullptr);
        CHECK_EQ(errno, EINVAL);
        errno = 0;
        CHECK(memalign(align, 16) == nullptr);
        CHECK_EQ(errno, EINVAL);
        void *out = &errno;
        CHECK_EQ(posix_memalign(&out, align, 16), EINVAL);
        CHECK(out == &errno);
    }
    void *out = &errno;
    CHECK_EQ(posix_memalign(&out, 4, 16), EINVAL);
    CHECK_EQ(posix_memalign(&out, 2, 16), EINVAL);
    CHECK(out == &errno);
    CHECK_EQ(general_heap_top(), 0u);
}

// Each of these would use up a 256 KiB arena that gives nothing back.
TEST(streams_give_back_their_record_and_buffer)
{
    for (int i = 0; i < 2000; ++i) {
        FILE *f = fopen("/tmp/general.txt", "w");
        CHECK(f != nullptr);
        if (f == nullptr)
            return;
        fputs("line\n", f);
        CHECK_EQ(fclose(f), 0);
    }
    for (int i = 0; i < 2000; ++i) {
        char *text = nullptr;
        size_t size = 0;
        FILE *f = open_memstream(&text, &size);
        for (int j = 0; j < 100; ++j)
            fputs("some words ", f);
        fclose(f);
        CHECK_EQ(size, 1100u);
        free(text);
    }
    CHECK_EQ(general_heap_top(), 0u);
}

TEST(getline_growth_reuses_freed_blocks)
{
    FILE *f = fopen("/tmp/lines.txt", "w");
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < i * 100; ++j)
            fputc('a' + j % 26, f);
        fputc('\n', f);
    }
    fclose(f);
    for (int round = 0; round < 100; ++round) {
        f = fopen("/tmp/lines.txt", "r");
        char *line = nullptr;
        size_t size = 0;
        long lines = 0;
        while (getline(&line, &size, f) > 0)
            ++lines;
        CHECK_EQ(lines, 40);
        free(line);
        fclose(f);
    }
    CHECK_EQ(general_heap_top(), 0u);
}

TEST(regfree_strdup_and_asprintf_give_back)
{
    size_t top_after_first = 0;
    for (int i = 0; i < 2000; ++i) {
        regex_t re;
        CHECK_EQ(regcomp(&re, "(a|b)*c[0-9]+", REG_EXTENDED), 0);
        CHECK_EQ(regexec(&re, "ababc42", 0, nullptr, 0), 0);
        regfree(&re);
        char *copy = strdup("a string to copy, long enough to matter");
        char *text = nullptr;
        CHECK(asprintf(&text, "%d %s", i, copy) > 0);
        free(copy);
        free(text);
        if (i == 0)
            top_after_first = general_heap_top();
    }
    // regexec keeps its one working block for later calls; nothing else
    // stays.
    CHECK(top_after_first > 0);
    CHECK_EQ(general_heap_top(), top_after_first);
}
