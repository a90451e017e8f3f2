// Anonymous private mappings from the allocator, and the honest failures.
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include "tests/harness/harness.h"

namespace {

// free is replaced, so the test sees what munmap gives back.
constinit void *freed[8] = {};
constinit int freed_count = 0;

bool all_zero(const unsigned char *p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

void *map_pages(size_t length, int prot = PROT_READ | PROT_WRITE)
{
    return mmap(nullptr, length, prot, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

}  // namespace

extern "C" void free(void *p)
{
    if (p != nullptr && freed_count < 8)
        freed[freed_count++] = p;
}

TEST(anonymous_mappings_are_zeroed_page_aligned_and_writable)
{
    size_t sizes[] = {1, 4096, 5000, 12288};
    for (size_t size : sizes) {
        th::set_case(static_cast<long>(size));
        auto *p = static_cast<unsigned char *>(map_pages(size));
        CHECK(p != MAP_FAILED);
        if (p == MAP_FAILED)
            continue;
        CHECK_EQ(reinterpret_cast<uintptr_t>(p) % 4096, 0u);
        size_t pages = (size + 4095) / 4096 * 4096;
        CHECK(all_zero(p, pages));
        p[0] = 1;
        p[pages - 1] = 2;
        CHECK_EQ(mprotect(p, pages, PROT_READ | PROT_WRITE), 0);
        CHECK_EQ(msync(p, pages, MS_SYNC), 0);
        CHECK_EQ(munmap(p, size), 0);
    }
}

TEST(munmap_gives_a_block_back_once_every_page_of_it_is_unmapped)
{
    freed_count = 0;
    auto *p = static_cast<unsigned char *>(map_pages(3 * 4096));
    CHECK(p != MAP_FAILED);
    CHECK_EQ(munmap(p + 4096, 4096), 0);
    CHECK_EQ(freed_count, 0);
    // The hole is no longer mapped; the pages on either side still are.
    CHECK_EQ(mprotect(p, 3 * 4096, PROT_READ | PROT_WRITE), -1);
    CHECK_EQ(mprotect(p + 8192, 4096, PROT_READ | PROT_WRITE), 0);
    CHECK_EQ(munmap(p, 4096), 0);
    CHECK_EQ(freed_count, 0);
    // Unmapping what is already unmapped is no error.
    CHECK_EQ(munmap(p, 2 * 4096), 0);
    CHECK_EQ(munmap(p + 8192, 4096), 0);
    CHECK_EQ(freed_count, 1);
    CHECK(freed[0] == p);
}

TEST(madvise_dontneed_reads_back_zero)
{
    auto *p = static_cast<unsigned char *>(map_pages(2 * 4096));
    CHECK(p != MAP_FAILED);
    p[10] = 7;
    p[4096 + 10] = 8;
    CHECK_EQ(madvise(p, 4096, MADV_WILLNEED), 0);
    CHECK_EQ(p[10], 7);
    CHECK_EQ(madvise(p, 4096, MADV_DONTNEED), 0);
    CHECK_EQ(p[10], 0);
    CHECK_EQ(p[4096 + 10], 8);
    CHECK_EQ(posix_madvise(p, 4096, POSIX_MADV_DONTNEED), 0);
    CHECK_EQ(posix_madvise(p, 4096, 99), EINVAL);
    CHECK_EQ(munmap(p, 2 * 4096), 0);
    errno = 0;
    CHECK_EQ(madvise(p, 4096, MADV_NORMAL), -1);
    CHECK_EQ(errno, ENOMEM);
}

TEST(what_cannot_be_served_fails_honestly)
{
    struct row {
        size_t length;
        int prot;
        int flags;
        int fd;
        off_t offset;
        int error;
    } rows[] = {
        {0, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0, EINVAL},
        {4096, PROT_READ | PROT_WRITE, MAP_ANONYMOUS, -1, 0, EINVAL},
        {4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 100, EINVAL},
        {4096, PROT_READ, MAP_PRIVATE, 0, 0, ENODEV},
        {4096, PROT_READ, MAP_PRIVATE, 99, 0, EBADF},
        {4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0, ENOSYS},
        {4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0, ENOTSUP},
        {4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0, ENOTSUP},
        {4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0, ENOTSUP},
        {4096, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0, ENOTSUP},
        {SIZE_MAX - 100, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0, ENOMEM},
        {1 << 30, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0, ENOMEM},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        th::set_case(static_cast<long>(i));
        errno = 0;
        CHECK(mmap(nullptr, rows[i].length, rows[i].prot, rows[i].flags, rows[i].fd,
                   rows[i].offset) == MAP_FAILED);
        CHECK_EQ(errno, rows[i].error);
    }
    th::set_case("others");
    auto *p = static_cast<unsigned char *>(map_pages(4096));
    errno = 0;
    CHECK_EQ(mprotect(p, 4096, PROT_READ), -1);
    CHECK_EQ(errno, ENOTSUP);
    errno = 0;
    CHECK_EQ(munmap(p + 1, 4096), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(msync(p, 4096, MS_SYNC | MS_ASYNC), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(mlock(p, 4096), -1);
    CHECK_EQ(errno, ENOSYS);
    CHECK_EQ(munlock(p, 4096), 0);
    errno = 0;
    CHECK_EQ(shm_open("/x", O_RDWR | O_CREAT, 0600), -1);
    CHECK_EQ(errno, ENOSYS);
    munmap(p, 4096);
}
