/* Walking a file tree.  The OS has no call to read a directory: a file is
 * reported as itself, and every directory as FTW_DNR (it cannot be read),
 * so the walk never goes below its start.  FTW_CHDIR fails with ENOSYS
 * (there is no chdir). */
#ifndef _FTW_H
#define _FTW_H

#include <features.h>
#include <sys/stat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FTW_F 0
#define FTW_D 1
#define FTW_DNR 2
#define FTW_NS 3
#define FTW_SL 4
#define FTW_DP 5
#define FTW_SLN 6

#define FTW_PHYS 1
#define FTW_MOUNT 2
#define FTW_CHDIR 4
#define FTW_DEPTH 8
#if __OSLIBC_GNU
#define FTW_ACTIONRETVAL 16
#endif

struct FTW {
    int base;
    int level;
};

int ftw(const char *path, int (*fn)(const char *, const struct stat *, int), int descriptors);
int nftw(const char *path, int (*fn)(const char *, const struct stat *, int, struct FTW *),
         int descriptors, int flags);

#ifdef __cplusplus
}
#endif

#endif
