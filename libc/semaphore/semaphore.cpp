// Unnamed semaphores for the one thread: a wait on zero can never be
// posted, so it fails with EDEADLK.  Named ones need memory shared between
// processes, which the OS does not have.
#include <errno.h>
#include <semaphore.h>

#include "libc/pthread/deadline.h"
#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] int sem_init(sem_t *sem, int pshared, unsigned value)
{
    if (value > SEM_VALUE_MAX)
        return sys_fail(EINVAL);
    *sem = {value, pshared != 0};
    return 0;
}

[[gnu::weak]] int sem_destroy(sem_t *) { return 0; }

[[gnu::weak]] int sem_trywait(sem_t *sem)
{
    if (sem->__value == 0)
        return sys_fail(EAGAIN);
    --sem->__value;
    return 0;
}

[[gnu::weak]] int sem_wait(sem_t *sem)
{
    if (sem->__value == 0)
        return sys_fail(EDEADLK);
    --sem->__value;
    return 0;
}

[[gnu::weak]] int sem_clockwait(sem_t *sem, clockid_t clock, const struct timespec *abstime)
{
    if (!valid_wait_clock(clock))
        return sys_fail(EINVAL);
    if (sem->__value != 0) {
        --sem->__value;
        return 0;
    }
    return sys_fail(wait_until(clock, abstime));
}

[[gnu::weak]] int sem_timedwait(sem_t *sem, const struct timespec *abstime)
{
    return sem_clockwait(sem, CLOCK_REALTIME, abstime);
}

[[gnu::weak]] int sem_post(sem_t *sem)
{
    if (sem->__value == SEM_VALUE_MAX)
        return sys_fail(EOVERFLOW);
    ++sem->__value;
    return 0;
}

[[gnu::weak]] int sem_getvalue(sem_t *sem, int *value)
{
    *value = static_cast<int>(sem->__value);
    return 0;
}

[[gnu::weak]] sem_t *sem_open(const char *, int, ...)
{
    sys_fail(ENOSYS);
    return SEM_FAILED;
}

// No sem_open ever succeeds, so nothing is a named semaphore.
[[gnu::weak]] int sem_close(sem_t *) { return sys_fail(EINVAL); }

[[gnu::weak]] int sem_unlink(const char *) { return sys_fail(ENOSYS); }

}  // extern "C"
