/* Waiting for descriptors.  The OS has no call to ask whether a pipe,
 * terminal or socket is ready: select and pselect answer for regular files
 * (always ready to read and write, never exceptional) and fail with ENOSYS
 * when asked about anything else.  With nothing to wait for they sleep
 * for the timeout; without a timeout they would wait forever, and fail
 * with EDEADLK instead. */
#ifndef _SYS_SELECT_H
#define _SYS_SELECT_H

#include <features.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/types.h>
#include <time.h>
#include <bits/timespec.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FD_SETSIZE 1024

typedef struct {
    unsigned long __fds_bits[FD_SETSIZE / (8 * sizeof(unsigned long))];
} fd_set;

#define __OSLIBC_FD_WORD(fd) ((fd) / (int)(8 * sizeof(unsigned long)))
#define __OSLIBC_FD_BIT(fd) (1UL << ((fd) % (int)(8 * sizeof(unsigned long))))
#define FD_ZERO(set) __builtin_memset((set), 0, sizeof(fd_set))
#define FD_SET(fd, set) ((void)((set)->__fds_bits[__OSLIBC_FD_WORD(fd)] |= __OSLIBC_FD_BIT(fd)))
#define FD_CLR(fd, set) ((void)((set)->__fds_bits[__OSLIBC_FD_WORD(fd)] &= ~__OSLIBC_FD_BIT(fd)))
#define FD_ISSET(fd, set) (((set)->__fds_bits[__OSLIBC_FD_WORD(fd)] & __OSLIBC_FD_BIT(fd)) != 0)

int select(int count, fd_set *read_set, fd_set *write_set, fd_set *error_set,
           struct timeval *timeout);
int pselect(int count, fd_set *read_set, fd_set *write_set, fd_set *error_set,
            const struct timespec *timeout, const sigset_t *mask);

#ifdef __cplusplus
}
#endif

#endif
