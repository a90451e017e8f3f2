// Mutexes for the one thread: a locked mutex is always the caller's, so a
// second lock either counts (recursive), or fails with EDEADLK where a
// process with more threads would wait.
#include <errno.h>
#include <pthread.h>

#include "libc/pthread/shared.h"
#include <sched.h>

#include "libc/pthread/deadline.h"

namespace {

bool valid_type(int type)
{
    return type == PTHREAD_MUTEX_NORMAL || type == PTHREAD_MUTEX_RECURSIVE ||
           type == PTHREAD_MUTEX_ERRORCHECK;
}

// Takes an unlocked mutex, or counts one more hold of a recursive one.
// EBUSY when only another thread's unlock could let it be taken.
int take(pthread_mutex_t *m)
{
    if (!m->__locked) {
        m->__locked = 1;
        m->__count = 1;
        return 0;
    }
    if (m->__type != PTHREAD_MUTEX_RECURSIVE)
        return EBUSY;
    if (m->__count == ~0u)
        return EAGAIN;
    ++m->__count;
    return 0;
}

}  // namespace

extern "C" {

[[gnu::weak]] int pthread_mutexattr_init(pthread_mutexattr_t *attr)
{
    *attr = {PTHREAD_MUTEX_DEFAULT, PTHREAD_MUTEX_STALLED, PTHREAD_PROCESS_PRIVATE,
             PTHREAD_PRIO_NONE, 0};
    return 0;
}

[[gnu::weak]] int pthread_mutexattr_destroy(pthread_mutexattr_t *) { return 0; }

[[gnu::weak]] int pthread_mutexattr_gettype(const pthread_mutexattr_t *attr, int *type)
{
    *type = attr->__type;
    return 0;
}

[[gnu::weak]] int pthread_mutexattr_settype(pthread_mutexattr_t *attr, int type)
{
    if (!valid_type(type))
        return EINVAL;
    attr->__type = type;
    return 0;
}

[[gnu::weak]] int pthread_mutexattr_getrobust(const pthread_mutexattr_t *attr, int *robust)
{
    *robust = attr->__robust;
    return 0;
}

[[gnu::weak]] int pthread_mutexattr_setrobust(pthread_mutexattr_t *attr, int robust)
{
    if (robust != PTHREAD_MUTEX_STALLED && robust != PTHREAD_MUTEX_ROBUST)
        return EINVAL;
    attr->__robust = robust;
    return 0;
}

[[gnu::weak]] int pthread_mutexattr_getpshared(const pthread_mutexattr_t *attr, int *pshared)
{
    *pshared = attr->__pshared;
    return 0;
}

[[gnu::weak]] int pthread_mutexattr_setpshared(pthread_mutexattr_t *attr, int pshared)
{
    if (!libc::valid_pshared(pshared))
        return EINVAL;
    attr->__pshared = pshared;
    return 0;
}

[[gnu::weak]] int pthread_mutexattr_getprotocol(const pthread_mutexattr_t *attr, int *protocol)
{
    *protocol = attr->__protocol;
    return 0;
}

[[gnu::weak]] int pthread_mutexattr_setprotocol(pthread_mutexattr_t *attr, int protocol)
{
    if (protocol != PTHREAD_PRIO_NONE && protocol != PTHREAD_PRIO_INHERIT &&
        protocol != PTHREAD_PRIO_PROTECT)
        return EINVAL;
    attr->__protocol = protocol;
    return 0;
}

[[gnu::weak]] int pthread_mutexattr_getprioceiling(const pthread_mutexattr_t *attr, int *ceiling)
{
    *ceiling = attr->__prioceiling;
    return 0;
}

[[gnu::weak]] int pthread_mutexattr_setprioceiling(pthread_mutexattr_t *attr, int ceiling)
{
    if (ceiling < sched_get_priority_min(SCHED_FIFO) || ceiling > sched_get_priority_max(SCHED_FIFO))
        return EINVAL;
    attr->__prioceiling = ceiling;
    return 0;
}

[[gnu::weak]] int pthread_mutex_init(pthread_mutex_t *mutex, const pthread_mutexattr_t *attr)
{
    pthread_mutexattr_t defaults;
    if (attr == nullptr) {
        pthread_mutexattr_init(&defaults);
        attr = &defaults;
    }
    *mutex = {attr->__type, attr->__robust, 0, 0, attr->__prioceiling};
    return 0;
}

[[gnu::weak]] int pthread_mutex_destroy(pthread_mutex_t *mutex)
{
    return mutex->__locked ? EBUSY : 0;
}

[[gnu::weak]] int pthread_mutex_lock(pthread_mutex_t *mutex)
{
    int error = take(mutex);
    return error == EBUSY ? EDEADLK : error;
}

[[gnu::weak]] int pthread_mutex_trylock(pthread_mutex_t *mutex) { return take(mutex); }

// A mutex the caller holds is not given up by waiting: the wait runs to
// its deadline (POSIX lets an error-checking mutex say EDEADLK at once).
[[gnu::weak]] int pthread_mutex_clocklock(pthread_mutex_t *mutex, clockid_t clock, const struct timespec *abstime)
{
    if (!libc::valid_wait_clock(clock))
        return EINVAL;
    int error = take(mutex);
    if (error != EBUSY)
        return error;
    if (mutex->__type == PTHREAD_MUTEX_ERRORCHECK)
        return EDEADLK;
    return libc::wait_until(clock, abstime);
}

[[gnu::weak]] int pthread_mutex_timedlock(pthread_mutex_t *mutex, const struct timespec *abstime)
{
    return pthread_mutex_clocklock(mutex, CLOCK_REALTIME, abstime);
}

[[gnu::weak]] int pthread_mutex_unlock(pthread_mutex_t *mutex)
{
    if (!mutex->__locked)
        return EPERM;
    if (--mutex->__count == 0)
        mutex->__locked = 0;
    return 0;
}

// The owner of a robust mutex can only end with the process, so no mutex
// is ever left inconsistent.
[[gnu::weak]] int pthread_mutex_consistent(pthread_mutex_t *) { return EINVAL; }

[[gnu::weak]] int pthread_mutex_getprioceiling(const pthread_mutex_t *mutex, int *ceiling)
{
    *ceiling = mutex->__prioceiling;
    return 0;
}

[[gnu::weak]] int pthread_mutex_setprioceiling(pthread_mutex_t *mutex, int ceiling, int *old)
{
    if (ceiling < sched_get_priority_min(SCHED_FIFO) || ceiling > sched_get_priority_max(SCHED_FIFO))
        return EINVAL;
    if (old != nullptr)
        *old = mutex->__prioceiling;
    mutex->__prioceiling = ceiling;
    return 0;
}

}  // extern "C"
