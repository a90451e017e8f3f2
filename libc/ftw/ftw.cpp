// Walking a file tree whose directories cannot be read: the walk reports
// its start and goes no further.
#include <errno.h>
#include <ftw.h>
#include <string.h>
#include <sys/stat.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] int nftw(const char *path, int (*fn)(const char *, const struct stat *, int, struct FTW *),
                       int, int flags)
{
    if (path == nullptr || *path == '\0')
        return sys_fail(ENOENT);
    if (flags & FTW_CHDIR)
        return sys_fail(ENOSYS);
    struct stat st;
    if (stat(path, &st) != 0)
        return -1;
    const char *slash = strrchr(path, '/');
    // The name's start, past any slashes that end the path.
    struct FTW where = {slash != nullptr && slash[1] != '\0' ? static_cast<int>(slash + 1 - path) : 0, 0};
    return fn(path, &st, S_ISDIR(st.st_mode) ? FTW_DNR : FTW_F, &where);
}

[[gnu::weak]] int ftw(const char *path, int (*fn)(const char *, const struct stat *, int), int)
{
    if (path == nullptr || *path == '\0')
        return sys_fail(ENOENT);
    struct stat st;
    if (stat(path, &st) != 0)
        return -1;
    return fn(path, &st, S_ISDIR(st.st_mode) ? FTW_DNR : FTW_F);
}

}  // extern "C"
