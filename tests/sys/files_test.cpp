// Descriptor calls whose logic goes beyond one kernel call: open's mode
// rule, openat, creat, pread/pwrite and fcntl's interrupted lock wait.
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

unsigned char pattern_byte(long offset) { return static_cast<unsigned char>(offset * 7 + 3); }

// A file of n pattern bytes, written through the harness's own trap.
void make_pattern_file(const char *path, long n)
{
    unsigned char bytes[256];
    for (long i = 0; i < n; ++i)
        bytes[i] = pattern_byte(i);
    long fd = th::trap3(SYS_open, reinterpret_cast<long>(path), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    CHECK_GE(fd, 0);
    CHECK_EQ(th::trap3(SYS_write, fd, reinterpret_cast<long>(bytes), n), n);
    th::trap1(SYS_close, fd);
}

// The one call with number nr since the log was reset.
bool only_call(long nr, hk_call_record &seen)
{
    return th::count_calls(nr) == 1 && th::find_call(nr, 0, seen);
}

bool seek_record_is(long index, int fd, long off, long whence)
{
    hk_call_record seen;
    return th::call_at(index, seen) && seen.nr == SYS_lseek && seen.args[0] == fd &&
           seen.args[1] == off && seen.args[2] == whence;
}

}  // namespace

TEST(open_passes_the_mode_only_when_creating)
{
    const char *path = "/tmp/open.dat";
    struct {
        const char *label;
        int flags;
        unsigned mode;
        long mode_seen;
        bool opens;
    } rows[] = {
        {"create", O_WRONLY | O_CREAT, 0644, 0644, true},
        {"read only", O_RDONLY, 0777, 0, true},
        {"truncate without create", O_WRONLY | O_TRUNC, 0777, 0, true},
        {"create and truncate", O_RDWR | O_CREAT | O_TRUNC, 0600, 0600, true},
        {"exclusive on an existing file", O_WRONLY | O_CREAT | O_EXCL, 0640, 0640, false},
        {"append", O_WRONLY | O_APPEND, 0755, 0, true},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        th::calls_reset();
        int fd = open(path, row.flags, row.mode);
        CHECK_EQ(fd >= 0, row.opens);
        hk_call_record seen;
        CHECK(only_call(SYS_open, seen));
        CHECK_EQ(seen.args[0], reinterpret_cast<long>(path));
        CHECK_EQ(seen.args[1], row.flags);
        CHECK_EQ(seen.args[2], row.mode_seen);
        if (fd >= 0)
            close(fd);
    }
    th::set_case("exclusive");
    errno = 0;
    CHECK_EQ(open(path, O_WRONLY | O_CREAT | O_EXCL, 0600), -1);
    CHECK_EQ(errno, EEXIST);
}

