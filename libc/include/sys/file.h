/* Whole-file locks.  flock takes fcntl's record locks over the whole file,
 * so they follow the record locks' rules: they belong to the process (a
 * child does not share them), closing any descriptor of the file releases
 * them, and LOCK_EX needs a descriptor open for writing (EBADF otherwise),
 * LOCK_SH one open for reading. */
#ifndef _SYS_FILE_H
#define _SYS_FILE_H

#include <fcntl.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LOCK_SH 1
#define LOCK_EX 2
#define LOCK_NB 4
#define LOCK_UN 8

#define L_SET 0
#define L_INCR 1
#define L_XTND 2

int flock(int fd, int operation);

#ifdef __cplusplus
}
#endif

#endif
