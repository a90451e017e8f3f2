// fchownat over the plain ownership calls, like the other *at calls: the
// directory descriptor is not looked at.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] int fchownat(int, const char *path, uid_t uid, gid_t gid, int flags)
{
    if ((flags & ~AT_SYMLINK_NOFOLLOW) != 0)
        return sys_fail(EINVAL);
    return (flags & AT_SYMLINK_NOFOLLOW) != 0 ? lchown(path, uid, gid) : chown(path, uid, gid);
}

}  // extern "C"
