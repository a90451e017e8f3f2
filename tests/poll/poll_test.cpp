// poll and select: regular files are ready, bad descriptors are reported,
// and anything else fails honestly.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

int fresh_file()
{
    int fd = open("/tmp/poll-file", O_RDWR | O_CREAT | O_TRUNC, 0644);
    CHECK_GE(fd, 0);
    return fd;
}

}  // namespace

TEST(poll_reports_regular_files_ready_and_bad_descriptors)
{
    int fd = fresh_file();
    pollfd fds[] = {{fd, POLLIN | POLLOUT | POLLPRI, 7}, {-1, POLLIN, 7}, {90, POLLIN, 7}, {fd, 0, 7}};
    CHECK_EQ(poll(fds, 4, -1), 2);
    CHECK_EQ(fds[0].revents, POLLIN | POLLOUT);
    CHECK_EQ(fds[1].revents, 0);
    CHECK_EQ(fds[2].revents, POLLNVAL);
    CHECK_EQ(fds[3].revents, 0);
    close(fd);
}

TEST(poll_of_a_pipe_fails_with_enosys)
{
    int p[2];
    CHECK_EQ(pipe(p), 0);
    pollfd fds[] = {{p[0], POLLIN, 0}};
    errno = 0;
    CHECK_EQ(poll(fds, 1, 0), -1);
    CHECK_EQ(errno, ENOSYS);
    close(p[0]);
    close(p[1]);
}

TEST(nothing_to_wait_for_sleeps_for_the_timeout_or_fails)
{
    CHECK(th::inject("sleep_ms:retval=0"));
    th::calls_reset();
    CHECK_EQ(poll(nullptr, 0, 250), 0);
    hk_call_record seen;
    CHECK(th::find_call(SYS_sleep_ms, 0, seen));
    CHECK_EQ(seen.args[0], 250);
    errno = 0;
    CHECK_EQ(poll(nullptr, 0, -1), -1);
    CHECK_EQ(errno, EDEADLK);
    timeval tv = {1, 500};
    th::calls_reset();
    CHECK_EQ(select(0, nullptr, nullptr, nullptr, &tv), 0);
    CHECK(th::find_call(SYS_sleep_ms, 0, seen));
    CHECK_EQ(seen.args[0], 1001);
    errno = 0;
    CHECK_EQ(select(0, nullptr, nullptr, nullptr, nullptr), -1);
    CHECK_EQ(errno, EDEADLK);
    tv.tv_usec = 1000000;
    errno = 0;
    CHECK_EQ(select(0, nullptr, nullptr, nullptr, &tv), -1);
    CHECK_EQ(errno, EINVAL);
}

TEST(select_counts_ready_regular_files_and_clears_exceptions)
{
    int fd = fresh_file();
    fd_set r, w, e;
    FD_ZERO(&r);
    FD_ZERO(&w);
    FD_ZERO(&e);
    FD_SET(fd, &r);
    FD_SET(fd, &w);
    FD_SET(fd, &e);
    timespec zero = {0, 0};
    CHECK_EQ(pselect(fd + 1, &r, &w, &e, &zero, nullptr), 2);
    CHECK(FD_ISSET(fd, &r));
    CHECK(FD_ISSET(fd, &w));
    CHECK(!FD_ISSET(fd, &e));
    FD_SET(90, &r);
    errno = 0;
    CHECK_EQ(select(91, &r, nullptr, nullptr, nullptr), -1);
    CHECK_EQ(errno, EBADF);
    FD_ZERO(&r);
    FD_SET(1, &r);
    int p[2];
    pipe(p);
    FD_ZERO(&r);
    FD_SET(p[0], &r);
    errno = 0;
    CHECK_EQ(select(p[0] + 1, &r, nullptr, nullptr, nullptr), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(select(FD_SETSIZE + 1, nullptr, nullptr, nullptr, nullptr), -1);
    CHECK_EQ(errno, EINVAL);
    close(fd);
}
