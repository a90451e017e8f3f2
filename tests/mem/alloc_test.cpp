// The allocation rules over one arena.  The cases share the arena and run in
// order; none of them fills it (arena_full_test.cpp does).
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"
#include "tests/mem/pattern.h"

using libc::heap_arena;
using libc::heap_used;

namespace {

constexpr size_t SIZE_MAX_ = ~static_cast<size_t>(0);
constexpr size_t HALF = (SIZE_MAX_ >> 1) + 1;  // 2^63

unsigned char *free_position() { return heap_arena + heap_used; }

}  // namespace

TEST(malloc_carves_in_16_byte_steps_without_the_kernel)
{
    struct {
        size_t n;
        size_t advance;
    } cases[] = {{1, 16}, {1, 16}, {0, 16}, {15, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 48}, {100, 112}};
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        size_t before = heap_used;
        errno = 777;
        void *p = malloc(cases[i].n);
        CHECK(p == heap_arena + before);
        CHECK_EQ(heap_used - before, cases[i].advance);
        CHECK(multiple_of(p, 16));
        CHECK_EQ(errno, 777);
    }
    CHECK_EQ(th::calls_count(), 0);
}

TEST(calloc_zeroes_the_product_and_reserves_nothing_for_zero)
{
    // Dirty the free area first, so that only the clearing can make zeros.
    fill_pattern(free_position(), 64, 0xA1);
    unsigned char *p = static_cast<unsigned char *>(calloc(3, 5));
    CHECK(p != nullptr);
    bool zero = true;
    for (int i = 0; i < 15; ++i)
        zero = zero && p[i] == 0;
    CHECK(zero);
    CHECK_EQ(p[15], static_cast<unsigned char>(0xA1 + 15 * 7));  // beyond the product: untouched
    CHECK(free_position() == p + 16);

    struct {
        size_t count, size;
    } zeros[] = {{0, 8}, {8, 0}, {0, 0}, {0, SIZE_MAX_}};
    for (long i = 0; i < 4; ++i) {
        th::set_case(i);
        void *z = calloc(zeros[i].count, zeros[i].size);
        CHECK(z == free_position());
        CHECK(malloc(1) == z);
    }

    struct {
        size_t count, size;
    } failing[] = {{HALF, 2}, {SIZE_MAX_, SIZE_MAX_}, {2, HALF}, {1, libc::heap_size() + 1}, {1, SIZE_MAX_}};
    for (long i = 0; i < 5; ++i) {
        th::set_case(10 + i);
        size_t before = heap_used;
        errno = 777;
        CHECK(calloc(failing[i].count, failing[i].size) == nullptr);
        CHECK_EQ(errno, 777);
        CHECK_EQ(heap_used, before);
    }
}

TEST(realloc_always_moves_and_copies_the_new_size)
{
    unsigned char *p = static_cast<unsigned char *>(malloc(32));
    fill_pattern(p, 32, 3);
    size_t before = heap_used;
    unsigned char *q = static_cast<unsigned char *>(realloc(p, 8));
    CHECK(q != p);
    CHECK(q == heap_arena + before);
    CHECK_EQ(heap_used - before, 16u);
    CHECK(holds_pattern(q, 8, 3));
    CHECK(holds_pattern(p, 32, 3));

    // n 0: null, nothing reserved, p still holds its data.
    before = heap_used;
    errno = 777;
    CHECK(realloc(p, 0) == nullptr);
    CHECK_EQ(heap_used, before);
    CHECK_EQ(errno, 777);
    CHECK(holds_pattern(p, 32, 3));

    // A null p: as malloc, 0 counted as 1.
    before = heap_used;
    CHECK(realloc(nullptr, 0) == heap_arena + before);
    CHECK_EQ(heap_used - before, 16u);
    before = heap_used;
    CHECK(realloc(nullptr, 40) == heap_arena + before);
    CHECK_EQ(heap_used - before, 48u);
}

TEST(realloc_growing_into_the_free_area_copies_the_bytes_as_they_were)
{
    unsigned char *p = static_cast<unsigned char *>(malloc(16));
    fill_pattern(p, 16, 9);
    fill_pattern(free_position(), 64, 0x40);  // what follows p in the arena
    unsigned char *q = static_cast<unsigned char *>(realloc(p, 64));
    CHECK(q == p + 16);  // the ranges overlap
    CHECK(holds_pattern(q, 16, 9));
    // The bytes past the old block are those that followed it.
    CHECK(holds_pattern(q + 16, 48, 0x40));
}

