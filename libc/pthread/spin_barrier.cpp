// Spin locks and barriers: a spin lock the caller holds would spin
// forever, and a barrier of more than one thread is never reached, so both
// fail with EDEADLK.
#include <errno.h>
#include <pthread.h>

#include "libc/pthread/shared.h"

namespace {

}  // namespace

extern "C" {

[[gnu::weak]] int pthread_spin_init(pthread_spinlock_t *lock, int pshared)
{
    if (!libc::valid_pshared(pshared))
        return EINVAL;
    *lock = 0;
    return 0;
}

[[gnu::weak]] int pthread_spin_destroy(pthread_spinlock_t *lock) { return *lock ? EBUSY : 0; }

[[gnu::weak]] int pthread_spin_lock(pthread_spinlock_t *lock)
{
    if (*lock)
        return EDEADLK;
    *lock = 1;
    return 0;
}

[[gnu::weak]] int pthread_spin_trylock(pthread_spinlock_t *lock)
{
    if (*lock)
        return EBUSY;
    *lock = 1;
    return 0;
}

[[gnu::weak]] int pthread_spin_unlock(pthread_spinlock_t *lock)
{
    if (!*lock)
        return EPERM;
    *lock = 0;
    return 0;
}

[[gnu::weak]] int pthread_barrierattr_init(pthread_barrierattr_t *attr)
{
    attr->__pshared = PTHREAD_PROCESS_PRIVATE;
    return 0;
}

[[gnu::weak]] int pthread_barrierattr_destroy(pthread_barrierattr_t *) { return 0; }

[[gnu::weak]] int pthread_barrierattr_getpshared(const pthread_barrierattr_t *attr, int *pshared)
{
    *pshared = attr->__pshared;
    return 0;
}

[[gnu::weak]] int pthread_barrierattr_setpshared(pthread_barrierattr_t *attr, int pshared)
{
    if (!libc::valid_pshared(pshared))
        return EINVAL;
    attr->__pshared = pshared;
    return 0;
}

[[gnu::weak]] int pthread_barrier_init(pthread_barrier_t *barrier, const pthread_barrierattr_t *,
                                       unsigned count)
{
    if (count == 0)
        return EINVAL;
    barrier->__count = count;
    return 0;
}

[[gnu::weak]] int pthread_barrier_destroy(pthread_barrier_t *) { return 0; }

// The caller is the only thread to arrive: a barrier of one opens at once
// with the caller as its serial thread.
[[gnu::weak]] int pthread_barrier_wait(pthread_barrier_t *barrier)
{
    return barrier->__count == 1 ? PTHREAD_BARRIER_SERIAL_THREAD : EDEADLK;
}

}  // extern "C"
