// Sockets, which the OS does not have: no descriptor can be one.
#include <errno.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include "libc/sys/syscall.h"

using namespace libc;

namespace {

// EBADF for a descriptor that is not open, ENOTSOCK for any other.
int not_a_socket(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return sys_fail(EBADF);
    return sys_fail(ENOTSOCK);
}

}  // namespace

extern "C" {

[[gnu::weak]] int socket(int, int, int) { return sys_fail(ENOSYS); }

[[gnu::weak]] int socketpair(int, int, int, int *) { return sys_fail(ENOSYS); }

[[gnu::weak]] int bind(int fd, const struct sockaddr *, socklen_t) { return not_a_socket(fd); }

[[gnu::weak]] int connect(int fd, const struct sockaddr *, socklen_t) { return not_a_socket(fd); }

[[gnu::weak]] int listen(int fd, int) { return not_a_socket(fd); }

[[gnu::weak]] int accept(int fd, struct sockaddr *, socklen_t *) { return not_a_socket(fd); }

[[gnu::weak]] int accept4(int fd, struct sockaddr *, socklen_t *, int) { return not_a_socket(fd); }

[[gnu::weak]] int getsockname(int fd, struct sockaddr *, socklen_t *) { return not_a_socket(fd); }

[[gnu::weak]] int getpeername(int fd, struct sockaddr *, socklen_t *) { return not_a_socket(fd); }

[[gnu::weak]] int getsockopt(int fd, int, int, void *, socklen_t *) { return not_a_socket(fd); }

[[gnu::weak]] int setsockopt(int fd, int, int, const void *, socklen_t) { return not_a_socket(fd); }

[[gnu::weak]] ssize_t send(int fd, const void *, size_t, int) { return not_a_socket(fd); }

[[gnu::weak]] ssize_t sendto(int fd, const void *, size_t, int, const struct sockaddr *, socklen_t)
{
    return not_a_socket(fd);
}

[[gnu::weak]] ssize_t sendmsg(int fd, const struct msghdr *, int) { return not_a_socket(fd); }

[[gnu::weak]] ssize_t recv(int fd, void *, size_t, int) { return not_a_socket(fd); }

[[gnu::weak]] ssize_t recvfrom(int fd, void *, size_t, int, struct sockaddr *, socklen_t *)
{
    return not_a_socket(fd);
}

[[gnu::weak]] ssize_t recvmsg(int fd, struct msghdr *, int) { return not_a_socket(fd); }

[[gnu::weak]] int shutdown(int fd, int) { return not_a_socket(fd); }

[[gnu::weak]] int sockatmark(int fd) { return not_a_socket(fd); }

}  // extern "C"