TEST(failed_realloc_keeps_the_block)
{
    unsigned char *p = static_cast<unsigned char *>(malloc(24));
    fill_pattern(p, 24, 5);
    size_t sizes[] = {libc::heap_size() + 1, SIZE_MAX_ - 14, SIZE_MAX_};
    for (long i = 0; i < 3; ++i) {
        th::set_case(i);
        size_t before = heap_used;
        errno = 777;
        CHECK(realloc(p, sizes[i]) == nullptr);
        CHECK_EQ(heap_used, before);
        CHECK_EQ(errno, 777);
        CHECK(holds_pattern(p, 24, 5));
    }
}

TEST(malloc_refuses_sizes_that_do_not_fit_without_errno)
{
    // Too big for the rest of the arena, or rounding past the largest size_t.
    size_t sizes[] = {libc::heap_size() - heap_used + 1, libc::heap_size() + 1, SIZE_MAX_ - 15,
                      SIZE_MAX_ - 14, SIZE_MAX_};
    for (long i = 0; i < long(sizeof sizes / sizeof sizes[0]); ++i) {
        th::set_case(i);
        size_t before = heap_used;
        errno = 777;
        CHECK(malloc(sizes[i]) == nullptr);
        CHECK(realloc(nullptr, sizes[i]) == nullptr);
        CHECK(reallocarray(nullptr, 1, sizes[i]) == nullptr);
        CHECK_EQ(errno, 777);
        CHECK_EQ(heap_used, before);
    }
    th::set_case("after");
    size_t before = heap_used;
    CHECK(malloc(1) == heap_arena + before);
    CHECK_EQ(heap_used - before, 16u);
}

TEST(reallocarray_checks_the_product)
{
    unsigned char *p = static_cast<unsigned char *>(malloc(48));
    fill_pattern(p, 48, 11);
    struct {
        bool with_p;
        size_t count, size;
        bool result;      // a block is expected
        size_t advance;   // when it is
        int errno_after;  // -1: untouched
    } cases[] = {
        {false, 0, 5, true, 16, -1},
        {true, 0, 5, false, 0, -1},
        {true, 0, SIZE_MAX_, false, 0, -1},
        {true, HALF, 2, false, 0, ENOMEM},
        {false, SIZE_MAX_, SIZE_MAX_, false, 0, ENOMEM},
        {false, 3, 0, true, 16, -1},
        {true, 3, 0, false, 0, -1},
        {false, 2, 9, true, 32, -1},
        {true, 4, 8, true, 32, -1},
        {true, 1, libc::heap_size() + 1, false, 0, -1},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        size_t before = heap_used;
        errno = 777;
        unsigned char *r = static_cast<unsigned char *>(
            reallocarray(cases[i].with_p ? p : nullptr, cases[i].count, cases[i].size));
        if (cases[i].result) {
            CHECK(r == heap_arena + before);
            CHECK_EQ(heap_used - before, cases[i].advance);
            if (cases[i].with_p)
                CHECK(holds_pattern(r, cases[i].count * cases[i].size, 11));
        } else {
            CHECK(r == nullptr);
            CHECK_EQ(heap_used, before);
        }
        CHECK_EQ(errno, cases[i].errno_after < 0 ? 777 : cases[i].errno_after);
        CHECK(holds_pattern(p, 48, 11));
    }
}

