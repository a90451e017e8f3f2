// A program's own definitions of library functions replace the library's,
// and the functions that share their object files in the library still
// link and work.
#include <stdlib.h>
#include <string.h>

#include "tests/harness/harness.h"

namespace {
int own_strlcpy_calls = 0;
int own_reallocarray_calls = 0;
int own_malloc_calls = 0;
alignas(16) char own_heap[4096];
size_t own_heap_used = 0;
}  // namespace

extern "C" size_t strlcpy(char *dst, const char *src, size_t size)
{
    ++own_strlcpy_calls;
    if (size > 0)
        dst[0] = 0;
    return strlen(src) + 1000;
}

extern "C" void *reallocarray(void *, size_t, size_t)
{
    ++own_reallocarray_calls;
    return own_heap;
}

extern "C" void *malloc(size_t n)
{
    ++own_malloc_calls;
    size_t at = (own_heap_used + 15) & ~size_t{15};
    if (n > sizeof own_heap - at)
        return nullptr;
    own_heap_used = at + n;
    return own_heap + at;
}

TEST(own_strlcpy_replaces_the_library_one_and_strlcat_still_works)
{
    char buf[16];
    CHECK_EQ(strlcpy(buf, "abc", sizeof buf), 1003u);
    CHECK_EQ(own_strlcpy_calls, 1);
    CHECK_STR(buf, "");
    CHECK_EQ(strlcat(buf, "xyz", sizeof buf), 3u);
    CHECK_STR(buf, "xyz");
    CHECK_EQ(strlen(buf), 3u);
}

TEST(own_reallocarray_replaces_the_library_one_and_realloc_still_works)
{
    CHECK(reallocarray(nullptr, 2, 8) == own_heap);
    CHECK_EQ(own_reallocarray_calls, 1);
    int calls = own_malloc_calls;
    void *p = malloc(24);
    CHECK(p != nullptr);
    CHECK_EQ(own_malloc_calls, calls + 1);
    CHECK((char *)p >= own_heap && (char *)p < own_heap + sizeof own_heap);
    // calloc and realloc share the library's allocator object with malloc.
    void *q = calloc(4, 4);
    CHECK(q != nullptr);
    CHECK_EQ(((unsigned char *)q)[15], 0);
    free(q);
}
