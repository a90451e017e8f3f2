// Random bytes from the kernel.
#include <sys/random.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" [[gnu::weak]] ssize_t getrandom(void *buf, size_t len, unsigned flags)
{
    return sys_call3(SYS_getrandom, sys_arg(buf), sys_arg(len), sys_arg(flags));
}
