// The clock functions fail without reaching the kernel, which has no
// clock; nanosleep and clock_nanosleep sleep in whole milliseconds,
// rounded up, through the kernel's sleep_ms.
#include <errno.h>
#include <limits.h>
#include <sys/time.h>
#include <time.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

TEST(clock_functions_fail_with_enosys_and_make_no_call)
{
    const struct {
        const char *label;
        long (*call)();
        long result;
    } rows[] = {
        {"clock", [] { return long(clock()); }, -1},
        {"clock_gettime", [] { struct timespec t = {}; return long(clock_gettime(CLOCK_REALTIME, &t)); }, -1},
        {"clock_gettime monotonic", [] { struct timespec t = {}; return long(clock_gettime(CLOCK_MONOTONIC, &t)); }, -1},
        {"clock_getres", [] { struct timespec t = {}; return long(clock_getres(CLOCK_REALTIME, &t)); }, -1},
        {"clock_settime", [] { struct timespec t = {}; return long(clock_settime(CLOCK_REALTIME, &t)); }, -1},
        {"gettimeofday", [] { struct timeval t = {}; return long(gettimeofday(&t, nullptr)); }, -1},
        {"settimeofday", [] { struct timeval t = {}; return long(settimeofday(&t, nullptr)); }, -1},
        {"getitimer", [] { struct itimerval t = {}; return long(getitimer(ITIMER_REAL, &t)); }, -1},
        {"setitimer", [] { struct itimerval t = {}; return long(setitimer(ITIMER_REAL, &t, nullptr)); }, -1},
        {"utimes", [] { return long(utimes("/tmp/x", nullptr)); }, -1},
    };
    for (const auto &r : rows) {
        th::set_case(r.label);
        th::calls_reset();
        errno = 0;
        CHECK_EQ(r.call(), r.result);
        CHECK_EQ(errno, ENOSYS);
        CHECK_EQ(th::calls_count(), 0);
    }

    th::set_case("time");
    th::calls_reset();
    time_t kept = 12345;
    errno = 0;
    CHECK_EQ(time(&kept), -1L);
    CHECK_EQ(kept, 12345L);
    CHECK_EQ(errno, ENOSYS);
    CHECK_EQ(time(nullptr), -1L);

    th::set_case("timespec_get");
    struct timespec ts = {7, 8};
    CHECK_EQ(timespec_get(&ts, TIME_UTC), 0);
    CHECK_EQ(ts.tv_sec, 7L);
    CHECK_EQ(ts.tv_nsec, 8L);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(nanosleep_sleeps_whole_milliseconds_rounded_up)
{
    const struct {
        struct timespec req;
        long ms;
    } rows[] = {
        {{0, 0}, 0},
        {{0, 1}, 1},
        {{0, 999999}, 1},
        {{0, 1000000}, 1},
        {{0, 1000001}, 2},
        {{1, 500000000}, 1500},
        {{2, 0}, 2000},
        {{0, 999999999}, 1000},
        {{(LONG_MAX - 1000) / 1000, 999999999}, 9223372036854775000L},
        {{(LONG_MAX - 1000) / 1000 + 1, 0}, LONG_MAX},
        {{LONG_MAX, 999999999}, LONG_MAX},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        th::set_case(static_cast<long>(i));
        // The kernel is not asked to sleep at all: the rule answers for it.
        th::inject("sleep_ms:retval=0");
        th::calls_reset();
        struct timespec rem = {-5, -5};
        CHECK_EQ(nanosleep(&rows[i].req, &rem), 0);
        hk_call_record seen = {};
        CHECK_EQ(th::calls_count(), 1);
        CHECK(th::find_call(SYS_sleep_ms, 0, seen));
        CHECK_EQ(seen.args[0], rows[i].ms);
        CHECK_EQ(rem.tv_sec, -5L);
        th::calls_reset();
        CHECK_EQ(clock_nanosleep(CLOCK_MONOTONIC, 0, &rows[i].req, &rem), 0);
        CHECK(th::find_call(SYS_sleep_ms, 0, seen));
        CHECK_EQ(seen.args[0], rows[i].ms);
        th::inject_clear();
    }
}

TEST(a_real_sleep_of_a_few_milliseconds_returns_zero)
{
    const struct timespec req = {0, 2500000};
    CHECK_EQ(nanosleep(&req, nullptr), 0);
    hk_call_record seen = {};
    CHECK(th::find_call(SYS_sleep_ms, 0, seen));
    CHECK_EQ(seen.args[0], 3L);
    CHECK_EQ(seen.result, 0L);
}

TEST(bad_sleep_requests_fail_before_any_call)
{
    const struct {
        struct timespec req;
        bool null_request;
        int error;
    } rows[] = {
        {{0, 1000000000}, false, EINVAL},
        {{0, -1}, false, EINVAL},
        {{-1, 0}, false, EINVAL},
        {{LONG_MIN, 5}, false, EINVAL},
        {{0, 0}, true, EFAULT},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        th::set_case(static_cast<long>(i));
        th::calls_reset();
        const struct timespec *req = rows[i].null_request ? nullptr : &rows[i].req;
        errno = 0;
        CHECK_EQ(nanosleep(req, nullptr), -1);
        CHECK_EQ(errno, rows[i].error);
        errno = 0;
        CHECK_EQ(clock_nanosleep(CLOCK_REALTIME, 0, req, nullptr), rows[i].error);
        CHECK_EQ(errno, 0);
        CHECK_EQ(th::calls_count(), 0);
    }
}

TEST(clock_nanosleep_refuses_other_clocks_and_absolute_times)
{
    const struct timespec req = {0, 1};
    th::calls_reset();
    errno = 0;
    CHECK_EQ(clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &req, nullptr), ENOSYS);
    CHECK_EQ(clock_nanosleep(CLOCK_PROCESS_CPUTIME_ID, 0, &req, nullptr), EINVAL);
    CHECK_EQ(clock_nanosleep(-1, 0, &req, nullptr), EINVAL);
    CHECK_EQ(errno, 0);
    CHECK_EQ(th::calls_count(), 0);
}
