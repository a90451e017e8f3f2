// Anonymous private mappings served from the allocator.  Each mapping is
// remembered as regions of pages over the block it came from; unmapping
// pages shrinks or splits regions, and a block goes back to the allocator
// (free) once no region of it is left.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include "libc/sys/syscall.h"

namespace libc {

constexpr int MAPPING_REGIONS_MAX = 64;

struct mapping_region {
    uintptr_t start;
    uintptr_t end;
    void *block;
};

constinit mapping_region mapping_regions[MAPPING_REGIONS_MAX] = {};
constinit int mapping_region_count = 0;

}  // namespace libc

using namespace libc;

namespace {

bool page_aligned(const void *p) { return reinterpret_cast<uintptr_t>(p) % PAGE_SIZE == 0; }

// length rounded up to whole pages; false when that overflows.
bool whole_pages(size_t length, size_t *rounded)
{
    if (length > SIZE_MAX - (PAGE_SIZE - 1))
        return false;
    *rounded = (length + PAGE_SIZE - 1) & ~static_cast<size_t>(PAGE_SIZE - 1);
    return true;
}

// Read and write are what the memory allows; a write implies a read.
bool protection_served(int prot) { return prot == (PROT_READ | PROT_WRITE) || prot == PROT_WRITE; }

bool block_in_use(void *block)
{
    for (int i = 0; i < mapping_region_count; ++i)
        if (mapping_regions[i].block == block)
            return true;
    return false;
}

void remove_region(int i)
{
    void *block = mapping_regions[i].block;
    mapping_regions[i] = mapping_regions[--mapping_region_count];
    if (!block_in_use(block))
        free(block);
}

// True when every page of [start, end) lies in a mapping.
bool range_mapped(uintptr_t start, uintptr_t end)
{
    while (start < end) {
        int i = 0;
        while (i < mapping_region_count &&
               !(mapping_regions[i].start <= start && start < mapping_regions[i].end))
            ++i;
        if (i == mapping_region_count)
            return false;
        start = mapping_regions[i].end;
    }
    return true;
}

// EINVAL for an unaligned or empty range, ENOMEM for one not wholly
// mapped; 0 otherwise.  The range's end is stored through end.
int check_mapped_range(const void *addr, size_t length, uintptr_t *end)
{
    size_t rounded;
    if (!page_aligned(addr) || length == 0 || !whole_pages(length, &rounded))
        return EINVAL;
    uintptr_t start = reinterpret_cast<uintptr_t>(addr);
    if (rounded > UINTPTR_MAX - start || !range_mapped(start, start + rounded))
        return ENOMEM;
    *end = start + rounded;
    return 0;
}

}  // namespace

