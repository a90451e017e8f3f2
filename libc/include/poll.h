/* Waiting for descriptors.  The OS has no call to ask whether a pipe,
 * terminal or socket is ready: poll answers for regular files (always
 * ready to read and write) and bad descriptors (POLLNVAL), and fails with
 * ENOSYS when asked about anything else.  With nothing that can become
 * ready it sleeps for the timeout; with no timeout it would wait forever,
 * and fails with EDEADLK instead. */
#ifndef _POLL_H
#define _POLL_H

#include <features.h>

#ifdef __cplusplus
extern "C" {
#endif

#define POLLIN 0x001
#define POLLPRI 0x002
#define POLLOUT 0x004
#define POLLERR 0x008
#define POLLHUP 0x010
#define POLLNVAL 0x020
#define POLLRDNORM 0x040
#define POLLRDBAND 0x080
#define POLLWRNORM 0x100
#define POLLWRBAND 0x200
#if __OSLIBC_GNU
#define POLLMSG 0x400
#define POLLREMOVE 0x1000
#define POLLRDHUP 0x2000
#endif

typedef unsigned long nfds_t;

struct pollfd {
    int fd;
    short events;
    short revents;
};

int poll(struct pollfd *fds, nfds_t count, int timeout);

#ifdef __cplusplus
}
#endif

#endif
