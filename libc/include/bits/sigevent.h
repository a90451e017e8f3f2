/* union sigval and struct sigevent, for the headers that use them:
 * <signal.h> reveals them to POSIX programs, <aio.h> and <mqueue.h>
 * whenever they are included.  The OS delivers no signals and starts no
 * threads, so only SIGEV_NONE can be honoured. */
#ifndef _BITS_SIGEVENT_H
#define _BITS_SIGEVENT_H

#include <sys/types.h>

union sigval {
    int sival_int;
    void *sival_ptr;
};

#define SIGEV_SIGNAL 0
#define SIGEV_NONE 1
#define SIGEV_THREAD 2

struct sigevent {
    union sigval sigev_value;
    int sigev_signo;
    int sigev_notify;
    void (*sigev_notify_function)(union sigval);
    pthread_attr_t *sigev_notify_attributes;
    int __sigev_pad[8];
};

#endif
