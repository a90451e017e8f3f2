// uname: the kernel reports no name, release or machine of its own.
#include <errno.h>
#include <sys/utsname.h>

#include "libc/sys/syscall.h"

using namespace libc;

static_assert(sizeof(struct utsname) == 6 * 65, "six fields of 65 bytes");

extern "C" {

[[gnu::weak]] int uname(struct utsname *) { return sys_fail(ENOSYS); }

}  // extern "C"
