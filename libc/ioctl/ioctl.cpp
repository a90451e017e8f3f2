// ioctl's requests that other calls can serve.
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

using namespace libc;

namespace {

bool terminal_request(unsigned long request) { return request >= TCGETS && request <= TIOCGSID; }

// The bytes left to read in a regular file.
int bytes_left(int fd, int *count)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode))
        return sys_fail(ENOSYS);
    off_t position = lseek(fd, 0, SEEK_CUR);
    if (position < 0)
        return -1;
    off_t left = st.st_size > position ? st.st_size - position : 0;
    *count = left > 0x7fffffff ? 0x7fffffff : static_cast<int>(left);
    return 0;
}

int set_nonblocking(int fd, bool on)
{
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0)
        return -1;
    flags = on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
    return fcntl(fd, F_SETFL, flags) < 0 ? -1 : 0;
}

}  // namespace

extern "C" {

[[gnu::weak]] int ioctl(int fd, unsigned long request, ...)
{
    va_list ap;
    va_start(ap, request);
    void *argument = va_arg(ap, void *);
    va_end(ap);
    switch (request) {
    case TCGETS: return tcgetattr(fd, static_cast<struct termios *>(argument));
    case FIOCLEX: return fcntl(fd, F_SETFD, FD_CLOEXEC) < 0 ? -1 : 0;
    case FIONCLEX: return fcntl(fd, F_SETFD, 0) < 0 ? -1 : 0;
    case FIONBIO: return set_nonblocking(fd, *static_cast<int *>(argument) != 0);
    case FIONREAD: return bytes_left(fd, static_cast<int *>(argument));
    }
    struct stat st;
    if (fstat(fd, &st) != 0)
        return -1;
    if (terminal_request(request) && !isatty(fd))
        return sys_fail(ENOTTY);
    return sys_fail(ENOSYS);
}

}  // extern "C"
