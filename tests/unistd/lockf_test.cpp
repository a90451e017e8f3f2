// lockf over fcntl's record locks: which command each form issues, the
// section it locks, and what another process sees of it.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

constexpr const char PATH[] = "/tmp/lockf-file";

int open_fixture()
{
    int fd = open(PATH, O_RDWR | O_CREAT | O_TRUNC, 0644);
    CHECK_GE(fd, 0);
    CHECK_EQ(write(fd, "0123456789abcdefghij", 20), 20);
    return fd;
}

// The fcntl command of the one fcntl call since the last reset.
long fcntl_command_seen()
{
    CHECK_EQ(th::count_calls(SYS_fcntl), 1L);
    hk_call_record seen;
    if (!th::find_call(SYS_fcntl, 0, seen))
        return -1;
    return seen.args[1];
}

// In a child process, which holds no locks of its own: the result of
// lockf(F_TEST) and the lock fcntl reports, for the section [start,
// start + len) from the file's start.
struct child_view {
    int test_result;
    int test_errno;
    short type;
    long start;
    long len;
};

child_view view_from_child(int fd, off_t start, off_t len)
{
    int fds[2];
    child_view view = {};
    CHECK_EQ(pipe(fds), 0);
    pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0 && getpid() != parent) {
        child_view seen = {};
        lseek(fd, start, SEEK_SET);
        errno = 0;
        seen.test_result = lockf(fd, F_TEST, len);
        seen.test_errno = errno;
        struct flock probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = start;
        probe.l_len = len;
        fcntl(fd, F_GETLK, &probe);
        seen.type = probe.l_type;
        seen.start = probe.l_start;
        seen.len = probe.l_len;
        write(fds[1], &seen, sizeof seen);
        _exit(0);
    }
    CHECK_GT(child, 0);
    close(fds[1]);
    CHECK_EQ(read(fds[0], &view, sizeof view), long(sizeof view));
    close(fds[0]);
    return view;
}

}  // namespace

TEST(each_form_issues_its_fcntl_command)
{
    int fd = open_fixture();
    struct {
        int cmd;
        long fcntl_cmd;
    } const rows[] = {
        {F_LOCK, F_SETLKW},
        {F_TLOCK, F_SETLK},
        {F_TEST, F_GETLK},
        {F_ULOCK, F_SETLK},
    };
    for (const auto &row : rows) {
        th::set_case(row.cmd);
        th::calls_reset();
        CHECK_EQ(lockf(fd, row.cmd, 4), 0);
        CHECK_EQ(fcntl_command_seen(), row.fcntl_cmd);
    }
    close(fd);
}

TEST(the_section_runs_from_the_current_offset)
{
    int fd = open_fixture();
    struct {
        off_t offset;
        off_t len;
        long start;
        long locked;
    } const rows[] = {
        {5, 4, 5, 4},    // forward
        {10, -3, 7, 3},  // back from the offset
        {12, 0, 12, 0},  // to the end and beyond
    };
    for (const auto &row : rows) {
        th::set_case(row.offset);
        CHECK_EQ(lseek(fd, row.offset, SEEK_SET), row.offset);
        CHECK_EQ(lockf(fd, F_LOCK, row.len), 0);
        child_view view = view_from_child(fd, 0, 0);
        CHECK_EQ(view.test_result, -1);
        CHECK_EQ(view.test_errno, EACCES);
        CHECK_EQ(view.type, F_WRLCK);
        CHECK_EQ(view.start, row.start);
        CHECK_EQ(view.len, row.locked);

        // Unlocking the same section leaves nothing for the child to see.
        CHECK_EQ(lseek(fd, row.offset, SEEK_SET), row.offset);
        CHECK_EQ(lockf(fd, F_ULOCK, row.len), 0);
        view = view_from_child(fd, 0, 0);
        CHECK_EQ(view.test_result, 0);
        CHECK_EQ(view.type, F_UNLCK);
    }
    close(fd);
}

TEST(sections_outside_a_lock_are_free)
{
    int fd = open_fixture();
    CHECK_EQ(lseek(fd, 5, SEEK_SET), 5);
    CHECK_EQ(lockf(fd, F_LOCK, 4), 0);
    CHECK_EQ(view_from_child(fd, 9, 5).test_result, 0);
    CHECK_EQ(view_from_child(fd, 0, 5).test_result, 0);
    CHECK_EQ(view_from_child(fd, 8, 1).test_result, -1);
    close(fd);
}

TEST(bad_commands_and_descriptors_fail)
{
    int fd = open_fixture();
    th::calls_reset();
    errno = 0;
    CHECK_EQ(lockf(fd, 9, 1), -1);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(th::calls_count(), 0L);
    close(fd);

    int reader = open(PATH, O_RDONLY);
    CHECK_GE(reader, 0);
    errno = 0;
    CHECK_EQ(lockf(reader, F_TLOCK, 1), -1);
    CHECK_EQ(errno, EBADF);
    close(reader);
    errno = 0;
    CHECK_EQ(lockf(-1, F_LOCK, 1), -1);
    CHECK_EQ(errno, EBADF);
}
