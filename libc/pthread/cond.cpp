// Condition variables: no other thread can signal one, so a wait without a
// deadline fails with EDEADLK and a timed wait runs to its deadline.
#include <errno.h>
#include <pthread.h>

#include "libc/pthread/deadline.h"
#include "libc/pthread/shared.h"

namespace {

// A wait needs the mutex held: EPERM where its type checks that.
int check_held(pthread_mutex_t *mutex)
{
    if (mutex->__locked)
        return 0;
    return mutex->__type == PTHREAD_MUTEX_NORMAL && !mutex->__robust ? 0 : EPERM;
}

}  // namespace

extern "C" {

[[gnu::weak]] int pthread_condattr_init(pthread_condattr_t *attr)
{
    *attr = {PTHREAD_PROCESS_PRIVATE, CLOCK_REALTIME};
    return 0;
}

[[gnu::weak]] int pthread_condattr_destroy(pthread_condattr_t *) { return 0; }

[[gnu::weak]] int pthread_condattr_getclock(const pthread_condattr_t *attr, clockid_t *clock)
{
    *clock = attr->__clock;
    return 0;
}

[[gnu::weak]] int pthread_condattr_setclock(pthread_condattr_t *attr, clockid_t clock)
{
    if (!libc::valid_wait_clock(clock))
        return EINVAL;
    attr->__clock = clock;
    return 0;
}

[[gnu::weak]] int pthread_condattr_getpshared(const pthread_condattr_t *attr, int *pshared)
{
    *pshared = attr->__pshared;
    return 0;
}

[[gnu::weak]] int pthread_condattr_setpshared(pthread_condattr_t *attr, int pshared)
{
    if (!libc::valid_pshared(pshared))
        return EINVAL;
    attr->__pshared = pshared;
    return 0;
}

[[gnu::weak]] int pthread_cond_init(pthread_cond_t *cond, const pthread_condattr_t *attr)
{
    if (attr == nullptr)
        *cond = PTHREAD_COND_INITIALIZER;
    else
        *cond = {attr->__clock, attr->__pshared};
    return 0;
}

[[gnu::weak]] int pthread_cond_destroy(pthread_cond_t *) { return 0; }

// Nobody waits, so there is nobody to wake.
[[gnu::weak]] int pthread_cond_signal(pthread_cond_t *) { return 0; }

[[gnu::weak]] int pthread_cond_broadcast(pthread_cond_t *) { return 0; }

[[gnu::weak]] int pthread_cond_wait(pthread_cond_t *, pthread_mutex_t *mutex)
{
    int error = check_held(mutex);
    return error != 0 ? error : EDEADLK;
}

// The mutex stays held throughout: nothing else could take it meanwhile.
[[gnu::weak]] int pthread_cond_clockwait(pthread_cond_t *, pthread_mutex_t *mutex, clockid_t clock,
                                         const struct timespec *abstime)
{
    if (!libc::valid_wait_clock(clock))
        return EINVAL;
    int error = check_held(mutex);
    return error != 0 ? error : libc::wait_until(clock, abstime);
}

[[gnu::weak]] int pthread_cond_timedwait(pthread_cond_t *cond, pthread_mutex_t *mutex,
                                         const struct timespec *abstime)
{
    return pthread_cond_clockwait(cond, mutex, cond->__clock, abstime);
}

}  // extern "C"
