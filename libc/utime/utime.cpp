// utime: the kernel cannot set a file's times.
#include <errno.h>
#include <utime.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] int utime(const char *, const struct utimbuf *) { return sys_fail(ENOSYS); }

}  // extern "C"
