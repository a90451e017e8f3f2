// The old file-size limit over getrlimit and setrlimit.
#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <sys/resource.h>
#include <ulimit.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] long ulimit(int command, ...)
{
    struct rlimit limit;
    if (command == UL_GETFSIZE) {
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
            return -1;
        return limit.rlim_cur == RLIM_INFINITY ? LONG_MAX : static_cast<long>(limit.rlim_cur / 512);
    }
    if (command != UL_SETFSIZE)
        return sys_fail(EINVAL);
    va_list ap;
    va_start(ap, command);
    long blocks = va_arg(ap, long);
    va_end(ap);
    if (blocks < 0)
        return sys_fail(EINVAL);
    rlim_t bytes = blocks >= static_cast<long>(RLIM_INFINITY / 512) ? RLIM_INFINITY : static_cast<rlim_t>(blocks) * 512;
    limit.rlim_cur = limit.rlim_max = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return -1;
    return blocks;
}

}  // extern "C"
