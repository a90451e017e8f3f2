// Readiness from a descriptor's type.
#include <errno.h>
#include <sys/stat.h>
#include <time.h>

#include "libc/poll/readiness.h"
#include "libc/sys/syscall.h"

namespace libc {

readiness_kind readiness_of(int fd)
{
    struct stat st;
    int saved = errno;
    if (fstat(fd, &st) != 0) {
        errno = saved;
        return READINESS_BAD;
    }
    return S_ISREG(st.st_mode) ? READINESS_ALWAYS : READINESS_UNKNOWN;
}

int readiness_sleep(long milliseconds)
{
    if (milliseconds < 0)
        return sys_fail(EDEADLK);
    struct timespec span = {milliseconds / 1000, (milliseconds % 1000) * 1000000};
    nanosleep(&span, nullptr);
    return 0;
}

}  // namespace libc
