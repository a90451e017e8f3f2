/* Process times.  The OS keeps no clock or accounting: times fails with
 * ENOSYS and returns (clock_t)-1. */
#ifndef _SYS_TIMES_H
#define _SYS_TIMES_H

#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

struct tms {
    clock_t tms_utime;
    clock_t tms_stime;
    clock_t tms_cutime;
    clock_t tms_cstime;
};

clock_t times(struct tms *buffer);

#ifdef __cplusplus
}
#endif

#endif
