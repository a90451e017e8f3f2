/* struct timespec, for the headers that use it: <time.h> reveals it to
 * programs from POSIX.1b or C11 on, the POSIX headers (<sys/stat.h>,
 * <sched.h> ...) whenever they are included. */
#ifndef _BITS_TIMESPEC_H
#define _BITS_TIMESPEC_H

#ifndef __LIBC_DEFINED_TIME_T
#define __LIBC_DEFINED_TIME_T
typedef long time_t;
#endif

struct timespec {
    time_t tv_sec;
    long tv_nsec;
};

#endif
