// Process times, which the OS does not keep.
#include <errno.h>
#include <sys/times.h>

extern "C" {

[[gnu::weak]] clock_t times(struct tms *)
{
    errno = ENOSYS;
    return static_cast<clock_t>(-1);
}

}  // extern "C"
