// Limits the library knows, and the honest failures of what it cannot do.
#include <errno.h>
#include <sys/resource.h>
#include <sys/times.h>
#include <unistd.h>

#include "tests/harness/harness.h"

extern "C" char __oslibc_heap_size[];

TEST(getrlimit_gives_the_librarys_own_limits)
{
    rlimit l;
    CHECK_EQ(getrlimit(RLIMIT_NOFILE, &l), 0);
    CHECK_EQ(l.rlim_cur, static_cast<rlim_t>(sysconf(_SC_OPEN_MAX)));
    CHECK_EQ(l.rlim_max, l.rlim_cur);
    CHECK_EQ(getrlimit(RLIMIT_DATA, &l), 0);
    CHECK_EQ(l.rlim_cur, reinterpret_cast<rlim_t>(__oslibc_heap_size));
    int unlimited[] = {RLIMIT_CPU, RLIMIT_FSIZE, RLIMIT_STACK, RLIMIT_CORE, RLIMIT_AS, RLIMIT_NPROC};
    for (int r : unlimited) {
        th::set_case(r);
        CHECK_EQ(getrlimit(r, &l), 0);
        CHECK_EQ(l.rlim_cur, RLIM_INFINITY);
        CHECK_EQ(l.rlim_max, RLIM_INFINITY);
    }
    th::set_case("bad");
    errno = 0;
    CHECK_EQ(getrlimit(RLIMIT_NLIMITS, &l), -1);
    CHECK_EQ(errno, EINVAL);
}

TEST(setrlimit_accepts_only_the_limits_as_they_stand)
{
    rlimit l;
    getrlimit(RLIMIT_NOFILE, &l);
    CHECK_EQ(setrlimit(RLIMIT_NOFILE, &l), 0);
    rlimit higher = {l.rlim_cur, l.rlim_max + 1};
    errno = 0;
    CHECK_EQ(setrlimit(RLIMIT_NOFILE, &higher), -1);
    CHECK_EQ(errno, EPERM);
    rlimit lower = {16, l.rlim_max};
    errno = 0;
    CHECK_EQ(setrlimit(RLIMIT_NOFILE, &lower), -1);
    CHECK_EQ(errno, ENOSYS);
    rlimit crossed = {20, 10};
    errno = 0;
    CHECK_EQ(setrlimit(RLIMIT_CORE, &crossed), -1);
    CHECK_EQ(errno, EINVAL);
}

TEST(usage_times_and_priorities)
{
    rusage u;
    errno = 0;
    CHECK_EQ(getrusage(RUSAGE_SELF, &u), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(getrusage(5, &u), -1);
    CHECK_EQ(errno, EINVAL);
    tms t;
    errno = 0;
    CHECK_EQ(times(&t), static_cast<clock_t>(-1));
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(getpriority(PRIO_PROCESS, 0), 0);
    CHECK_EQ(errno, 0);
    CHECK_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(getpid())), 0);
    CHECK_EQ(setpriority(PRIO_PROCESS, 0, 0), 0);
    errno = 0;
    CHECK_EQ(setpriority(PRIO_PROCESS, 0, 5), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(getpriority(PRIO_USER, 0), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(getpriority(9, 0), -1);
    CHECK_EQ(errno, EINVAL);
}
