/* Semaphores.  Unnamed ones work; a wait on a semaphore of value 0 fails
 * with EDEADLK, as the process has no other thread to post it.  Named
 * semaphores need shared memory the OS does not have: sem_open fails with
 * ENOSYS. */
#ifndef _SEMAPHORE_H
#define _SEMAPHORE_H

#include <features.h>
#include <fcntl.h>
#include <sys/types.h>
#include <time.h>
#include <bits/timespec.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    unsigned int __value;
    int __pshared;
} sem_t;

#define SEM_FAILED ((sem_t *)0)
#ifndef SEM_VALUE_MAX
#define SEM_VALUE_MAX 2147483647
#endif

int sem_init(sem_t *sem, int pshared, unsigned value);
int sem_destroy(sem_t *sem);
int sem_wait(sem_t *sem);
int sem_trywait(sem_t *sem);
int sem_timedwait(sem_t *sem, const struct timespec *abstime);
int sem_post(sem_t *sem);
#if __OSLIBC_GNU
int sem_clockwait(sem_t *sem, clockid_t clock, const struct timespec *abstime);
#endif
int sem_getvalue(sem_t *sem, int *value);
sem_t *sem_open(const char *name, int flags, ...);
int sem_close(sem_t *sem);
int sem_unlink(const char *name);

#ifdef __cplusplus
}
#endif

#endif
