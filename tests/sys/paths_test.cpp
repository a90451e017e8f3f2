// Path calls with logic of their own: remove's fallback, the null-path
// checks, rename through renameat, lstat as stat, isatty and getcwd.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

// The file is truncated if it exists, and the text is written without its terminating zero. These
// calls are recorded too, so a test that counts calls resets the log after using this.
void make_file(const char *path, const char *text)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    CHECK_GE(fd, 0);
    long n = static_cast<long>(th::length(text));
    CHECK_EQ(write(fd, text, n), n);
    close(fd);
}

// Any stat failure reads as absent, not just ENOENT. The check is itself a recorded call and may
// change errno, so tests look at counts and errno first.
bool exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

void fill(void *p, size_t n, unsigned char byte)
{
    unsigned char *bytes = static_cast<unsigned char *>(p);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = byte;
}

}  // namespace

TEST(remove_falls_back_on_rmdir_when_unlink_says_is_a_directory)
{
    const char *dir = "/tmp/remove-dir";
    CHECK_EQ(mkdir(dir, 0755), 0);
    // The rule hits the first unlink only. The fallback, rmdir, uses the same call number, so its
    // call is answered by the kernel and really removes the directory.
    CHECK(th::inject("unlink:error=EISDIR:when=1"));
    th::calls_reset();
    CHECK_EQ(remove(dir), 0);
    CHECK_EQ(th::calls_count(), 2);
    hk_call_record first, second;
    CHECK(th::call_at(0, first));
    CHECK(th::call_at(1, second));
    CHECK_EQ(first.nr, SYS_unlink);
    // The injected marks tell the two otherwise equal calls apart: the first got the made-up
    // EISDIR, the second the real answer.
    CHECK_EQ(first.injected, 1);
    CHECK_EQ(second.nr, SYS_unlink);
    CHECK_EQ(second.injected, 0);
    CHECK_EQ(first.args[0], reinterpret_cast<long>(dir));
    CHECK_EQ(second.args[0], reinterpret_cast<long>(dir));
    CHECK(!exists(dir));
}

TEST(remove_keeps_a_directory_that_is_not_empty)
{
    const char *dir = "/tmp/remove-full";
    const char *inside = "/tmp/remove-full/f";
    CHECK_EQ(mkdir(dir, 0755), 0);
    make_file(inside, "x");
    errno = 0;
    CHECK_EQ(remove(dir), -1);
    CHECK_EQ(errno, ENOTEMPTY);
    CHECK(exists(inside));
    // Once the file inside is gone, the same remove call on the directory has to succeed.
    CHECK_EQ(remove(inside), 0);
    CHECK_EQ(remove(dir), 0);
    CHECK(!exists(dir));
}

TEST(remove_returns_what_unlink_gives_for_other_results)
{
    const char *file = "/tmp/remove-file";
    const char *missing = "/tmp/remove-missing";
    make_file(file, "abc");
    // None of these results is EISDIR, so each row must stop after one unlink. The refused row
    // uses a path that does not exist: seeing EACCES instead of ENOENT shows that the answer came
    // from the rule.
    struct {
        const char *label;
        const char *path;
        const char *rule;
        int result;
        int errno_after;  // -1: left as it was
    } rows[] = {
        {"file", file, nullptr, 0, -1},
        {"missing", missing, nullptr, -1, ENOENT},
        {"refused", missing, "unlink:error=EACCES", -1, EACCES},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        if (row.rule != nullptr)
            CHECK(th::inject(row.rule));
        th::calls_reset();
        errno = 777;
        CHECK_EQ(remove(row.path), row.result);
        CHECK_EQ(errno, row.errno_after < 0 ? 777 : row.errno_after);
        CHECK_EQ(th::calls_count(), 1);
        CHECK_EQ(th::count_calls(SYS_unlink), 1);
        // A rule left in place would also answer the unlink of the next row or of the case after
        // the loop.
        th::inject_clear();
    }
    CHECK(!exists(file));

    // A success says nothing through errno, even when it still holds EISDIR.
    th::set_case("success with errno already EISDIR");
    // The positive result 1 is a success, so remove must hand it back as it is. Choosing the
    // fallback by errno alone would make a second call here, because errno was already EISDIR.
    CHECK(th::inject("unlink:retval=1"));
    th::calls_reset();
    errno = EISDIR;
    CHECK_EQ(remove(missing), 1);
    CHECK_EQ(errno, EISDIR);
    CHECK_EQ(th::calls_count(), 1);
    th::inject_clear();
}

TEST(remove_and_rename_refuse_null_paths_before_any_call)
{
    // The lambdas capture nothing, which lets them convert to plain function pointers and sit in
    // one table despite their different arguments.
    struct {
        const char *label;
        int (*call)();
    } rows[] = {
        {"remove", [] { return remove(nullptr); }},
        {"rename old", [] { return rename(nullptr, "/tmp/rename-new"); }},
        {"rename new", [] { return rename("/tmp/rename-old", nullptr); }},
        {"rename both", [] { return rename(nullptr, nullptr); }},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        th::calls_reset();
        errno = 0;
        CHECK_EQ(row.call(), -1);
        CHECK_EQ(errno, EINVAL);
        CHECK_EQ(th::calls_count(), 0);
    }
}

