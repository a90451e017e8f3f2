// Terminal and working-directory queries.
#include <errno.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] int isatty(int fd)
{
    unsigned char attributes[128];
    if (sys_raw2(SYS_tcgetattr, sys_arg(fd), sys_arg(attributes)) == 0)
        return 1;
    errno = ENOTTY;
    return 0;
}

// There is no working-directory call: every process works in the root.
[[gnu::weak]] char *getcwd(char *buf, size_t size)
{
    if (buf == nullptr || size < 2) {
        errno = ERANGE;
        return nullptr;
    }
    buf[0] = '/';
    buf[1] = '\0';
    return buf;
}

}  // extern "C"
