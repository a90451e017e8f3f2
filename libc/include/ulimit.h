/* The old file-size limit: ulimit(UL_GETFSIZE) gives getrlimit's
 * RLIMIT_FSIZE in 512-byte blocks (LONG_MAX for no limit); setting it
 * follows setrlimit. */
#ifndef _ULIMIT_H
#define _ULIMIT_H

#ifdef __cplusplus
extern "C" {
#endif

#define UL_GETFSIZE 1
#define UL_SETFSIZE 2

long ulimit(int command, ...);

#ifdef __cplusplus
}
#endif

#endif
