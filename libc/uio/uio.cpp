// Scatter and gather over read and write.
#include <errno.h>
#include <limits.h>
#include <string.h>
#include <sys/uio.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

using namespace libc;

namespace {

// Transfers up to this many bytes in all go through one call.
constexpr size_t GATHER_MAX = 4096;

// The total length, or -1 with EINVAL for a bad count or a total beyond
// SSIZE_MAX.
ssize_t total_length(const struct iovec *iov, int count)
{
    if (count <= 0 || count > IOV_MAX)
        return count == 0 ? 0 : sys_fail(EINVAL);
    size_t total = 0;
    for (int i = 0; i < count; ++i) {
        if (iov[i].iov_len > static_cast<size_t>(SSIZE_MAX) - total)
            return sys_fail(EINVAL);
        total += iov[i].iov_len;
    }
    return static_cast<ssize_t>(total);
}

ssize_t transfer(int fd, void *buf, size_t n, bool writing, bool positioned, off_t offset)
{
    if (writing)
        return positioned ? pwrite(fd, buf, n, offset) : write(fd, buf, n);
    return positioned ? pread(fd, buf, n, offset) : read(fd, buf, n);
}

// One call per buffer; a short or failed one ends the transfer, whose
// result is what was moved before it (or the failure, when nothing was).
ssize_t each_buffer(int fd, const struct iovec *iov, int count, bool writing, bool positioned,
                    off_t offset)
{
    ssize_t done = 0;
    for (int i = 0; i < count; ++i) {
        if (iov[i].iov_len == 0)
            continue;
        ssize_t n = transfer(fd, iov[i].iov_base, iov[i].iov_len, writing, positioned, offset + done);
        if (n < 0)
            return done > 0 ? done : n;
        done += n;
        if (static_cast<size_t>(n) < iov[i].iov_len)
            break;
    }
    return done;
}

// Small transfers go through one staging buffer, so they are one call, as
// a single transfer (atomic on a pipe up to PIPE_BUF) should be.
ssize_t vector_transfer(int fd, const struct iovec *iov, int count, bool writing, bool positioned,
                        off_t offset)
{
    ssize_t total = total_length(iov, count);
    if (total <= 0)
        return total;
    if (static_cast<size_t>(total) > GATHER_MAX)
        return each_buffer(fd, iov, count, writing, positioned, offset);
    char staging[GATHER_MAX];
    size_t placed = 0;
    if (writing) {
        for (int i = 0; i < count; ++i) {
            memcpy(staging + placed, iov[i].iov_base, iov[i].iov_len);
            placed += iov[i].iov_len;
        }
        return transfer(fd, staging, placed, true, positioned, offset);
    }
    ssize_t got = transfer(fd, staging, static_cast<size_t>(total), false, positioned, offset);
    for (int i = 0; i < count && placed < static_cast<size_t>(got); ++i) {
        size_t left = static_cast<size_t>(got) - placed;
        size_t n = iov[i].iov_len < left ? iov[i].iov_len : left;
        memcpy(iov[i].iov_base, staging + placed, n);
        placed += n;
    }
    return got;
}

}  // namespace

extern "C" {

[[gnu::weak]] ssize_t readv(int fd, const struct iovec *iov, int count)
{
    return vector_transfer(fd, iov, count, false, false, 0);
}

[[gnu::weak]] ssize_t writev(int fd, const struct iovec *iov, int count)
{
    return vector_transfer(fd, iov, count, true, false, 0);
}

[[gnu::weak]] ssize_t preadv(int fd, const struct iovec *iov, int count, off_t offset)
{
    return vector_transfer(fd, iov, count, false, true, offset);
}

[[gnu::weak]] ssize_t pwritev(int fd, const struct iovec *iov, int count, off_t offset)
{
    return vector_transfer(fd, iov, count, true, true, offset);
}

}  // extern "C"
