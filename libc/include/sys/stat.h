#ifndef _SYS_STAT_H
#define _SYS_STAT_H

#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- the status record and file calls ---- */

#ifdef __cplusplus
}
#endif

#endif
