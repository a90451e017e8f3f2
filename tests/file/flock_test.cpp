// flock over fcntl's whole-file record locks.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

namespace {

// The result and errno of flock(fd, operation) in a child process.
struct child_result {
    int result;
    int error;
};

child_result flock_in_child(int fd, int operation)
{
    int fds[2];
    child_result seen = {99, 99};
    CHECK_EQ(pipe(fds), 0);
    pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0 && getpid() != parent) {
        child_result r;
        errno = 0;
        r.result = flock(fd, operation);
        r.error = errno;
        write(fds[1], &r, sizeof r);
        _exit(0);
    }
    close(fds[1]);
    CHECK_EQ(read(fds[0], &seen, sizeof seen), long(sizeof seen));
    close(fds[0]);
    return seen;
}

long command_seen()
{
    hk_call_record seen;
    return th::find_call(libc::SYS_fcntl, 0, seen) ? seen.args[1] : -1;
}

}  // namespace

TEST(operations_map_to_whole_file_record_locks)
{
    int fd = open("/tmp/flock-file", O_RDWR | O_CREAT | O_TRUNC, 0644);
    CHECK_GE(fd, 0);
    th::calls_reset();
    CHECK_EQ(flock(fd, LOCK_EX), 0);
    CHECK_EQ(command_seen(), F_SETLKW);
    child_result r = flock_in_child(fd, LOCK_SH | LOCK_NB);
    CHECK_EQ(r.result, -1);
    CHECK_EQ(r.error, EWOULDBLOCK);
    th::calls_reset();
    CHECK_EQ(flock(fd, LOCK_SH | LOCK_NB), 0);
    CHECK_EQ(command_seen(), F_SETLK);
    // Shared locks do not conflict; an exclusive one does.
    r = flock_in_child(fd, LOCK_SH | LOCK_NB);
    CHECK_EQ(r.result, 0);
    r = flock_in_child(fd, LOCK_EX | LOCK_NB);
    CHECK_EQ(r.error, EWOULDBLOCK);
    CHECK_EQ(flock(fd, LOCK_UN), 0);
    r = flock_in_child(fd, LOCK_EX | LOCK_NB);
    CHECK_EQ(r.result, 0);
    errno = 0;
    CHECK_EQ(flock(fd, LOCK_SH | LOCK_EX), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(flock(99, LOCK_EX), -1);
    CHECK_EQ(errno, EBADF);
    close(fd);
}
