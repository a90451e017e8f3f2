#ifndef _SYS_TIME_H
#define _SYS_TIME_H

#include <features.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

struct timeval {
    time_t tv_sec;
    suseconds_t tv_usec;
};

struct timezone {
    int tz_minuteswest;
    int tz_dsttime;
};

struct itimerval {
    struct timeval it_interval;
    struct timeval it_value;
};

#define ITIMER_REAL 0
#define ITIMER_VIRTUAL 1
#define ITIMER_PROF 2

#if __OSLIBC_MISC
#define timerisset(tv) ((tv)->tv_sec != 0 || (tv)->tv_usec != 0)
#define timerclear(tv) ((tv)->tv_sec = 0, (tv)->tv_usec = 0)
#define timercmp(a, b, CMP)                                                          \
    ((a)->tv_sec == (b)->tv_sec ? (a)->tv_usec CMP (b)->tv_usec                      \
                                : (a)->tv_sec CMP (b)->tv_sec)
#define timeradd(a, b, res)                                                          \
    do {                                                                             \
        (res)->tv_sec = (a)->tv_sec + (b)->tv_sec;                                   \
        (res)->tv_usec = (a)->tv_usec + (b)->tv_usec;                                \
        if ((res)->tv_usec >= 1000000) {                                             \
            ++(res)->tv_sec;                                                         \
            (res)->tv_usec -= 1000000;                                               \
        }                                                                            \
    } while (0)
#define timersub(a, b, res)                                                          \
    do {                                                                             \
        (res)->tv_sec = (a)->tv_sec - (b)->tv_sec;                                   \
        (res)->tv_usec = (a)->tv_usec - (b)->tv_usec;                                \
        if ((res)->tv_usec < 0) {                                                    \
            --(res)->tv_sec;                                                         \
            (res)->tv_usec += 1000000;                                               \
        }                                                                            \
    } while (0)
#endif

/* The kernel has no clock, no interval timers and no call that sets a
 * file's times: these fail with ENOSYS. */
int gettimeofday(struct timeval *tv, void *tz);
#if __OSLIBC_MISC
int settimeofday(const struct timeval *tv, const struct timezone *tz);
#endif
int getitimer(int which, struct itimerval *value);
int setitimer(int which, const struct itimerval *value, struct itimerval *old);
int utimes(const char *path, const struct timeval times[2]);

#ifdef __cplusplus
}
#endif

#endif