TEST(openat_opens_as_open_does_whatever_the_directory)
{
    const char *path = "/tmp/openat.dat";
    int dirfds[] = {AT_FDCWD, -55, 0, 12345};
    for (int dirfd : dirfds) {
        th::set_case(dirfd);
        th::calls_reset();
        int fd = openat(dirfd, path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        CHECK_GE(fd, 0);
        hk_call_record seen;
        CHECK(only_call(SYS_open, seen));
        CHECK_EQ(seen.args[0], reinterpret_cast<long>(path));
        CHECK_EQ(seen.args[1], O_WRONLY | O_CREAT | O_TRUNC);
        CHECK_EQ(seen.args[2], 0600);
        CHECK_EQ(write(fd, "abc", 3), 3);
        close(fd);
    }

    // A relative path reaches the kernel untouched, as open passes it.
    const char *relative = "openat-no-such-file";
    th::set_case("relative");
    th::calls_reset();
    errno = 0;
    CHECK_EQ(open(relative, O_RDONLY, 0777), -1);
    int open_errno = errno;
    errno = 0;
    CHECK_EQ(openat(-55, relative, O_RDONLY, 0777), -1);
    CHECK_EQ(errno, open_errno);
    hk_call_record by_open, by_openat;
    CHECK(th::find_call(SYS_open, 0, by_open));
    CHECK(th::find_call(SYS_open, 1, by_openat));
    for (int i = 0; i < 3; ++i)
        CHECK_EQ(by_openat.args[i], by_open.args[i]);
}

TEST(creat_opens_for_writing_created_and_truncated)
{
    const char *path = "/tmp/creat.dat";
    make_pattern_file(path, 50);
    th::calls_reset();
    int fd = creat(path, 0600);
    CHECK_GE(fd, 0);
    hk_call_record seen;
    CHECK(only_call(SYS_open, seen));
    CHECK_EQ(seen.args[1], 0x241);
    CHECK_EQ(seen.args[2], 0600);

    struct stat st;
    CHECK_EQ(fstat(fd, &st), 0);
    CHECK_EQ(st.st_size, 0);
    CHECK_EQ(write(fd, "ab", 2), 2);
    char byte;
    errno = 0;
    CHECK_EQ(read(fd, &byte, 1), -1);
    CHECK_EQ(errno, EBADF);
    close(fd);
}

TEST(pread_reads_at_the_offset_and_puts_the_position_back)
{
    const char *path = "/tmp/pread.dat";
    make_pattern_file(path, 200);
    int fd = open(path, O_RDONLY);
    CHECK_GE(fd, 0);
    CHECK_EQ(lseek(fd, 7, SEEK_SET), 7);

    th::calls_reset();
    unsigned char buf[10];
    CHECK_EQ(pread(fd, buf, 10, 100), 10);
    for (int i = 0; i < 10; ++i)
        CHECK_EQ(buf[i], pattern_byte(100 + i));

    CHECK_EQ(th::calls_count(), 4);
    CHECK(seek_record_is(0, fd, 0, SEEK_CUR));
    CHECK(seek_record_is(1, fd, 100, SEEK_SET));
    hk_call_record transfer;
    CHECK(th::call_at(2, transfer));
    CHECK_EQ(transfer.nr, SYS_read);
    CHECK_EQ(transfer.args[1], reinterpret_cast<long>(buf));
    CHECK_EQ(transfer.args[2], 10);
    CHECK(seek_record_is(3, fd, 7, SEEK_SET));

    CHECK_EQ(lseek(fd, 0, SEEK_CUR), 7);
    unsigned char next;
    CHECK_EQ(read(fd, &next, 1), 1);
    CHECK_EQ(next, pattern_byte(7));
    close(fd);
}

TEST(pwrite_writes_at_the_offset_and_puts_the_position_back)
{
    const char *path = "/tmp/pwrite.dat";
    make_pattern_file(path, 200);
    int fd = open(path, O_RDWR);
    CHECK_GE(fd, 0);
    CHECK_EQ(lseek(fd, 7, SEEK_SET), 7);

    th::calls_reset();
    CHECK_EQ(pwrite(fd, "WXYZ", 4, 150), 4);
    CHECK_EQ(th::calls_count(), 4);
    CHECK(seek_record_is(0, fd, 0, SEEK_CUR));
    CHECK(seek_record_is(1, fd, 150, SEEK_SET));
    hk_call_record transfer;
    CHECK(th::call_at(2, transfer));
    CHECK_EQ(transfer.nr, SYS_write);
    CHECK(seek_record_is(3, fd, 7, SEEK_SET));
    CHECK_EQ(lseek(fd, 0, SEEK_CUR), 7);

    // Past the end of the file the gap reads back as zeros.
    CHECK_EQ(pwrite(fd, "!", 1, 210), 1);
    CHECK_EQ(lseek(fd, 0, SEEK_CUR), 7);

    unsigned char back[12];
    CHECK_EQ(pread(fd, back, 12, 148), 12);
    const unsigned char expected[12] = {pattern_byte(148), pattern_byte(149), 'W', 'X', 'Y', 'Z',
                                        pattern_byte(154), pattern_byte(155), pattern_byte(156),
                                        pattern_byte(157), pattern_byte(158), pattern_byte(159)};
    CHECK_MEM(back, expected, 12);
    unsigned char tail[12];
    CHECK_EQ(pread(fd, tail, 12, 199), 12);
    const unsigned char expected_tail[12] = {pattern_byte(199), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '!'};
    CHECK_MEM(tail, expected_tail, 12);
    close(fd);
}

TEST(pread_and_pwrite_failures_keep_the_transfer_errno)
{
    const char *path = "/tmp/pfail.dat";
    make_pattern_file(path, 200);
    struct {
        const char *label;
        const char *rules[2];
        bool writes;
        long result;
        int errno_after;  // -1: left as it was
        long seeks;
        long transfers;
        long position_after;
    } rows[] = {
        {"first seek fails", {"lseek:error=ESPIPE:when=1", nullptr}, false, -1, ESPIPE, 1, 0, 7},
        {"second seek fails", {"lseek:error=EINVAL:when=2", nullptr}, true, -1, EINVAL, 2, 0, 7},
        {"read fails", {"read:error=EIO", nullptr}, false, -1, EIO, 3, 1, 7},
        {"write fails", {"write:error=ENOSPC", nullptr}, true, -1, ENOSPC, 3, 1, 7},
        {"restoring seek fails after a read", {"lseek:error=EBADF:when=3", nullptr}, false, 10, -1,
         3, 1, 110},
        {"restoring seek fails after a failed write",
         {"write:error=ENOSPC", "lseek:error=EBADF:when=3"}, true, -1, ENOSPC, 3, 1, 100},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        int fd = open(path, O_RDWR);
        CHECK_GE(fd, 0);
        CHECK_EQ(lseek(fd, 7, SEEK_SET), 7);
        for (const char *rule : row.rules)
            if (rule != nullptr)
                CHECK(th::inject(rule));
        th::calls_reset();
        unsigned char buf[10] = {};
        errno = 777;
        long result = row.writes ? pwrite(fd, "0123456789", 10, 100) : pread(fd, buf, 10, 100);
        int errno_after = errno;
        th::inject_clear();
        CHECK_EQ(result, row.result);
        CHECK_EQ(errno_after, row.errno_after < 0 ? 777 : row.errno_after);
        CHECK_EQ(th::count_calls(SYS_lseek), row.seeks);
        CHECK_EQ(th::count_calls(row.writes ? SYS_write : SYS_read), row.transfers);
        CHECK_EQ(lseek(fd, 0, SEEK_CUR), row.position_after);
        close(fd);
    }
}

TEST(pread_on_a_pipe_transfers_nothing)
{
    int fds[2];
    CHECK_EQ(pipe(fds), 0);
    CHECK_EQ(write(fds[1], "x", 1), 1);
    th::calls_reset();
    char byte = 0;
    errno = 0;
    CHECK_EQ(pread(fds[0], &byte, 1, 0), -1);
    CHECK_EQ(errno, ESPIPE);
    CHECK_EQ(th::count_calls(SYS_read), 0);
    CHECK_EQ(th::count_calls(SYS_lseek), 1);
    CHECK_EQ(read(fds[0], &byte, 1), 1);
    CHECK_EQ(byte, 'x');
    close(fds[0]);
    close(fds[1]);
}

TEST(fcntl_interrupted_lock_wait_calls_testcancel_once)
{
    const char *path = "/tmp/fcntl.dat";
    make_pattern_file(path, 10);
    int fd = open(path, O_RDWR);
    CHECK_GE(fd, 0);
    struct flock lock = {F_WRLCK, SEEK_SET, 0, 0, 0};
    struct {
        const char *label;
        int cmd;
        const char *rule;
        int result;
        int errno_after;  // -1: left as it was
        long testcancels;
    } rows[] = {
        {"interrupted wait", F_SETLKW, "fcntl:error=EINTR", -1, EINTR, 1},
        {"wait fails otherwise", F_SETLKW, "fcntl:error=EDEADLK", -1, EDEADLK, 0},
        {"wait succeeds", F_SETLKW, "fcntl:retval=0", 0, -1, 0},
        {"interrupted non-blocking lock", F_SETLK, "fcntl:error=EINTR", -1, EINTR, 0},
        {"interrupted lock query", F_GETLK, "fcntl:error=EINTR", -1, EINTR, 0},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        CHECK(th::inject(row.rule));
        th::calls_reset();
        errno = 777;
        int result = fcntl(fd, row.cmd, &lock);
        int errno_after = errno;
        th::inject_clear();
        CHECK_EQ(result, row.result);
        CHECK_EQ(errno_after, row.errno_after < 0 ? 777 : row.errno_after);
        CHECK_EQ(th::calls_count(), 1 + row.testcancels);
        hk_call_record seen;
        CHECK(th::call_at(0, seen));
        CHECK_EQ(seen.nr, SYS_fcntl);
        CHECK_EQ(seen.args[0], fd);
        CHECK_EQ(seen.args[1], row.cmd);
        CHECK_EQ(seen.args[2], reinterpret_cast<long>(&lock));
        if (row.testcancels == 1) {
            CHECK(th::call_at(1, seen));
            CHECK_EQ(seen.nr, SYS_testcancel);
        }
    }
    close(fd);
}

TEST(fcntl_passes_its_third_argument_as_64_bits)
{
    CHECK(th::inject("fcntl:retval=5"));
    CHECK_EQ(fcntl(3, 1234, 0x123456789AL), 5);
    hk_call_record seen;
    CHECK(only_call(SYS_fcntl, seen));
    CHECK_EQ(seen.args[1], 1234);
    CHECK_EQ(seen.args[2], 0x123456789AL);
}

TEST(fcntl_lets_a_pending_cancellation_act_after_an_interrupted_wait)
{
    // A child makes a cancellation pending, then its lock wait is
    // interrupted.  It reports before the wait and after it; a cancellation
    // that acts ends it in between.
    struct {
        const char *label;
        int state;
        const char *reported;
    } rows[] = {
        {"enabled", PTHREAD_CANCEL_ENABLE, "b"},
        {"disabled", PTHREAD_CANCEL_DISABLE, "ba"},
    };
    const pid_t parent = getpid();
    for (const auto &row : rows) {
        th::set_case(row.label);
        int fds[2];
        CHECK_EQ(pipe(fds), 0);
        pid_t child = fork();
        // Only a real child may end here; a 0 in the parent fails below.
        if (child == 0 && getpid() != parent) {
            struct flock lock = {F_WRLCK, SEEK_SET, 0, 0, 0};
            int old;
            pthread_setcancelstate(row.state, &old);
            pthread_cancel(0);
            th::inject("fcntl:error=EINTR");
            write(fds[1], "b", 1);
            if (fcntl(fds[1], F_SETLKW, &lock) == -1 && errno == EINTR)
                write(fds[1], "a", 1);
            _exit(0);
        }
        CHECK_GT(child, 0);
        close(fds[1]);
        char reported[4] = {};
        long got = 0;
        while (got < 3) {
            long r = read(fds[0], reported + got, 1);
            if (r <= 0)
                break;
            got += r;
        }
        CHECK_STR(reported, row.reported);
        close(fds[0]);
    }
}

TEST(fcntl_duplicates_at_or_above_the_floor_it_is_given)
{
    int fd = open("/tmp/dupfd.dat", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    CHECK_GE(fd, 0);
    int plain = fcntl(fd, F_DUPFD, 20);
    CHECK_GE(plain, 20);
    CHECK_EQ(fcntl(plain, F_GETFD, 0), 0);
    int cloexec = fcntl(fd, F_DUPFD_CLOEXEC, 30);
    CHECK_GE(cloexec, 30);
    CHECK_EQ(fcntl(cloexec, F_GETFD, 0), FD_CLOEXEC);
    CHECK_EQ(write(plain, "ab", 2), 2);
    CHECK_EQ(write(cloexec, "c", 1), 1);
    CHECK_EQ(lseek(fd, 0, SEEK_CUR), 3);
    close(cloexec);
    close(plain);
    close(fd);
}
