#ifndef _SYS_TYPES_H
#define _SYS_TYPES_H

#include <stddef.h>

typedef int pid_t;
typedef unsigned int uid_t;
typedef unsigned int gid_t;
typedef unsigned int id_t;
typedef int key_t;
typedef unsigned int mode_t;
typedef long off_t;
typedef long ssize_t;
typedef unsigned long dev_t;
typedef unsigned long ino_t;
typedef unsigned long nlink_t;
typedef long blksize_t;
typedef long blkcnt_t;
typedef unsigned long fsblkcnt_t;
typedef unsigned long fsfilcnt_t;
#ifndef __LIBC_DEFINED_TIME_T
#define __LIBC_DEFINED_TIME_T
typedef long time_t;
#endif
typedef unsigned int useconds_t;
typedef long suseconds_t;
#ifndef __LIBC_DEFINED_CLOCK_T
#define __LIBC_DEFINED_CLOCK_T
typedef long clock_t;
#endif
typedef int clockid_t;
typedef void *timer_t;

/* The thread types.  A process has one thread, so each object records
 * only its own state; see <pthread.h>. */
typedef unsigned int pthread_t;
typedef unsigned int pthread_key_t;
typedef int pthread_once_t;
typedef int pthread_spinlock_t;
typedef struct {
    int __detachstate;
    int __inheritsched;
    int __schedpolicy;
    int __schedpriority;
    int __scope;
    size_t __guardsize;
    void *__stackaddr;
    size_t __stacksize;
} pthread_attr_t;
typedef struct {
    int __type;
    int __robust;
    int __pshared;
    int __protocol;
    int __prioceiling;
} pthread_mutexattr_t;
typedef struct {
    int __type;
    int __robust;
    int __locked;
    unsigned int __count;
    int __prioceiling;
} pthread_mutex_t;
typedef struct {
    int __pshared;
    int __clock;
} pthread_condattr_t;
typedef struct {
    int __clock;
    int __pshared;
} pthread_cond_t;
typedef struct {
    int __pshared;
} pthread_rwlockattr_t;
typedef struct {
    int __writer;
    unsigned int __readers;
} pthread_rwlock_t;
typedef struct {
    int __pshared;
} pthread_barrierattr_t;
typedef struct {
    unsigned int __count;
} pthread_barrier_t;

#endif
