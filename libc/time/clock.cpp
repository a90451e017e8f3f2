// The clock and sleeping.  The kernel has no clock: every function that
// reads or sets one fails with ENOSYS.  Sleeping uses the kernel's
// millisecond sleep, rounded up to whole milliseconds.
#include <errno.h>
#include <limits.h>
#include <time.h>

#include "libc/sys/syscall.h"

namespace libc {

namespace {

constexpr long NANOSECONDS_PER_SECOND = 1000000000;
constexpr long NANOSECONDS_PER_MILLISECOND = 1000000;

// 0, or the error number: EINVAL for a bad request, EFAULT for none.
int sleep_relative(const struct timespec *req)
{
    if (req == nullptr)
        return EFAULT;
    if (req->tv_sec < 0 || req->tv_nsec < 0 || req->tv_nsec >= NANOSECONDS_PER_SECOND)
        return EINVAL;
    long ms = LONG_MAX;
    if (req->tv_sec <= (LONG_MAX - 1000) / 1000)
        ms = req->tv_sec * 1000 +
             (req->tv_nsec + NANOSECONDS_PER_MILLISECOND - 1) / NANOSECONDS_PER_MILLISECOND;
    long raw = sys_raw1(SYS_sleep_ms, ms);
    return raw < 0 && raw >= -4095 ? static_cast<int>(-raw) : 0;
}

}  // namespace

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] clock_t clock(void)
{
    errno = ENOSYS;
    return static_cast<clock_t>(-1);
}

[[gnu::weak]] time_t time(time_t *)
{
    errno = ENOSYS;
    return static_cast<time_t>(-1);
}

[[gnu::weak]] int timespec_get(struct timespec *, int) { return 0; }

[[gnu::weak]] int clock_gettime(clockid_t, struct timespec *) { return sys_fail(ENOSYS); }

[[gnu::weak]] int clock_getres(clockid_t, struct timespec *) { return sys_fail(ENOSYS); }

[[gnu::weak]] int clock_settime(clockid_t, const struct timespec *) { return sys_fail(ENOSYS); }

// The kernel's sleep is never cut short, so rem is never written.
[[gnu::weak]] int nanosleep(const struct timespec *req, struct timespec *)
{
    int error = sleep_relative(req);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

// A sleep until a time on a clock needs the clock, which the kernel lacks.
[[gnu::weak]] int clock_nanosleep(clockid_t clock, int flags, const struct timespec *req,
                                  struct timespec *)
{
    if (clock != CLOCK_REALTIME && clock != CLOCK_MONOTONIC)
        return EINVAL;
    if ((flags & TIMER_ABSTIME) != 0)
        return ENOSYS;
    return sleep_relative(req);
}

}  // extern "C"
