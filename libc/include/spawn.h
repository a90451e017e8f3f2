/* Starting a program in a new process, over fork and execve.  An exec
 * failure reaches the caller as posix_spawn's result: the child reports
 * it through a pipe the kernel's execve closes (it is close-on-exec) when
 * the program starts.  The OS has no signals, so POSIX_SPAWN_SETSIGMASK
 * and POSIX_SPAWN_SETSIGDEF are met as they stand; process groups and
 * scheduling can only be set to what the child already has (its own
 * group, SCHED_OTHER at priority 0), anything else fails with ENOSYS.
 * pthread_atfork handlers do not run. */
#ifndef _SPAWN_H
#define _SPAWN_H

#include <features.h>
#include <sched.h>
#include <signal.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    short __flags;
    pid_t __pgroup;
    sigset_t __sigdefault;
    sigset_t __sigmask;
    struct sched_param __schedparam;
    int __policy;
} posix_spawnattr_t;

typedef struct {
    int __count;
    int __capacity;
    struct __oslibc_spawn_action *__actions;
} posix_spawn_file_actions_t;

#define POSIX_SPAWN_RESETIDS 0x01
#define POSIX_SPAWN_SETPGROUP 0x02
#define POSIX_SPAWN_SETSIGDEF 0x04
#define POSIX_SPAWN_SETSIGMASK 0x08
#define POSIX_SPAWN_SETSCHEDPARAM 0x10
#define POSIX_SPAWN_SETSCHEDULER 0x20

int posix_spawn(pid_t *pid, const char *path, const posix_spawn_file_actions_t *actions,
                const posix_spawnattr_t *attr, char *const argv[], char *const envp[]);
int posix_spawnp(pid_t *pid, const char *file, const posix_spawn_file_actions_t *actions,
                 const posix_spawnattr_t *attr, char *const argv[], char *const envp[]);

int posix_spawn_file_actions_init(posix_spawn_file_actions_t *actions);
int posix_spawn_file_actions_destroy(posix_spawn_file_actions_t *actions);
int posix_spawn_file_actions_addopen(posix_spawn_file_actions_t *actions, int fd, const char *path,
                                     int flags, mode_t mode);
int posix_spawn_file_actions_addclose(posix_spawn_file_actions_t *actions, int fd);
int posix_spawn_file_actions_adddup2(posix_spawn_file_actions_t *actions, int fd, int new_fd);

int posix_spawnattr_init(posix_spawnattr_t *attr);
int posix_spawnattr_destroy(posix_spawnattr_t *attr);
int posix_spawnattr_getflags(const posix_spawnattr_t *attr, short *flags);
int posix_spawnattr_setflags(posix_spawnattr_t *attr, short flags);
int posix_spawnattr_getpgroup(const posix_spawnattr_t *attr, pid_t *pgroup);
int posix_spawnattr_setpgroup(posix_spawnattr_t *attr, pid_t pgroup);
int posix_spawnattr_getschedparam(const posix_spawnattr_t *attr, struct sched_param *param);
int posix_spawnattr_setschedparam(posix_spawnattr_t *attr, const struct sched_param *param);
int posix_spawnattr_getschedpolicy(const posix_spawnattr_t *attr, int *policy);
int posix_spawnattr_setschedpolicy(posix_spawnattr_t *attr, int policy);
int posix_spawnattr_getsigdefault(const posix_spawnattr_t *attr, sigset_t *signals);
int posix_spawnattr_setsigdefault(posix_spawnattr_t *attr, const sigset_t *signals);
int posix_spawnattr_getsigmask(const posix_spawnattr_t *attr, sigset_t *signals);
int posix_spawnattr_setsigmask(posix_spawnattr_t *attr, const sigset_t *signals);

#ifdef __cplusplus
}
#endif

#endif
