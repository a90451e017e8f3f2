// lockf as write locks of fcntl's record locks over the section from the
// current offset: len bytes forward, -len bytes back when negative, or to
// the end of the file and beyond when 0.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

using namespace libc;

namespace libc {

// False, with errno EINVAL, for a backward section with no positive length.
static bool section_from_current(off_t len, struct flock &lock)
{
    lock.l_whence = SEEK_CUR;
    if (len >= 0) {
        lock.l_start = 0;
        lock.l_len = len;
        return true;
    }
    if (len == LONG_MIN) {
        errno = EINVAL;
        return false;
    }
    lock.l_start = len;
    lock.l_len = -len;
    return true;
}

// 0 when no other process holds a lock on the section, else -1 with
// EACCES.
static int test_section(int fd, struct flock &lock)
{
    lock.l_type = F_WRLCK;
    if (fcntl(fd, F_GETLK, &lock) != 0)
        return -1;
    if (lock.l_type == F_UNLCK)
        return 0;
    return sys_fail(EACCES);
}

}  // namespace libc

extern "C" {

[[gnu::weak]] int lockf(int fd, int cmd, off_t len)
{
    struct flock lock = {};
    if (!section_from_current(len, lock))
        return -1;
    switch (cmd) {
    case F_ULOCK:
        lock.l_type = F_UNLCK;
        return fcntl(fd, F_SETLK, &lock);
    case F_LOCK:
        lock.l_type = F_WRLCK;
        return fcntl(fd, F_SETLKW, &lock);
    case F_TLOCK:
        lock.l_type = F_WRLCK;
        return fcntl(fd, F_SETLK, &lock);
    case F_TEST:
        return test_section(fd, lock);
    default:
        return sys_fail(EINVAL);
    }
}

}  // extern "C"
