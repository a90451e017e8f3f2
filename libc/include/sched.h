/* Scheduling.  A process has one thread and the OS has no scheduling
 * calls: the policy is always SCHED_OTHER at priority 0, which can be
 * read and set to itself; any other setting fails with ENOSYS. */
#ifndef _SCHED_H
#define _SCHED_H

#include <features.h>
#include <sys/types.h>
#include <time.h>
#include <bits/timespec.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SCHED_OTHER 0
#define SCHED_FIFO 1
#define SCHED_RR 2
#if __OSLIBC_GNU
#define SCHED_BATCH 3
#define SCHED_IDLE 5
#endif

struct sched_param {
    int sched_priority;
};

int sched_yield(void);
int sched_get_priority_max(int policy);
int sched_get_priority_min(int policy);
int sched_getparam(pid_t pid, struct sched_param *param);
int sched_setparam(pid_t pid, const struct sched_param *param);
int sched_getscheduler(pid_t pid);
int sched_setscheduler(pid_t pid, int policy, const struct sched_param *param);
int sched_rr_get_interval(pid_t pid, struct timespec *interval);

#if __OSLIBC_GNU
/* Processor sets: the process runs on processor 0 alone. */
#define CPU_SETSIZE 1024
typedef struct {
    unsigned long __bits[CPU_SETSIZE / (8 * sizeof(unsigned long))];
} cpu_set_t;
#define __OSLIBC_CPU_WORD(cpu) ((cpu) / (8 * sizeof(unsigned long)))
#define __OSLIBC_CPU_BIT(cpu) (1UL << ((cpu) % (8 * sizeof(unsigned long))))
#define CPU_ZERO(set) __builtin_memset((set), 0, sizeof(cpu_set_t))
#define CPU_SET(cpu, set)                                                          \
    ((size_t)(cpu) < CPU_SETSIZE ? ((set)->__bits[__OSLIBC_CPU_WORD(cpu)] |=       \
                                    __OSLIBC_CPU_BIT(cpu)) : 0)
#define CPU_CLR(cpu, set)                                                          \
    ((size_t)(cpu) < CPU_SETSIZE ? ((set)->__bits[__OSLIBC_CPU_WORD(cpu)] &=       \
                                    ~__OSLIBC_CPU_BIT(cpu)) : 0)
#define CPU_ISSET(cpu, set)                                                        \
    ((size_t)(cpu) < CPU_SETSIZE ? ((set)->__bits[__OSLIBC_CPU_WORD(cpu)] &        \
                                    __OSLIBC_CPU_BIT(cpu)) != 0 : 0)
#define CPU_COUNT(set) __oslibc_cpu_count(sizeof(cpu_set_t), (set))
int __oslibc_cpu_count(size_t size, const cpu_set_t *set);
int sched_getaffinity(pid_t pid, size_t size, cpu_set_t *set);
int sched_setaffinity(pid_t pid, size_t size, const cpu_set_t *set);
int sched_getcpu(void);
#endif

#ifdef __cplusplus
}
#endif

#endif
