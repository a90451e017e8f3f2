// Descriptor calls: opening, transfers, positioning, duplication, pipes
// and forcing data to storage.
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <unistd.h>

#include <errno.h>

#include "libc/sys/syscall.h"

namespace libc {

// The mode argument exists only when the file may be created.
static unsigned open_mode(int flags, va_list ap)
{
    if ((flags & O_CREAT) == 0)
        return 0;
    return va_arg(ap, unsigned);
}

static int open_path(const char *path, int flags, unsigned mode)
{
    return static_cast<int>(sys_call3(SYS_open, sys_arg(path), sys_arg(flags), sys_arg(mode)));
}

static long seek(int fd, long off, int whence)
{
    return sys_call3(SYS_lseek, sys_arg(fd), off, sys_arg(whence));
}

// A transfer at an offset, built from seeks around a plain transfer so the
// descriptor's position ends where it started.  errno is the transfer's.
static ssize_t transfer_at(long nr, int fd, const void *buf, size_t n, off_t off)
{
    long start = seek(fd, 0, SEEK_CUR);
    if (start < 0)
        return -1;
    if (seek(fd, off, SEEK_SET) < 0)
        return -1;
    long result = sys_call3(nr, sys_arg(fd), sys_arg(buf), sys_arg(n));
    int transfer_errno = errno;
    seek(fd, start, SEEK_SET);
    errno = transfer_errno;
    return result;
}

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] int open(const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    unsigned mode = open_mode(flags, ap);
    va_end(ap);
    return open_path(path, flags, mode);
}

[[gnu::weak]] int openat(int, const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    unsigned mode = open_mode(flags, ap);
    va_end(ap);
    return open_path(path, flags, mode);
}

[[gnu::weak]] int creat(const char *path, mode_t mode)
{
    return open_path(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

[[gnu::weak]] int fcntl(int fd, int cmd, ...)
{
    va_list ap;
    va_start(ap, cmd);
    long arg = va_arg(ap, long);
    va_end(ap);
    int result = static_cast<int>(sys_call3(SYS_fcntl, sys_arg(fd), sys_arg(cmd), arg));
    // An interrupted lock wait is where a pending cancellation gets to act.
    if (cmd == F_SETLKW && result == -1 && errno == EINTR)
        pthread_testcancel();
    return result;
}

[[gnu::weak]] ssize_t read(int fd, void *buf, size_t n)
{
    return sys_call3(SYS_read, sys_arg(fd), sys_arg(buf), sys_arg(n));
}

[[gnu::weak]] ssize_t write(int fd, const void *buf, size_t n)
{
    return sys_call3(SYS_write, sys_arg(fd), sys_arg(buf), sys_arg(n));
}

[[gnu::weak]] ssize_t pread(int fd, void *buf, size_t n, off_t off)
{
    return transfer_at(SYS_read, fd, buf, n, off);
}

[[gnu::weak]] ssize_t pwrite(int fd, const void *buf, size_t n, off_t off)
{
    return transfer_at(SYS_write, fd, buf, n, off);
}

[[gnu::weak]] int close(int fd) { return static_cast<int>(sys_call1(SYS_close, sys_arg(fd))); }

[[gnu::weak]] off_t lseek(int fd, off_t off, int whence) { return seek(fd, off, whence); }

[[gnu::weak]] int dup(int fd) { return static_cast<int>(sys_call1(SYS_dup, sys_arg(fd))); }

[[gnu::weak]] int dup2(int oldfd, int newfd)
{
    return static_cast<int>(sys_call2(SYS_dup2, sys_arg(oldfd), sys_arg(newfd)));
}

[[gnu::weak]] int dup3(int oldfd, int newfd, int flags)
{
    return static_cast<int>(sys_call3(SYS_dup3, sys_arg(oldfd), sys_arg(newfd), sys_arg(flags)));
}

[[gnu::weak]] int pipe(int fds[2]) { return static_cast<int>(sys_call1(SYS_pipe, sys_arg(fds))); }

[[gnu::weak]] int pipe2(int fds[2], int flags)
{
    return static_cast<int>(sys_call2(SYS_pipe2, sys_arg(fds), sys_arg(flags)));
}

[[gnu::weak]] int fsync(int fd) { return static_cast<int>(sys_call1(SYS_fsync, sys_arg(fd))); }

[[gnu::weak]] int fdatasync(int fd) { return static_cast<int>(sys_call1(SYS_fdatasync, sys_arg(fd))); }

[[gnu::weak]] void sync(void) { sys_raw0(SYS_sync); }

}  // extern "C"
