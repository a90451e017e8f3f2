// Sleeping until a deadline on a clock.
#include <errno.h>
#include <time.h>

#include "libc/pthread/deadline.h"

namespace libc {

int wait_until(clockid_t clock, const struct timespec *abstime)
{
    if (abstime == nullptr || abstime->tv_nsec < 0 || abstime->tv_nsec >= 1000000000)
        return EINVAL;
    int saved = errno;
    struct timespec now;
    if (clock_gettime(clock, &now) != 0) {
        int error = errno;
        errno = saved;
        return error;
    }
    struct timespec left = {abstime->tv_sec - now.tv_sec, abstime->tv_nsec - now.tv_nsec};
    if (left.tv_nsec < 0) {
        left.tv_nsec += 1000000000;
        --left.tv_sec;
    }
    if (left.tv_sec >= 0)
        nanosleep(&left, nullptr);
    errno = saved;
    return ETIMEDOUT;
}

}  // namespace libc
