// select and pselect over what the library can tell of each descriptor.
#include <errno.h>
#include <sys/select.h>

#include "libc/poll/readiness.h"
#include "libc/sys/syscall.h"

using namespace libc;

namespace {

bool in_set(const fd_set *set, int fd) { return set != nullptr && FD_ISSET(fd, set); }

// The shared body; milliseconds is negative for no timeout.
int select_in(int count, fd_set *read_set, fd_set *write_set, fd_set *error_set, long milliseconds)
{
    if (count < 0 || count > FD_SETSIZE)
        return sys_fail(EINVAL);
    for (int fd = 0; fd < count; ++fd) {
        if (!in_set(read_set, fd) && !in_set(write_set, fd) && !in_set(error_set, fd))
            continue;
        readiness_kind kind = readiness_of(fd);
        if (kind == READINESS_BAD)
            return sys_fail(EBADF);
        if (kind == READINESS_UNKNOWN)
            return sys_fail(ENOSYS);
    }
    // Every descriptor asked about is a regular file: ready to read and to
    // write, never exceptional.
    int ready = 0;
    for (int fd = 0; fd < count; ++fd) {
        ready += in_set(read_set, fd) + in_set(write_set, fd);
        if (in_set(error_set, fd))
            FD_CLR(fd, error_set);
    }
    if (ready > 0 || milliseconds == 0)
        return ready;
    return readiness_sleep(milliseconds);
}

// Milliseconds rounded up, or -1 with EINVAL for an invalid span.
long span_ms(long seconds, long fraction, long per_second)
{
    if (seconds < 0 || fraction < 0 || fraction >= per_second)
        return sys_fail(EINVAL);
    long per_ms = per_second / 1000;
    if (seconds > (0x7fffffffffffffffL / 1000) - 1)
        return 0x7fffffffffffffffL;
    return seconds * 1000 + (fraction + per_ms - 1) / per_ms;
}

}  // namespace

extern "C" {

[[gnu::weak]] int select(int count, fd_set *read_set, fd_set *write_set, fd_set *error_set,
                         struct timeval *timeout)
{
    long ms = -1;
    if (timeout != nullptr && (ms = span_ms(timeout->tv_sec, timeout->tv_usec, 1000000)) < 0)
        return -1;
    return select_in(count, read_set, write_set, error_set, ms);
}

// There are no signals, so the mask changes nothing.
[[gnu::weak]] int pselect(int count, fd_set *read_set, fd_set *write_set, fd_set *error_set,
                          const struct timespec *timeout, const sigset_t *)
{
    long ms = -1;
    if (timeout != nullptr && (ms = span_ms(timeout->tv_sec, timeout->tv_nsec, 1000000000)) < 0)
        return -1;
    return select_in(count, read_set, write_set, error_set, ms);
}

}  // extern "C"
