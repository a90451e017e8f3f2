// The arena running full.  Each case runs in a process of its own, so each
// starts with an empty arena.
#include <errno.h>
#include <stdlib.h>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"

using libc::heap_arena;
using libc::heap_used;

TEST(arena_is_full_after_16384_blocks_of_16)
{
    CHECK_EQ(heap_used, 0u);
    bool in_order = true;
    for (long i = 0; i < 16384; ++i) {
        void *p = malloc(16);
        in_order = in_order && p == heap_arena + 16 * i;
    }
    CHECK(in_order);
    CHECK_EQ(heap_used, libc::heap_size());
    errno = 777;
    CHECK(malloc(1) == nullptr);
    CHECK_EQ(errno, 777);
    CHECK_EQ(heap_used, libc::heap_size());
}

namespace {

unsigned char *last_block() { return heap_arena + libc::heap_size() - 16; }
// Null exactly when posix_memalign reports ENOMEM and leaves *out alone.
void *posix_memalign_result()
{
    static constinit int not_as_expected = 0;
    void *out = nullptr;
    if (posix_memalign(&out, 16, 1) == ENOMEM && out == nullptr)
        return nullptr;
    return &not_as_expected;
}

}  // namespace

TEST(every_interface_fails_on_a_full_arena_and_changes_nothing)
{
    while (malloc(16) != nullptr) {
    }
    for (int i = 0; i < 16; ++i)
        last_block()[i] = static_cast<unsigned char>(i + 1);
    struct {
        const char *name;
        void *(*call)();
        int errno_after;  // -1: untouched
    } cases[] = {
        {"malloc(0)", [] { return malloc(0); }, -1},
        {"calloc", [] { return calloc(1, 1); }, -1},
        {"realloc", [] { return realloc(last_block(), 1); }, -1},
        {"reallocarray", [] { return reallocarray(last_block(), 1, 1); }, -1},
        {"memalign", [] { return memalign(16, 1); }, ENOMEM},
        {"aligned_alloc", [] { return aligned_alloc(16, 1); }, ENOMEM},
        {"valloc", [] { return valloc(1); }, ENOMEM},
        {"pvalloc", [] { return pvalloc(1); }, ENOMEM},
        {"posix_memalign", posix_memalign_result, -1},
    };
    for (const auto &c : cases) {
        th::set_case(c.name);
        errno = 777;
        CHECK(c.call() == nullptr);
        CHECK_EQ(errno, c.errno_after < 0 ? 777 : c.errno_after);
        CHECK_EQ(heap_used, libc::heap_size());
    }
    th::set_case("after");
    bool kept = true;
    for (int i = 0; i < 16; ++i)
        kept = kept && last_block()[i] == i + 1;
    CHECK(kept);
    // A zero-size calloc still gets the free position: the arena's end.
    CHECK(calloc(0, 1) == heap_arena + libc::heap_size());
}
