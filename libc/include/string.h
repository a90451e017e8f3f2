#ifndef _STRING_H
#define _STRING_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- memory and string functions ---- */

/* ---- error texts ---- */

#ifdef __cplusplus
}
#endif

#endif
