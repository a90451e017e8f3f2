// Under the general allocator, munmap gives a mapping's memory back: many
// more mappings than the arena holds at once can be made in turn, and a
// reused block reads as zero again.
#include <string.h>
#include <sys/mman.h>

#include "tests/harness/harness.h"

TEST(unmapped_memory_is_reused_and_zeroed_again)
{
    constexpr size_t size = 64 * 1024;
    // 100 mappings of 64 KiB are 25 times the 256 KiB arena.
    for (int i = 0; i < 100; ++i) {
        th::set_case(i);
        auto *p = static_cast<unsigned char *>(mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        CHECK(p != MAP_FAILED);
        if (p == MAP_FAILED)
            return;
        bool zero = true;
        for (size_t j = 0; j < size; j += 512)
            zero = zero && p[j] == 0 && p[j + 511] == 0;
        CHECK(zero);
        memset(p, 0xa5, size);
        CHECK_EQ(munmap(p, size), 0);
    }
}
