// The arena's size is a link-time choice; each case runs in a program
// linked with the size it names.
#include <stdlib.h>
#include <unistd.h>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"

using libc::heap_arena;
using libc::heap_size;
using libc::heap_used;

namespace {

// The whole rest of the arena is one block, and not a byte more is there.
void whole_arena_is_usable(size_t size)
{
    CHECK_EQ(heap_size(), size);
    CHECK_EQ(reinterpret_cast<unsigned long>(heap_arena) % 16, 0u);
    CHECK(malloc(size - heap_used + 1) == nullptr);
    unsigned char *block = static_cast<unsigned char *>(malloc(size - heap_used));
    CHECK(block != nullptr);
    if (block == nullptr)
        return;
    CHECK_EQ(block[0], 0);
    CHECK_EQ(heap_arena[size - 1], 0);
    block[0] = 1;
    heap_arena[size - 1] = 2;
    CHECK_EQ(heap_used, size);
    CHECK(malloc(1) == nullptr);
    // The kernel reaches the arena's far end too.
    int ends[2];
    CHECK_EQ(pipe(ends), 0);
    CHECK_EQ(write(ends[1], heap_arena + size - 1, 1), 1);
    CHECK_EQ(read(ends[0], heap_arena + size - 2, 1), 1);
    CHECK_EQ(heap_arena[size - 2], 2);
    close(ends[0]);
    close(ends[1]);
}

}  // namespace

TEST(arena_is_262144_bytes_by_default) { whole_arena_is_usable(262144); }

// 1000001 rounds up to a multiple of 16.
TEST(arena_of_1000001_bytes_holds_1000016) { whole_arena_is_usable(1000016); }

TEST(arena_of_1_gib) { whole_arena_is_usable(size_t{1} << 30); }

TEST(arena_of_4_gib) { whole_arena_is_usable(size_t{4} << 30); }
