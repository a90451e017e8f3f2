// sysconf, pathconf, fpathconf and getpagesize: the fixed answers, the
// values <limits.h> names, and the two ways to answer -1.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

struct answer {
    const char *label;
    int name;
    long value;
};

}  // namespace

TEST(sysconf_gives_each_limit_and_leaves_errno_alone)
{
    const answer rows[] = {
        {"ARG_MAX", _SC_ARG_MAX, 131072},
        {"CHILD_MAX", _SC_CHILD_MAX, -1},
        {"CLK_TCK", _SC_CLK_TCK, 100},
        {"NGROUPS_MAX", _SC_NGROUPS_MAX, NGROUPS_MAX},
        {"OPEN_MAX", _SC_OPEN_MAX, 1024},
        {"STREAM_MAX", _SC_STREAM_MAX, FOPEN_MAX},
        {"TZNAME_MAX", _SC_TZNAME_MAX, -1},
        {"JOB_CONTROL", _SC_JOB_CONTROL, -1},
        {"VERSION", _SC_VERSION, 200809},
        {"PAGESIZE", _SC_PAGESIZE, 4096},
        {"PAGE_SIZE", _SC_PAGE_SIZE, 4096},
        {"LINE_MAX", _SC_LINE_MAX, LINE_MAX},
        {"IOV_MAX", _SC_IOV_MAX, IOV_MAX},
        {"THREADS", _SC_THREADS, -1},
        {"NPROCESSORS_CONF", _SC_NPROCESSORS_CONF, 1},
        {"NPROCESSORS_ONLN", _SC_NPROCESSORS_ONLN, 1},
        {"ATEXIT_MAX", _SC_ATEXIT_MAX, 16},
        {"HOST_NAME_MAX", _SC_HOST_NAME_MAX, HOST_NAME_MAX},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        errno = 777;
        th::calls_reset();
        CHECK_EQ(sysconf(row.name), row.value);
        CHECK_EQ(errno, 777);
        CHECK_EQ(th::calls_count(), 0);
    }
    CHECK_EQ(LINE_MAX, 2048);
    CHECK_EQ(HOST_NAME_MAX, 64);
    CHECK_EQ(getpagesize(), 4096);
    CHECK_EQ(_POSIX_VERSION, 200809L);
}

TEST(sysconf_refuses_unknown_names)
{
    const int names[] = {-1, 9, 44, 10000, -2147483647 - 1};
    for (int name : names) {
        th::set_case(name);
        errno = 0;
        CHECK_EQ(sysconf(name), -1);
        CHECK_EQ(errno, EINVAL);
        errno = 0;
        CHECK_EQ(pathconf("/", name), -1);
        CHECK_EQ(errno, EINVAL);
        errno = 0;
        CHECK_EQ(fpathconf(0, name), -1);
        CHECK_EQ(errno, EINVAL);
    }
}

TEST(pathconf_answers_for_a_file_that_exists)
{
    const answer rows[] = {
        {"LINK_MAX", _PC_LINK_MAX, 127},
        {"MAX_CANON", _PC_MAX_CANON, MAX_CANON},
        {"MAX_INPUT", _PC_MAX_INPUT, MAX_INPUT},
        {"NAME_MAX", _PC_NAME_MAX, 255},
        {"PATH_MAX", _PC_PATH_MAX, 4096},
        {"PIPE_BUF", _PC_PIPE_BUF, 4096},
        {"CHOWN_RESTRICTED", _PC_CHOWN_RESTRICTED, 1},
        {"NO_TRUNC", _PC_NO_TRUNC, 1},
        {"VDISABLE", _PC_VDISABLE, 0},
        {"FILESIZEBITS", _PC_FILESIZEBITS, 64},
    };
    int fd = open("/tmp/pathconf", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    CHECK_GE(fd, 0);
    for (const auto &row : rows) {
        th::set_case(row.label);
        errno = 777;
        th::calls_reset();
        CHECK_EQ(pathconf("/tmp/pathconf", row.name), row.value);
        CHECK_EQ(fpathconf(fd, row.name), row.value);
        CHECK_EQ(errno, 777);
        CHECK_EQ(th::count_calls(SYS_stat), 1);
        CHECK_EQ(th::count_calls(SYS_fstat), 1);
    }
    CHECK_EQ(PIPE_BUF, 4096);
    close(fd);
}

TEST(pathconf_fails_as_the_file_does)
{
    errno = 0;
    CHECK_EQ(pathconf("/tmp/no-such-file", _PC_NAME_MAX), -1);
    CHECK_EQ(errno, ENOENT);
    errno = 0;
    CHECK_EQ(fpathconf(-1, _PC_NAME_MAX), -1);
    CHECK_EQ(errno, EBADF);
    CHECK(th::inject("stat:error=EIO"));
    errno = 0;
    CHECK_EQ(pathconf("/", _PC_PATH_MAX), -1);
    CHECK_EQ(errno, EIO);
}