TEST(rename_moves_a_file_through_renameat)
{
    const char *from = "/tmp/rename-from";
    const char *to = "/tmp/rename-to";
    make_file(from, "moved");
    th::calls_reset();
    CHECK_EQ(rename(from, to), 0);
    hk_call_record seen;
    CHECK_EQ(th::calls_count(), 1);
    CHECK(th::find_call(SYS_renameat, 0, seen));
    // Both directory arguments are AT_FDCWD, so relative names are resolved from the current
    // directory.
    CHECK_EQ(seen.args[0], AT_FDCWD);
    CHECK_EQ(seen.args[1], reinterpret_cast<long>(from));
    CHECK_EQ(seen.args[2], AT_FDCWD);
    CHECK_EQ(seen.args[3], reinterpret_cast<long>(to));
    CHECK(!exists(from));
    struct stat st;
    CHECK_EQ(stat(to, &st), 0);
    // The size 5 is the length of "moved", which shows that the content came along with the name.
    CHECK_EQ(st.st_size, 5);
}

TEST(lstat_reports_what_stat_does)
{
    const char *path = "/tmp/status.dat";
    make_file(path, "thirty-seven bytes of text, no more.\n");
    struct stat by_stat, by_lstat, by_fstat;
    // Both buffers start with the same pattern, so bytes that the calls leave alone, such as
    // padding, still match in the whole-struct comparison below.
    fill(&by_stat, sizeof by_stat, 0xA5);
    fill(&by_lstat, sizeof by_lstat, 0xA5);
    th::calls_reset();
    CHECK_EQ(stat(path, &by_stat), 0);
    CHECK_EQ(lstat(path, &by_lstat), 0);
    // lstat has no call number of its own here, so both calls are counted under SYS_stat.
    CHECK_EQ(th::count_calls(SYS_stat), 2);
    CHECK_EQ(th::calls_count(), 2);
    CHECK_EQ(by_stat.st_size, 37);
    CHECK(S_ISREG(by_stat.st_mode));
    CHECK_MEM(&by_lstat, &by_stat, sizeof by_stat);

    int fd = open(path, O_RDONLY);
    CHECK_GE(fd, 0);
    CHECK_EQ(fstat(fd, &by_fstat), 0);
    CHECK_EQ(by_fstat.st_size, 37);
    CHECK_EQ(by_fstat.st_ino, by_stat.st_ino);
    close(fd);

    errno = 0;
    CHECK_EQ(lstat("/tmp/status-missing", &by_lstat), -1);
    CHECK_EQ(errno, ENOENT);
}

TEST(isatty_is_true_only_for_a_zero_answer)
{
    const char *path = "/tmp/isatty.dat";
    make_file(path, "x");
    int file_fd = open(path, O_RDONLY);
    CHECK_GE(file_fd, 0);
    const int closed_fd = 47;
    // This makes sure that 47 is not open; the result does not matter, since failing means it was
    // closed already.
    close(closed_fd);
    // A terminal is recognised by the answer 0 alone. The answer 3 is not an error but still gives
    // 0, and EIO is reported as ENOTTY like any other refusal.
    struct {
        const char *label;
        int fd;
        const char *rule;
        int result;
        int errno_after;  // -1: left as it was
    } rows[] = {
        {"closed descriptor", closed_fd, nullptr, 0, ENOTTY},
        {"regular file", file_fd, nullptr, 0, ENOTTY},
        {"terminal", file_fd, "tcgetattr:retval=0", 1, -1},
        {"positive answer", file_fd, "tcgetattr:retval=3", 0, ENOTTY},
        {"other error", file_fd, "tcgetattr:error=EIO", 0, ENOTTY},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        if (row.rule != nullptr)
            CHECK(th::inject(row.rule));
        th::calls_reset();
        errno = 777;
        CHECK_EQ(isatty(row.fd), row.result);
        CHECK_EQ(errno, row.errno_after < 0 ? 777 : row.errno_after);
        hk_call_record seen;
        CHECK_EQ(th::calls_count(), 1);
        CHECK(th::find_call(SYS_tcgetattr, 0, seen));
        CHECK_EQ(seen.args[0], row.fd);
        // The second argument is a buffer inside isatty, so the test can only check that it is not
        // null.
        CHECK_NE(seen.args[1], 0);
        th::inject_clear();
    }
    close(file_fd);
}

TEST(getcwd_answers_the_root_without_a_call)
{
    // The answer "/" needs two bytes with its terminating zero, so size 1 is refused and size 2 is
    // enough. A null buffer is refused with ERANGE as well, even with size 100.
    struct {
        bool null_buf;
        size_t size;
        bool answers;
    } rows[] = {
        {false, 0, false}, {false, 1, false}, {true, 100, false},
        {false, 2, true},  {false, 8, true},
    };
    for (long i = 0; i < long(sizeof rows / sizeof rows[0]); ++i) {
        th::set_case(i);
        char buf[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
        char *target = rows[i].null_buf ? nullptr : buf;
        th::calls_reset();
        errno = 777;
        char *result = getcwd(target, rows[i].size);
        CHECK_EQ(th::calls_count(), 0);
        if (rows[i].answers) {
            CHECK_EQ(result, buf);
            CHECK_EQ(errno, 777);
            CHECK_STR(buf, "/");
            // Only two bytes may be written, even when the caller offers all eight.
            CHECK_EQ(buf[2], 'x');
        } else {
            CHECK_EQ(result, nullptr);
            CHECK_EQ(errno, ERANGE);
            CHECK_EQ(buf[0], 'x');
        }
    }
}
