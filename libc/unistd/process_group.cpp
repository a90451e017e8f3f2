// Process groups and sessions.  The kernel has neither, so every process
// is taken as the leader of a group of its own, whose id is its process
// id; nothing can be moved between groups or sessions.
#include <errno.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] pid_t getpgrp(void) { return getpid(); }

// Only the caller's own group is known.
[[gnu::weak]] pid_t getpgid(pid_t pid)
{
    if (pid < 0)
        return sys_fail(EINVAL);
    if (pid == 0)
        return getpgrp();
    pid_t own = getpid();
    if (pid == own)
        return own;
    return sys_fail(ENOSYS);
}

[[gnu::weak]] int setpgid(pid_t, pid_t) { return sys_fail(ENOSYS); }

[[gnu::weak]] pid_t setsid(void) { return sys_fail(ENOSYS); }

[[gnu::weak]] pid_t getsid(pid_t) { return sys_fail(ENOSYS); }

[[gnu::weak]] pid_t tcgetpgrp(int) { return sys_fail(ENOSYS); }

[[gnu::weak]] int tcsetpgrp(int, pid_t) { return sys_fail(ENOSYS); }

}  // extern "C"
