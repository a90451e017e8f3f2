#ifndef _STDIO_H
#define _STDIO_H

#include <stddef.h>
#include <stdarg.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EOF (-1)
#define BUFSIZ 1024
#define _IOFBF 0
#define _IOLBF 1
#define _IONBF 2

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

/* ---- streams: the FILE record and stream functions ---- */

/* ---- formatted output ---- */

/* ---- error texts ---- */

/* ---- file calls: remove, rename ---- */

/* ---- temporary files and names ---- */

#ifdef __cplusplus
}
#endif

#endif
