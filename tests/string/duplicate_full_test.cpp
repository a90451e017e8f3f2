// strdup and strndup once the arena is used up.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"

TEST(duplicates_fail_with_null_when_the_arena_is_full)
{
    CHECK(malloc(libc::heap_size() - libc::heap_used) != nullptr);
    CHECK_EQ(libc::heap_used, libc::heap_size());

    errno = 777;
    CHECK(malloc(1) == nullptr);
    int after_malloc = errno;

    errno = 777;
    CHECK(strdup("") == nullptr);
    CHECK_EQ(errno, after_malloc);  // as the allocator leaves it
    errno = 777;
    CHECK(strndup("abc", 2) == nullptr);
    CHECK_EQ(errno, after_malloc);
    CHECK_EQ(libc::heap_used, libc::heap_size());
}
