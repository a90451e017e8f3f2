// <sys/time.h>: the kernel has no clock, no interval timers and no call
// that sets a file's times.
#include <errno.h>
#include <sys/time.h>

#include "libc/sys/syscall.h"

extern "C" {

[[gnu::weak]] int gettimeofday(struct timeval *, void *) { return libc::sys_fail(ENOSYS); }

[[gnu::weak]] int settimeofday(const struct timeval *, const struct timezone *)
{
    return libc::sys_fail(ENOSYS);
}

[[gnu::weak]] int getitimer(int, struct itimerval *) { return libc::sys_fail(ENOSYS); }

[[gnu::weak]] int setitimer(int, const struct itimerval *, struct itimerval *)
{
    return libc::sys_fail(ENOSYS);
}

[[gnu::weak]] int utimes(const char *, const struct timeval[2]) { return libc::sys_fail(ENOSYS); }

}  // extern "C"
