#ifndef _SIGNAL_H
#define _SIGNAL_H

#include <features.h>
#include <stddef.h>
#if __OSLIBC_POSIX
#include <sys/types.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The OS delivers no signals.  The signal sets work; raise(SIGABRT) is
 * abort(); every other function fails with ENOSYS. */

typedef int sig_atomic_t;

/* Signals 1 to 64, signal n in bit n - 1.  The type is there in every
 * mode, for the POSIX headers that use it. */
typedef struct {
    unsigned long __bits[1];
} sigset_t;

#define SIGHUP 1
#define SIGINT 2
#define SIGQUIT 3
#define SIGILL 4
#define SIGTRAP 5
#define SIGABRT 6
#define SIGIOT 6
#define SIGBUS 7
#define SIGFPE 8
#define SIGKILL 9
#define SIGUSR1 10
#define SIGSEGV 11
#define SIGUSR2 12
#define SIGPIPE 13
#define SIGALRM 14
#define SIGTERM 15
#define SIGSTKFLT 16
#define SIGCHLD 17
#define SIGCONT 18
#define SIGSTOP 19
#define SIGTSTP 20
#define SIGTTIN 21
#define SIGTTOU 22
#define SIGURG 23
#define SIGXCPU 24
#define SIGXFSZ 25
#define SIGVTALRM 26
#define SIGPROF 27
#define SIGWINCH 28
#define SIGIO 29
#define SIGPOLL 29
#define SIGPWR 30
#define SIGSYS 31
#define SIGRTMIN 34
#define SIGRTMAX 64
#define NSIG 65

#define SIG_DFL ((void (*)(int))0)
#define SIG_IGN ((void (*)(int))1)
#define SIG_ERR ((void (*)(int))-1)

#define SIG_BLOCK 0
#define SIG_UNBLOCK 1
#define SIG_SETMASK 2

#if __OSLIBC_POSIX
#define SA_NOCLDSTOP 0x00000001
#define SA_NOCLDWAIT 0x00000002
#define SA_SIGINFO 0x00000004
#define SA_ONSTACK 0x08000000
#define SA_RESTART 0x10000000
#define SA_NODEFER 0x40000000
#define SA_RESETHAND 0x80000000

#define SS_ONSTACK 1
#define SS_DISABLE 2
#define MINSIGSTKSZ 2048
#define SIGSTKSZ 8192

#ifdef __cplusplus
}
#endif
#include <bits/sigevent.h>
#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    int si_signo;
    int si_errno;
    int si_code;
    pid_t si_pid;
    uid_t si_uid;
    int si_status;
    void *si_addr;
    long si_band;
    union sigval si_value;
} siginfo_t;

struct sigaction {
    union {
        void (*__handler)(int);
        void (*__action)(int, siginfo_t *, void *);
    } __sa_u;
    sigset_t sa_mask;
    int sa_flags;
};
#define sa_handler __sa_u.__handler
#define sa_sigaction __sa_u.__action

typedef struct {
    void *ss_sp;
    int ss_flags;
    size_t ss_size;
} stack_t;

/* ---- signal sets: 0, or -1 with EINVAL for a number outside 1..64 ---- */
int sigemptyset(sigset_t *set);
int sigfillset(sigset_t *set);
int sigaddset(sigset_t *set, int sig);
int sigdelset(sigset_t *set, int sig);
int sigismember(const sigset_t *set, int sig);

#endif

/* ---- delivery: none; these fail with ENOSYS ---- */
void (*signal(int sig, void (*handler)(int)))(int);
/* raise(SIGABRT) ends the process as abort() does. */
int raise(int sig);
#if __OSLIBC_POSIX
int sigaction(int sig, const struct sigaction *act, struct sigaction *old);
int sigprocmask(int how, const sigset_t *set, sigset_t *old);
int sigsuspend(const sigset_t *mask);
int sigpending(sigset_t *set);
int sigaltstack(const stack_t *ss, stack_t *old);
int siginterrupt(int sig, int flag);
int sigqueue(pid_t pid, int sig, union sigval value);
int kill(pid_t pid, int sig);
int killpg(pid_t pgrp, int sig);
/* These return ENOSYS as their result. */
int sigwait(const sigset_t *set, int *sig);
int pthread_sigmask(int how, const sigset_t *set, sigset_t *old);
int pthread_kill(pthread_t thread, int sig);
#endif

#if __OSLIBC_POSIX >= 200809L
/* Writes "s: description\n" (or the description alone) to descriptor 2. */
void psignal(int sig, const char *s);
#endif

#ifdef __cplusplus
}
#endif

#endif
