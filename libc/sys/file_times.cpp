// Setting a file's access and modification times: the kernel has no call
// for it.
#include <errno.h>
#include <sys/stat.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] int utimensat(int, const char *, const struct timespec[2], int) { return sys_fail(ENOSYS); }

[[gnu::weak]] int futimens(int, const struct timespec[2]) { return sys_fail(ENOSYS); }

}  // extern "C"
