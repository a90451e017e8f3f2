// poll over what the library can tell of each descriptor.
#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include "libc/poll/readiness.h"
#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] int poll(struct pollfd *fds, nfds_t count, int timeout)
{
    if (count > static_cast<nfds_t>(sysconf(_SC_OPEN_MAX)))
        return sys_fail(EINVAL);
    for (nfds_t i = 0; i < count; ++i)
        if (fds[i].fd >= 0 && readiness_of(fds[i].fd) == READINESS_UNKNOWN)
            return sys_fail(ENOSYS);
    int ready = 0;
    for (nfds_t i = 0; i < count; ++i) {
        fds[i].revents = 0;
        if (fds[i].fd < 0)
            continue;
        if (readiness_of(fds[i].fd) == READINESS_BAD)
            fds[i].revents = POLLNVAL;
        else
            fds[i].revents = fds[i].events & (POLLIN | POLLRDNORM | POLLOUT | POLLWRNORM);
        if (fds[i].revents != 0)
            ++ready;
    }
    if (ready > 0 || timeout == 0)
        return ready;
    // Nothing asked about can change.
    return readiness_sleep(timeout < 0 ? -1 : timeout);
}

}  // extern "C"