TEST(memalign_and_aligned_alloc_share_their_rules)
{
    struct {
        size_t align, n;
        size_t advance;   // 0: fails
        int errno_after;  // -1: untouched
    } cases[] = {
        {64, 10, 80, -1},
        {24, 10, 0, EINVAL},
        {0, 10, 0, EINVAL},
        {3, 1, 0, EINVAL},
        {1, 1, 16, -1},
        {16, 0, 32, -1},
        {4096, 1, 4112, -1},
        {HALF, 1, 0, ENOMEM},
        {HALF, HALF, 0, ENOMEM},
        {16, SIZE_MAX_ - 15, 0, ENOMEM},
        {16, libc::heap_size(), 0, ENOMEM},
    };
    void *(*functions[])(size_t, size_t) = {memalign, aligned_alloc};
    for (int f = 0; f < 2; ++f) {
        for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
            th::set_case(f * 100 + i);
            size_t before = heap_used;
            errno = 777;
            unsigned char *p = static_cast<unsigned char *>(functions[f](cases[i].align, cases[i].n));
            if (cases[i].advance != 0) {
                CHECK(p != nullptr);
                CHECK(multiple_of(p, cases[i].align));
                CHECK_EQ(heap_used - before, cases[i].advance);
                CHECK(p >= heap_arena + before);
                CHECK(p + (cases[i].n == 0 ? 1 : cases[i].n) <= free_position());
            } else {
                CHECK(p == nullptr);
                CHECK_EQ(heap_used, before);
            }
            CHECK_EQ(errno, cases[i].errno_after < 0 ? 777 : cases[i].errno_after);
        }
    }
}

TEST(posix_memalign_returns_an_error_number)
{
    struct {
        bool with_out;
        size_t align, n;
        int result;
        size_t advance;
    } cases[] = {
        {true, 4, 10, EINVAL, 0},
        {true, 0, 10, EINVAL, 0},
        {true, 12, 10, EINVAL, 0},
        {true, 1, 10, EINVAL, 0},
        {false, 16, 10, EINVAL, 0},
        {true, 8, 0, 0, 16},
        {true, 64, 10, 0, 80},
        {true, 256, 300, 0, 560},
        {true, HALF, 1, ENOMEM, 0},
        {true, 16, SIZE_MAX_ - 15, ENOMEM, 0},
        {true, 16, libc::heap_size(), ENOMEM, 0},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        void *sentinel = &cases[i];
        void *out = sentinel;
        size_t before = heap_used;
        errno = 777;
        CHECK_EQ(posix_memalign(cases[i].with_out ? &out : nullptr, cases[i].align, cases[i].n),
                 cases[i].result);
        CHECK_EQ(errno, 777);
        if (cases[i].result == 0) {
            CHECK(multiple_of(out, cases[i].align));
            CHECK(static_cast<unsigned char *>(out) >= heap_arena + before);
            CHECK_EQ(heap_used - before, cases[i].advance);
        } else {
            CHECK(out == sentinel);
            CHECK_EQ(heap_used, before);
        }
    }
}

TEST(valloc_and_pvalloc_give_page_aligned_blocks)
{
    struct {
        bool whole_pages;
        size_t n;
        size_t advance;  // 0: fails with ENOMEM
    } cases[] = {
        {false, 1, 4112},
        {false, 0, 4112},
        {false, 5000, 9104},
        {false, 0xFFFFFFFFFFFFF000UL, 0},
        {false, 0xFFFFFFFFFFFFEFFFUL, 0},
        {false, libc::heap_size(), 0},
        {true, 1, 8192},
        {true, 0, 8192},
        {true, 4097, 12288},
        {true, 0xFFFFFFFFFFFFEFFFUL, 0},
        {true, 0xFFFFFFFFFFFFF001UL, 0},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        size_t before = heap_used;
        errno = 777;
        void *p = cases[i].whole_pages ? pvalloc(cases[i].n) : valloc(cases[i].n);
        if (cases[i].advance != 0) {
            CHECK(p != nullptr);
            CHECK(multiple_of(p, 4096));
            CHECK_EQ(heap_used - before, cases[i].advance);
            CHECK_EQ(errno, 777);
        } else {
            CHECK(p == nullptr);
            CHECK_EQ(heap_used, before);
            CHECK_EQ(errno, ENOMEM);
        }
    }
}

TEST(free_does_nothing_with_any_pointer)
{
    unsigned char *p = static_cast<unsigned char *>(malloc(16));
    fill_pattern(p, 16, 1);
    int local = 5;
    void *pointers[] = {nullptr, p, &local, reinterpret_cast<void *>(1), heap_arena + libc::heap_size()};
    size_t before = heap_used;
    for (void *q : pointers)
        free(q);
    CHECK_EQ(heap_used, before);
    CHECK(holds_pattern(p, 16, 1));
    CHECK_EQ(local, 5);
    CHECK(malloc(16) == heap_arena + before);  // nothing is reused
    CHECK_EQ(th::calls_count(), 0);
}
