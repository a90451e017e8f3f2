#ifndef _FNMATCH_H
#define _FNMATCH_H

#include <features.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- file name patterns ----
 * '*', '?', bracket expressions (with '!' or '^' to negate, ranges and the
 * C locale's classes) and '\' escapes, in the C locale.  Matching remembers
 * only the last '*', so its time is at most the product of the lengths of
 * the pattern and the name, however many stars there are. */

#define FNM_NOMATCH 1

#define FNM_NOESCAPE 0x01
#define FNM_PATHNAME 0x02
#define FNM_PERIOD 0x04
#if __OSLIBC_GNU
#define FNM_LEADING_DIR 0x08
#define FNM_CASEFOLD 0x10
#define FNM_FILE_NAME FNM_PATHNAME
#define FNM_IGNORECASE FNM_CASEFOLD
#endif

int fnmatch(const char *pattern, const char *string, int flags);

#ifdef __cplusplus
}
#endif

#endif
