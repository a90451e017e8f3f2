// File-system statistics, which the OS has no call for.
#include <errno.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] int statvfs(const char *path, struct statvfs *)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return -1;
    return sys_fail(ENOSYS);
}

[[gnu::weak]] int fstatvfs(int fd, struct statvfs *)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return -1;
    return sys_fail(ENOSYS);
}

}  // extern "C"