extern "C" {

[[gnu::weak]] void *mmap(void *, size_t length, int prot, int flags, int fd, off_t offset)
{
    int type = flags & MAP_TYPE;
    size_t rounded;
    if (length == 0 || offset % PAGE_SIZE != 0 ||
        (type != MAP_SHARED && type != MAP_PRIVATE && type != MAP_SHARED_VALIDATE)) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    if ((flags & MAP_ANONYMOUS) == 0) {
        // A file: its descriptor is checked, then refused.
        struct stat st;
        errno = fstat(fd, &st) != 0 ? EBADF : ENODEV;
        return MAP_FAILED;
    }
    if (type != MAP_PRIVATE) {
        errno = ENOSYS;
        return MAP_FAILED;
    }
    if ((flags & (MAP_FIXED | MAP_FIXED_NOREPLACE)) != 0 || !protection_served(prot)) {
        errno = ENOTSUP;
        return MAP_FAILED;
    }
    if (!whole_pages(length, &rounded) || mapping_region_count == MAPPING_REGIONS_MAX) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    void *block = aligned_alloc(PAGE_SIZE, rounded);
    if (block == nullptr) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    memset(block, 0, rounded);
    uintptr_t start = reinterpret_cast<uintptr_t>(block);
    mapping_regions[mapping_region_count++] = {start, start + rounded, block};
    return block;
}

// Pages that are not mapped are passed over, as POSIX allows.
[[gnu::weak]] int munmap(void *addr, size_t length)
{
    size_t rounded;
    uintptr_t start = reinterpret_cast<uintptr_t>(addr);
    if (!page_aligned(addr) || length == 0 || !whole_pages(length, &rounded) ||
        rounded > UINTPTR_MAX - start)
        return sys_fail(EINVAL);
    uintptr_t end = start + rounded;
    // A cut inside a region splits it in two, which needs a free entry.
    for (int i = 0; i < mapping_region_count; ++i) {
        mapping_region &r = mapping_regions[i];
        if (r.start < start && end < r.end && mapping_region_count == MAPPING_REGIONS_MAX)
            return sys_fail(ENOMEM);
    }
    for (int i = 0; i < mapping_region_count;) {
        mapping_region &r = mapping_regions[i];
        if (end <= r.start || r.end <= start) {
            ++i;
        } else if (start <= r.start && r.end <= end) {
            remove_region(i);
        } else if (start <= r.start) {
            r.start = end;
            ++i;
        } else if (r.end <= end) {
            r.end = start;
            ++i;
        } else {
            mapping_regions[mapping_region_count++] = {end, r.end, r.block};
            r.end = start;
            ++i;
        }
    }
    return 0;
}

[[gnu::weak]] int mprotect(void *addr, size_t length, int prot)
{
    uintptr_t end;
    int error = check_mapped_range(addr, length, &end);
    if (error != 0)
        return sys_fail(error);
    return protection_served(prot) ? 0 : sys_fail(ENOTSUP);
}

// Anonymous memory has nothing to write back.
[[gnu::weak]] int msync(void *addr, size_t length, int flags)
{
    if ((flags & ~(MS_ASYNC | MS_SYNC | MS_INVALIDATE)) != 0 ||
        (flags & (MS_ASYNC | MS_SYNC)) == (MS_ASYNC | MS_SYNC))
        return sys_fail(EINVAL);
    uintptr_t end;
    int error = check_mapped_range(addr, length, &end);
    return error != 0 ? sys_fail(error) : 0;
}

// Advice changes nothing, except that Linux's MADV_DONTNEED gives back
// private anonymous pages, which then read as zero; that is kept.
[[gnu::weak]] int madvise(void *addr, size_t length, int advice)
{
    if (advice < MADV_NORMAL || advice > MADV_DODUMP || (advice > MADV_DONTNEED && advice < MADV_FREE))
        return sys_fail(EINVAL);
    uintptr_t end;
    int error = check_mapped_range(addr, length, &end);
    if (error != 0)
        return sys_fail(error);
    if (advice == MADV_DONTNEED)
        memset(addr, 0, end - reinterpret_cast<uintptr_t>(addr));
    return 0;
}

[[gnu::weak]] int posix_madvise(void *addr, size_t length, int advice)
{
    if (advice < POSIX_MADV_NORMAL || advice > POSIX_MADV_DONTNEED)
        return EINVAL;
    uintptr_t end;
    return check_mapped_range(addr, length, &end);
}

// The OS has no call to keep pages resident.
[[gnu::weak]] int mlock(const void *, size_t) { return sys_fail(ENOSYS); }

[[gnu::weak]] int mlockall(int flags)
{
    if (flags == 0 || (flags & ~(MCL_CURRENT | MCL_FUTURE | MCL_ONFAULT)) != 0)
        return sys_fail(EINVAL);
    return sys_fail(ENOSYS);
}

// Nothing is ever locked, so there is nothing to unlock.
[[gnu::weak]] int munlock(const void *, size_t) { return 0; }

[[gnu::weak]] int munlockall(void) { return 0; }

[[gnu::weak]] int shm_open(const char *, int, mode_t) { return sys_fail(ENOSYS); }

[[gnu::weak]] int shm_unlink(const char *) { return sys_fail(ENOSYS); }

}  // extern "C"
