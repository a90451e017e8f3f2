// The one thread: its id, its end, and the calls that would start, join or
// schedule others.
#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/pthread/specific.h"

namespace libc {

// The cleanup handlers pushed and not yet popped, last pushed first.
constinit __oslibc_cleanup *cleanup_top = nullptr;
constinit int concurrency_level = 0;
// The thread's name, as pthread_setname_np gave it.
constinit char thread_name[16] = {};

}  // namespace libc

using namespace libc;

extern "C" {

// The OS has no call to start a thread.
[[gnu::weak]] int pthread_create(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *)
{
    return EAGAIN;
}

// The caller's own id is the process id: the main thread's, as on Linux.
[[gnu::weak]] pthread_t pthread_self(void) { return static_cast<pthread_t>(getpid()); }

[[gnu::weak]] int pthread_equal(pthread_t a, pthread_t b) { return a == b; }

// Joining oneself would wait forever; every other id names no thread.
[[gnu::weak]] int pthread_join(pthread_t thread, void **)
{
    return pthread_equal(thread, pthread_self()) ? EDEADLK : ESRCH;
}

[[gnu::weak]] int pthread_detach(pthread_t thread)
{
    return pthread_equal(thread, pthread_self()) ? 0 : ESRCH;
}

[[gnu::weak]] void __oslibc_cleanup_push(__oslibc_cleanup *frame, void (*routine)(void *), void *arg)
{
    frame->__routine = routine;
    frame->__arg = arg;
    frame->__next = cleanup_top;
    cleanup_top = frame;
}

[[gnu::weak]] void __oslibc_cleanup_pop(__oslibc_cleanup *frame, int execute)
{
    cleanup_top = frame->__next;
    if (execute)
        frame->__routine(frame->__arg);
}

// The last thread ends: its cleanup handlers, last pushed first, then the
// thread-specific destructors, then the process, as exit(0) ends it.
[[gnu::weak]] void pthread_exit(void *)
{
    while (cleanup_top != nullptr) {
        __oslibc_cleanup *frame = cleanup_top;
        cleanup_top = frame->__next;
        frame->__routine(frame->__arg);
    }
    specific_run_destructors();
    exit(0);
}

[[gnu::weak]] int pthread_setname_np(pthread_t thread, const char *name)
{
    if (!pthread_equal(thread, pthread_self()))
        return ESRCH;
    size_t n = strlen(name);
    if (n >= sizeof thread_name)
        return ERANGE;
    memcpy(thread_name, name, n + 1);
    return 0;
}

[[gnu::weak]] int pthread_getname_np(pthread_t thread, char *name, size_t size)
{
    if (!pthread_equal(thread, pthread_self()))
        return ESRCH;
    size_t n = strlen(thread_name);
    if (n >= size)
        return ERANGE;
    memcpy(name, thread_name, n + 1);
    return 0;
}

[[gnu::weak]] int pthread_getconcurrency(void) { return concurrency_level; }

[[gnu::weak]] int pthread_setconcurrency(int level)
{
    if (level < 0)
        return EINVAL;
    concurrency_level = level;
    return 0;
}

[[gnu::weak]] int pthread_getcpuclockid(pthread_t thread, clockid_t *clock)
{
    if (!pthread_equal(thread, pthread_self()))
        return ESRCH;
    *clock = CLOCK_THREAD_CPUTIME_ID;
    return 0;
}

[[gnu::weak]] int pthread_getschedparam(pthread_t thread, int *policy, struct sched_param *param)
{
    if (!pthread_equal(thread, pthread_self()))
        return ESRCH;
    *policy = SCHED_OTHER;
    param->sched_priority = 0;
    return 0;
}

// Only the policy the thread already has can be set.
[[gnu::weak]] int pthread_setschedparam(pthread_t thread, int policy, const struct sched_param *param)
{
    if (!pthread_equal(thread, pthread_self()))
        return ESRCH;
    if (policy != SCHED_OTHER && policy != SCHED_FIFO && policy != SCHED_RR)
        return EINVAL;
    return policy == SCHED_OTHER && param->sched_priority == 0 ? 0 : ENOTSUP;
}

[[gnu::weak]] int pthread_setschedprio(pthread_t thread, int priority)
{
    if (!pthread_equal(thread, pthread_self()))
        return ESRCH;
    return priority == 0 ? 0 : ENOTSUP;
}

}  // extern "C"
