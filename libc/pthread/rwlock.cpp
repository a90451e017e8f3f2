// Read-write locks for the one thread: readers count, a writer excludes
// everyone, and a lock that would wait for the caller's own release fails
// with EDEADLK.
#include <errno.h>
#include <pthread.h>

#include "libc/pthread/deadline.h"
#include "libc/pthread/shared.h"

namespace {

int take_read(pthread_rwlock_t *lock)
{
    if (lock->__writer)
        return EBUSY;
    if (lock->__readers == ~0u)
        return EAGAIN;
    ++lock->__readers;
    return 0;
}

int take_write(pthread_rwlock_t *lock)
{
    if (lock->__writer || lock->__readers != 0)
        return EBUSY;
    lock->__writer = 1;
    return 0;
}

int deadlock_if_busy(int error) { return error == EBUSY ? EDEADLK : error; }

}  // namespace

extern "C" {

[[gnu::weak]] int pthread_rwlockattr_init(pthread_rwlockattr_t *attr)
{
    attr->__pshared = PTHREAD_PROCESS_PRIVATE;
    return 0;
}

[[gnu::weak]] int pthread_rwlockattr_destroy(pthread_rwlockattr_t *) { return 0; }

[[gnu::weak]] int pthread_rwlockattr_getpshared(const pthread_rwlockattr_t *attr, int *pshared)
{
    *pshared = attr->__pshared;
    return 0;
}

[[gnu::weak]] int pthread_rwlockattr_setpshared(pthread_rwlockattr_t *attr, int pshared)
{
    if (!libc::valid_pshared(pshared))
        return EINVAL;
    attr->__pshared = pshared;
    return 0;
}

[[gnu::weak]] int pthread_rwlock_init(pthread_rwlock_t *lock, const pthread_rwlockattr_t *)
{
    *lock = PTHREAD_RWLOCK_INITIALIZER;
    return 0;
}

[[gnu::weak]] int pthread_rwlock_destroy(pthread_rwlock_t *lock)
{
    return lock->__writer || lock->__readers != 0 ? EBUSY : 0;
}

[[gnu::weak]] int pthread_rwlock_rdlock(pthread_rwlock_t *lock) { return deadlock_if_busy(take_read(lock)); }

[[gnu::weak]] int pthread_rwlock_tryrdlock(pthread_rwlock_t *lock) { return take_read(lock); }

[[gnu::weak]] int pthread_rwlock_wrlock(pthread_rwlock_t *lock) { return deadlock_if_busy(take_write(lock)); }

[[gnu::weak]] int pthread_rwlock_trywrlock(pthread_rwlock_t *lock) { return take_write(lock); }

[[gnu::weak]] int pthread_rwlock_clockrdlock(pthread_rwlock_t *lock, clockid_t clock, const struct timespec *abstime)
{
    if (!libc::valid_wait_clock(clock))
        return EINVAL;
    int error = take_read(lock);
    return error == EBUSY ? libc::wait_until(clock, abstime) : error;
}

[[gnu::weak]] int pthread_rwlock_clockwrlock(pthread_rwlock_t *lock, clockid_t clock, const struct timespec *abstime)
{
    if (!libc::valid_wait_clock(clock))
        return EINVAL;
    int error = take_write(lock);
    return error == EBUSY ? libc::wait_until(clock, abstime) : error;
}

[[gnu::weak]] int pthread_rwlock_timedrdlock(pthread_rwlock_t *lock, const struct timespec *abstime)
{
    return pthread_rwlock_clockrdlock(lock, CLOCK_REALTIME, abstime);
}

[[gnu::weak]] int pthread_rwlock_timedwrlock(pthread_rwlock_t *lock, const struct timespec *abstime)
{
    return pthread_rwlock_clockwrlock(lock, CLOCK_REALTIME, abstime);
}

[[gnu::weak]] int pthread_rwlock_unlock(pthread_rwlock_t *lock)
{
    if (lock->__writer) {
        lock->__writer = 0;
        return 0;
    }
    if (lock->__readers == 0)
        return EPERM;
    --lock->__readers;
    return 0;
}

}  // extern "C"
