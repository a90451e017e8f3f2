#ifndef _UNISTD_H
#define _UNISTD_H

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#define STDIN_FILENO 0
#define STDOUT_FILENO 1
#define STDERR_FILENO 2

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

/* ---- start-up and termination ---- */
extern char **environ;
__attribute__((noreturn)) void _exit(int status);

/* ---- file and descriptor calls ---- */

/* ---- process, identity, time calls ---- */

#ifdef __cplusplus
}
#endif

#endif
