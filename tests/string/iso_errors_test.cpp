// The iso layer's error texts: strerror, strerror_l and strerror_r give
// the texts perror prints, which are the host C library's (the table
// iso_host_errors writes at build time) except for the five numbers whose
// texts the library keeps shorter.
#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "iso_host_errors.h"
#include "tests/format/capture.h"
#include "tests/harness/harness.h"

namespace {

struct own_text {
    int number;
    const char *text;
};

constexpr own_text OWN_TEXTS[] = {
    {EIO, "I/O error"}, {ENOMEM, "Out of memory"}, {ENOTTY, "Not a tty"},
    {ENOSPC, "No space left"}, {ERANGE, "Result too large"},
};

const char *expected_text(const host_error_row &row)
{
    for (const own_text &own : OWN_TEXTS)
        if (own.number == row.number)
            return own.text;
    return row.text;
}

}  // namespace

TEST(strerror_gives_perrors_texts_and_linuxs_for_the_rest)
{
    for (const host_error_row &row : HOST_ERROR_ROWS) {
        th::set_case(row.number);
        CHECK_STR(strerror(row.number), expected_text(row));
        CHECK_STR(strerror_l(row.number, LC_GLOBAL_LOCALE), expected_text(row));
        char buf[64];
        int result = strerror_r(row.number, buf, sizeof buf);
        CHECK_STR(buf, expected_text(row));
        bool own = strncmp(row.text, "Unknown error", 13) != 0;
        CHECK_EQ(result, own ? 0 : EINVAL);
    }
}

TEST(strerror_r_cuts_the_text_to_the_buffer_with_erange)
{
    char buf[8];
    CHECK_EQ(strerror_r(ENOENT, buf, sizeof buf), ERANGE);
    CHECK_STR(buf, "No such");
    CHECK_EQ(strerror_r(ENOENT, buf, 0), ERANGE);
    // A number without a text of its own is EINVAL, cut or not, and with
    // no room at all.
    CHECK_EQ(strerror_r(9999, buf, sizeof buf), EINVAL);
    CHECK_STR(buf, "Unknown");
    buf[0] = 'z';
    CHECK_EQ(strerror_r(9999, buf, 0), EINVAL);
    CHECK_EQ(strerror_r(-1, buf, 0), EINVAL);
    CHECK_EQ(buf[0], 'z');
    CHECK_EQ(strerror_r(EPERM, nullptr, 8), EINVAL);
}

// perror prints the same texts, "Unknown error N" included.
TEST(perror_prints_the_text_strerror_gives)
{
    int fds[2];
    CHECK_EQ(pipe(fds), 0);
    int saved = dup(2);
    dup2(fds[1], 2);
    errno = 200;
    perror("x");
    errno = ENOENT;
    perror(nullptr);
    dup2(saved, 2);
    close(saved);
    close(fds[1]);
    char out[128] = {};
    long got = 0;
    for (long n; (n = read(fds[0], out + got, sizeof out - 1 - got)) > 0;)
        got += n;
    close(fds[0]);
    CHECK_STR(out, "x: Unknown error 200\nNo such file or directory\n");
}

// perror's line reaches an unbuffered stderr in one write, however long
// the prefix, so it cannot interleave with another process's output.
TEST(perror_writes_its_line_in_one_write)
{
    char long_prefix[600];
    memset(long_prefix, 'p', sizeof long_prefix - 1);
    long_prefix[sizeof long_prefix - 1] = '\0';
    const char *prefixes[] = {"open", nullptr, "", long_prefix};
    for (const char *prefix : prefixes) {
        th::set_case(prefix == long_prefix ? "a 599-byte prefix" : prefix == nullptr ? "null" : prefix);
        fmt_test::capture c = fmt_test::capture_begin(2, "/tmp/iso_perror.txt");
        errno = ENOENT;
        perror(prefix);
        hk_call_record write_call = {};
        bool written = th::find_call(fmt_test::CALL_WRITE, 0, write_call);
        long writes = th::count_calls(fmt_test::CALL_WRITE);
        char got[700];
        size_t length = fmt_test::capture_end(c, got, sizeof got);
        CHECK_EQ(writes, 1);
        CHECK(written);
        CHECK_EQ(write_call.args[0], 2);
        CHECK_EQ(write_call.args[2], static_cast<long>(length));
        size_t prefix_length = prefix == nullptr || prefix[0] == '\0' ? 0 : strlen(prefix) + 2;
        CHECK_STR(got + prefix_length, "No such file or directory\n");
    }
}

// A write that fails marks stderr's error indicator, as before.
TEST(perror_marks_stderr_when_its_write_fails)
{
    int saved = dup(2);
    close(2);
    clearerr(stderr);
    errno = EPERM;
    perror("x");
    bool marked = ferror(stderr) != 0;
    dup2(saved, 2);
    close(saved);
    clearerr(stderr);
    CHECK(marked);
}
