// Sending, catching and blocking signals.  The OS delivers none, so every
// function fails with ENOSYS, except that raise(SIGABRT) is abort().
#include <errno.h>
#include <signal.h>
#include <stdlib.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] void (*signal(int, void (*)(int)))(int)
{
    errno = ENOSYS;
    return SIG_ERR;
}

[[gnu::weak]] int sigaction(int, const struct sigaction *, struct sigaction *)
{
    return sys_fail(ENOSYS);
}

[[gnu::weak]] int sigprocmask(int, const sigset_t *, sigset_t *) { return sys_fail(ENOSYS); }

[[gnu::weak]] int sigsuspend(const sigset_t *) { return sys_fail(ENOSYS); }

[[gnu::weak]] int sigpending(sigset_t *) { return sys_fail(ENOSYS); }

[[gnu::weak]] int sigaltstack(const stack_t *, stack_t *) { return sys_fail(ENOSYS); }

[[gnu::weak]] int siginterrupt(int, int) { return sys_fail(ENOSYS); }

[[gnu::weak]] int sigqueue(pid_t, int, union sigval) { return sys_fail(ENOSYS); }

[[gnu::weak]] int kill(pid_t, int) { return sys_fail(ENOSYS); }

[[gnu::weak]] int killpg(pid_t, int) { return sys_fail(ENOSYS); }

[[gnu::weak]] int raise(int sig)
{
    if (sig == SIGABRT)
        abort();
    return sys_fail(ENOSYS);
}

[[gnu::weak]] int sigwait(const sigset_t *, int *) { return ENOSYS; }

[[gnu::weak]] int pthread_sigmask(int, const sigset_t *, sigset_t *) { return ENOSYS; }

[[gnu::weak]] int pthread_kill(pthread_t, int) { return ENOSYS; }

}  // extern "C"
