// Calls the kernel has no counterpart for: no links, no working directory
// but the root, no size changes, no scheduling priorities, no host name,
// no executing an open descriptor.  Each fails with ENOSYS before any call.
#include <errno.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] int link(const char *, const char *) { return sys_fail(ENOSYS); }

[[gnu::weak]] int linkat(int, const char *, int, const char *, int) { return sys_fail(ENOSYS); }

[[gnu::weak]] int symlink(const char *, const char *) { return sys_fail(ENOSYS); }

[[gnu::weak]] int symlinkat(const char *, int, const char *) { return sys_fail(ENOSYS); }

[[gnu::weak]] ssize_t readlink(const char *, char *, size_t) { return sys_fail(ENOSYS); }

[[gnu::weak]] ssize_t readlinkat(int, const char *, char *, size_t) { return sys_fail(ENOSYS); }

[[gnu::weak]] int chdir(const char *) { return sys_fail(ENOSYS); }

[[gnu::weak]] int fchdir(int) { return sys_fail(ENOSYS); }

[[gnu::weak]] int truncate(const char *, off_t) { return sys_fail(ENOSYS); }

[[gnu::weak]] int ftruncate(int, off_t) { return sys_fail(ENOSYS); }

[[gnu::weak]] int nice(int) { return sys_fail(ENOSYS); }

[[gnu::weak]] int gethostname(char *, size_t) { return sys_fail(ENOSYS); }

[[gnu::weak]] int fexecve(int, char *const[], char *const[]) { return sys_fail(ENOSYS); }

}  // extern "C"
