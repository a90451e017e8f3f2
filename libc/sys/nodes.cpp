// mknod: of the special files only a FIFO has a call of its own.
#include <errno.h>
#include <sys/stat.h>

#include "libc/sys/syscall.h"

using namespace libc;

namespace libc {

// The file types mknod may be asked for; any other type is invalid.
static bool creatable_type(mode_t type)
{
    return type == 0 || type == S_IFREG || type == S_IFCHR || type == S_IFBLK || type == S_IFIFO ||
           type == S_IFSOCK;
}

}  // namespace libc

extern "C" {

[[gnu::weak]] int mknod(const char *path, mode_t mode, dev_t)
{
    mode_t type = mode & S_IFMT;
    if (!creatable_type(type))
        return sys_fail(EINVAL);
    if (type != S_IFIFO)
        return sys_fail(ENOSYS);
    return mkfifo(path, mode & ~S_IFMT);
}

// The directory descriptor is not looked at, as with mkfifoat.
[[gnu::weak]] int mknodat(int, const char *path, mode_t mode, dev_t dev) { return mknod(path, mode, dev); }

}  // extern "C"
