// Error numbers as text: strerror, strerror_r and perror.
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "tests/format/capture.h"
#include "tests/harness/harness.h"

TEST(strerror_builds_a_generic_text)
{
    struct {
        int number;
        const char *text;
    } cases[] = {
        {0, "Success"},
        {2, "Error 2"},
        {22, "Error 22"},
        {38, "Error 38"},
        {39, "Error 39"},
        {-1, "Error -1"},
        {-5, "Error -5"},
        {INT_MAX, "Error 2147483647"},
        {INT_MIN, "Error -2147483648"},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(cases[i].text);
        errno = 1234;
        CHECK_STR(strerror(cases[i].number), cases[i].text);
        CHECK_EQ(errno, 1234);
    }
}

TEST(strerror_reuses_one_buffer)
{
    char *first = strerror(5);
    char *second = strerror(17);
    CHECK_EQ(first, second);
    CHECK_STR(first, "Error 17");
    char buf[16];
    strerror_r(0, buf, sizeof buf);
    CHECK_STR(first, "Success");
}

TEST(strerror_r_copies_what_fits)
{
    struct {
        int number;
        size_t size;
        int result;
        const char *stored;
    } cases[] = {
        {5, 8, 0, "Error 5"},
        {5, 7, ERANGE, "Error "},
        {5, 1, ERANGE, ""},
        {5, 2, ERANGE, "E"},
        {0, 8, 0, "Success"},
        {0, 7, ERANGE, "Succes"},
        {INT_MIN, 18, 0, "Error -2147483648"},
        {INT_MIN, 17, ERANGE, "Error -214748364"},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        char buf[32];
        for (char &b : buf)
            b = '#';
        errno = 1234;
        CHECK_EQ(strerror_r(cases[i].number, buf, cases[i].size), cases[i].result);
        CHECK_STR(buf, cases[i].stored);
        size_t after = th::length(cases[i].stored) + 1;
        CHECK_EQ(buf[after], '#');
        CHECK_EQ(errno, 1234);
    }
}

TEST(strerror_r_without_room_writes_nothing)
{
    char buf[4] = "##";
    CHECK_EQ(strerror_r(5, nullptr, 8), EINVAL);
    CHECK_EQ(strerror_r(5, buf, 0), EINVAL);
    CHECK_STR(buf, "##");
}

namespace {

// perror's line on descriptor 2 for a prefix and an errno value.
void check_perror(const char *prefix, int number, const char *expected)
{
    fmt_test::capture c = fmt_test::capture_begin(2, "/tmp/perror.txt");
    errno = number;
    perror(prefix);
    long writes = th::count_calls(fmt_test::CALL_WRITE);
    char got[128];
    fmt_test::capture_end(c, got, sizeof got);
    CHECK_STR(got, expected);
    CHECK_EQ(writes, static_cast<long>(th::length(expected)));
}

}  // namespace

TEST(perror_writes_the_table_text_on_descriptor_2)
{
    struct {
        const char *prefix;
        int number;
        const char *line;
    } cases[] = {
        {"open", 2, "open: No such file or directory\n"},
        {"x", 0, "x: Success\n"},
        {"w", ENOMEM, "w: Out of memory\n"},
        {"w", ENOSYS, "w: Function not implemented\n"},
        {nullptr, EINVAL, "Invalid argument\n"},
        {"", EBADF, "Bad file descriptor\n"},
        {"p", ESRCH, "p: No such process\n"},
        {"p", ENAMETOOLONG, "p: File name too long\n"},
        {"rmdir", ENOTEMPTY, "rmdir: Directory not empty\n"},
        {"p", EHWPOISON, "p: Memory page has hardware error\n"},
        {"p", 41, "p: Unknown error\n"},
        {"p", 58, "p: Unknown error\n"},
        {"p", EHWPOISON + 1, "p: Unknown error\n"},
        {"p", 1000, "p: Unknown error\n"},
        {"p", -1, "p: Unknown error\n"},
        {"p", INT_MIN, "p: Unknown error\n"},
        {"%d%s", ENOTTY, "%d%s: Not a tty\n"},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(cases[i].line);
        check_perror(cases[i].prefix, cases[i].number, cases[i].line);
    }
}

TEST(perror_covers_every_named_number)
{
    struct {
        int number;
        const char *text;
    } cases[] = {
        {EPERM, "Operation not permitted"}, {EINTR, "Interrupted system call"},
        {EIO, "I/O error"},                 {EACCES, "Permission denied"},
        {EFAULT, "Bad address"},            {EEXIST, "File exists"},
        {ENOTDIR, "Not a directory"},       {EISDIR, "Is a directory"},
        {EMFILE, "Too many open files"},    {ENOSPC, "No space left"},
        {ERANGE, "Result too large"},       {ELOOP, "Too many levels of symbolic links"},
        {EAGAIN, "Resource temporarily unavailable"},
        {EWOULDBLOCK, "Resource temporarily unavailable"},
        {EDEADLOCK, "Resource deadlock avoided"},
        {ENOTSUP, "Operation not supported"},
        {EOPNOTSUPP, "Operation not supported"},
        {EOVERFLOW, "Value too large for defined data type"},
        {EILSEQ, "Invalid or incomplete multibyte or wide character"},
        {ETIMEDOUT, "Connection timed out"},
        {ENOTSOCK, "Socket operation on non-socket"},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(cases[i].text);
        char line[64];
        snprintf(line, sizeof line, "%s\n", cases[i].text);
        check_perror(nullptr, cases[i].number, line);
    }
}

// errno is read after the prefix is written: a failed write of the prefix
// changes the text.
TEST(perror_reads_errno_after_writing_the_prefix)
{
    fmt_test::capture c = fmt_test::capture_begin(2, "/tmp/perror_order.txt");
    CHECK(th::inject("write:error=EIO:fd=2:when=1"));
    errno = ENOENT;
    perror("ab");
    th::inject_clear();
    char got[64];
    fmt_test::capture_end(c, got, sizeof got);
    CHECK_STR(got, "b: I/O error\n");
}
