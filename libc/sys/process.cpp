// The process itself: its ids, creating a copy, replacing the image, and
// the two waiting calls the kernel does not offer.
#include <errno.h>
#include <sys/wait.h>
#include <unistd.h>

#include "libc/pthread/atfork.h"
#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] pid_t getpid(void) { return static_cast<pid_t>(sys_raw0(SYS_getpid)); }

[[gnu::weak]] pid_t getppid(void) { return static_cast<pid_t>(sys_raw0(SYS_getppid)); }

// The pthread_atfork handlers run around the kernel's fork; when it fails
// the parent's handlers still run, so what prepare took is given back.
[[gnu::weak]] pid_t fork(void)
{
    atfork_prepare();
    pid_t pid = static_cast<pid_t>(sys_call0(SYS_fork));
    if (pid == 0) {
        atfork_child();
    } else {
        int saved = errno;
        atfork_parent();
        errno = saved;
    }
    return pid;
}

[[gnu::weak]] int execve(const char *path, char *const argv[], char *const envp[])
{
    return static_cast<int>(sys_call3(SYS_execve, sys_arg(path), sys_arg(argv), sys_arg(envp)));
}

// environ is read now, so the new image sees every change made so far.
[[gnu::weak]] int execv(const char *path, char *const argv[]) { return execve(path, argv, environ); }

// The kernel keeps no record of ended children, so there is nothing to
// wait for.
[[gnu::weak]] pid_t wait(int *) { return sys_fail(ENOSYS); }

[[gnu::weak]] pid_t waitpid(pid_t, int *, int) { return sys_fail(ENOSYS); }

}  // extern "C"
