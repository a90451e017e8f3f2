// <sys/time.h>: the kernel has no clock, no interval timers and no call
// that sets a file's times.
#include <errno.h>
#include <sys/time.h>

namespace libc {
namespace {
int not_supported()
{
    errno = ENOSYS;
    return -1;
}
}  // namespace
}  // namespace libc

extern "C" {

[[gnu::weak]] int gettimeofday(struct timeval *, void *) { return libc::not_supported(); }

[[gnu::weak]] int settimeofday(const struct timeval *, const struct timezone *)
{
    return libc::not_supported();
}

[[gnu::weak]] int getitimer(int, struct itimerval *) { return libc::not_supported(); }

[[gnu::weak]] int setitimer(int, const struct itimerval *, struct itimerval *)
{
    return libc::not_supported();
}

[[gnu::weak]] int utimes(const char *, const struct timeval[2]) { return libc::not_supported(); }

}  // extern "C"
