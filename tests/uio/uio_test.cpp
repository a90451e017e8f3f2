// readv and writev: one call for a small transfer, one per buffer for a
// large one, and POSIX's rules for short transfers.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/uio.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

int fresh_file()
{
    int fd = open("/tmp/uio-file", O_RDWR | O_CREAT | O_TRUNC, 0644);
    CHECK_GE(fd, 0);
    return fd;
}

char big_a[3000];
char big_b[3000];
char back_a[3000];
char back_b[3000];

}  // namespace

TEST(small_transfers_are_one_call_each)
{
    int fd = fresh_file();
    char one[] = "abc", two[] = "", three[] = "defgh";
    iovec out[] = {{one, 3}, {two, 0}, {three, 5}};
    th::calls_reset();
    CHECK_EQ(writev(fd, out, 3), 8);
    CHECK_EQ(th::count_calls(SYS_write), 1);
    lseek(fd, 0, SEEK_SET);
    char x[2], y[4], z[10];
    iovec in[] = {{x, 2}, {y, 4}, {z, 10}};
    th::calls_reset();
    CHECK_EQ(readv(fd, in, 3), 8);
    CHECK_EQ(th::count_calls(SYS_read), 1);
    CHECK_MEM(x, "ab", 2);
    CHECK_MEM(y, "cdef", 4);
    CHECK_MEM(z, "gh", 2);
    CHECK_EQ(preadv(fd, in, 2, 5), 3);
    CHECK_MEM(x, "fg", 2);
    CHECK_EQ(lseek(fd, 0, SEEK_CUR), 8);
    close(fd);
}

TEST(large_transfers_stop_at_the_first_short_one)
{
    memset(big_a, 'a', sizeof big_a);
    memset(big_b, 'b', sizeof big_b);
    int fd = fresh_file();
    iovec out[] = {{big_a, sizeof big_a}, {big_b, sizeof big_b}};
    th::calls_reset();
    CHECK_EQ(writev(fd, out, 2), 6000);
    CHECK_EQ(th::count_calls(SYS_write), 2);
    // A short write ends the transfer with what was written.
    CHECK(th::inject("write:max=1000"));
    CHECK_EQ(writev(fd, out, 2), 1000);
    th::inject_clear();
    // A failure after some bytes reports the bytes; before any, the error.
    CHECK(th::inject("write:error=ENOSPC:when=2"));
    CHECK_EQ(writev(fd, out, 2), 3000);
    th::inject_clear();
    CHECK(th::inject("write:error=ENOSPC"));
    errno = 0;
    CHECK_EQ(writev(fd, out, 2), -1);
    CHECK_EQ(errno, ENOSPC);
    th::inject_clear();
    CHECK_EQ(pwritev(fd, out, 2, 0), 6000);
    iovec in[] = {{back_a, sizeof back_a}, {back_b, sizeof back_b}};
    CHECK_EQ(preadv(fd, in, 2, 0), 6000);
    CHECK_MEM(back_a, big_a, sizeof big_a);
    CHECK_MEM(back_b, big_b, sizeof big_b);
    // Reading stops at the end of the file.
    lseek(fd, 5000, SEEK_SET);
    CHECK_EQ(readv(fd, in, 2), 5000);
    close(fd);
}

TEST(bad_counts_and_totals_give_einval)
{
    char b[4];
    iovec v[] = {{b, 4}, {b, static_cast<size_t>(-1) / 2}};
    errno = 0;
    CHECK_EQ(writev(1, v, 2), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(readv(0, v, -1), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(readv(0, v, IOV_MAX + 1), -1);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(writev(1, v, 0), 0);
}
