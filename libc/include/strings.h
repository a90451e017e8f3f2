#ifndef _STRINGS_H
#define _STRINGS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- case-insensitive comparisons and bit functions ---- */

#ifdef __cplusplus
}
#endif

#endif
