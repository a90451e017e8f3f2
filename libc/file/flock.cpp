// flock over fcntl's record locks on the whole file.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] int flock(int fd, int operation)
{
    struct flock lock = {};
    switch (operation & ~LOCK_NB) {
    case LOCK_SH: lock.l_type = F_RDLCK; break;
    case LOCK_EX: lock.l_type = F_WRLCK; break;
    case LOCK_UN: lock.l_type = F_UNLCK; break;
    default: return sys_fail(EINVAL);
    }
    lock.l_whence = SEEK_SET;
    bool wait = (operation & LOCK_NB) == 0;
    if (fcntl(fd, wait ? F_SETLKW : F_SETLK, &lock) == 0)
        return 0;
    // Another process holds a lock that conflicts.
    if (errno == EACCES || errno == EAGAIN)
        errno = EWOULDBLOCK;
    return -1;
}

}  // extern "C"
