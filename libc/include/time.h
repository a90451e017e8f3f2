#ifndef _TIME_H
#define _TIME_H

#include <features.h>
#include <stddef.h>
#if __OSLIBC_POSIX
#include <sys/types.h>
#else
#ifndef __LIBC_DEFINED_TIME_T
#define __LIBC_DEFINED_TIME_T
typedef long time_t;
#endif
#ifndef __LIBC_DEFINED_CLOCK_T
#define __LIBC_DEFINED_CLOCK_T
typedef long clock_t;
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if __OSLIBC_C11 || __OSLIBC_POSIX >= 199309L
#include <bits/timespec.h>
#endif
#if __OSLIBC_C11
#define TIME_UTC 1
#endif

/* Broken-down time.  There is one time zone, UTC: tm_gmtoff is always 0
 * and tm_zone "UTC" in the times this library fills in. */
struct tm {
    int tm_sec;
    int tm_min;
    int tm_hour;
    int tm_mday;
    int tm_mon;
    int tm_year;
    int tm_wday;
    int tm_yday;
    int tm_isdst;
    long tm_gmtoff;
    const char *tm_zone;
};

#define CLOCKS_PER_SEC ((clock_t)1000000)

#if __OSLIBC_POSIX >= 199309L
struct itimerspec {
    struct timespec it_interval;
    struct timespec it_value;
};

#define CLOCK_REALTIME 0
#define CLOCK_MONOTONIC 1
#define CLOCK_PROCESS_CPUTIME_ID 2
#define CLOCK_THREAD_CPUTIME_ID 3
#define TIMER_ABSTIME 1
#endif

/* ---- calendar arithmetic (no clock needed) ---- */
double difftime(time_t t1, time_t t0);
time_t mktime(struct tm *tm);
struct tm *gmtime(const time_t *t);
struct tm *localtime(const time_t *t);
char *asctime(const struct tm *tm);
char *ctime(const time_t *t);
size_t strftime(char *s, size_t max, const char *format, const struct tm *tm);
#if __OSLIBC_POSIX >= 199506L
struct tm *gmtime_r(const time_t *t, struct tm *result);
struct tm *localtime_r(const time_t *t, struct tm *result);
char *asctime_r(const struct tm *tm, char *buf);
char *ctime_r(const time_t *t, char *buf);
#endif
#if __OSLIBC_MISC
time_t timegm(struct tm *tm);
#endif

#if __OSLIBC_XOPEN >= 500
char *strptime(const char *s, const char *format, struct tm *tm);
#endif

/* TZ is not read: local time is UTC. */
#if __OSLIBC_POSIX
extern char *tzname[2];
void tzset(void);
#endif
#if __OSLIBC_XOPEN >= 500
extern long timezone;
extern int daylight;
#endif

/* ---- the clock: the kernel has none, so these fail with ENOSYS ---- */
clock_t clock(void);
time_t time(time_t *t);
#if __OSLIBC_C11
int timespec_get(struct timespec *ts, int base);
#endif
#if __OSLIBC_POSIX >= 199309L
int clock_gettime(clockid_t clock, struct timespec *ts);
int clock_getres(clockid_t clock, struct timespec *res);
int clock_settime(clockid_t clock, const struct timespec *ts);
#endif

#if __OSLIBC_POSIX >= 199309L
/* ---- sleeping, in whole milliseconds rounded up ---- */
int nanosleep(const struct timespec *req, struct timespec *rem);
int clock_nanosleep(clockid_t clock, int flags, const struct timespec *req,
                    struct timespec *rem);
#endif

#ifdef __cplusplus
}
#endif

#endif
