// Output that writes straight to a descriptor on behalf of a stream: a
// write that fails sets that stream's error indicator, while the results
// and the writes the kernel sees stay those of a working descriptor.
#include <err.h>
#include <errno.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>

#include "libc/stdio/stream.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"
#include "tests/stdio/stdio_fixture.h"

namespace {

// An unbuffered stream on a file of its own; the cases point its
// descriptor elsewhere.
FILE *file_stream = nullptr;

int call_vprintf(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = vprintf(format, ap);
    va_end(ap);
    return n;
}

int call_vfprintf(FILE *stream, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = vfprintf(stream, format, ap);
    va_end(ap);
    return n;
}

int do_printf() { return printf("abc%d\n", 5); }
int do_vprintf() { return call_vprintf("abc%d\n", 5); }
int do_puts() { return puts("abc"); }
int do_putchar() { return putchar('q'); }
int do_putchar_unlocked() { return putchar_unlocked('q'); }
int do_fprintf_stdout() { return fprintf(stdout, "x%d", 12); }
int do_fputs_stdout() { return fputs("abcd", stdout); }
int do_fwrite_stdout() { return static_cast<int>(fwrite("abcdef", 2, 3, stdout)); }
int do_fputc_stdout() { return fputc('z', stdout); }
int do_perror()
{
    errno = ENOSPC;
    perror("p");
    return 0;
}
int do_fprintf_stderr() { return fprintf(stderr, "e%c", '!'); }
int do_fprintf_file() { return fprintf(file_stream, "%s-%d", "ab", 7); }
int do_vfprintf_file() { return call_vfprintf(file_stream, "%s-%d", "ab", 7); }
int do_fputs_file() { return fputs("hello", file_stream); }
int do_fwrite_file() { return static_cast<int>(fwrite("abcdefgh", 4, 2, file_stream)); }
int do_fputc_file() { return fputc('k', file_stream); }

enum target { STDOUT, STDERR, FILE_STREAM };

struct entry_case {
    const char *label;
    target on;
    int (*run)();
    int ok_result;
    int failed_result;
    // The sizes of the writes the call makes on a working descriptor; a
    // failing one sees the first failed_writes of them.
    long sizes[20];
    long ok_writes;
    long failed_writes;
};

// "p: " and "No space left\n", a write per character.
constexpr long PERROR_LENGTH = 17;

const entry_case cases[] = {
    {"printf", STDOUT, do_printf, 5, 5, {1, 1, 1, 1, 1}, 5, 5},
    {"vprintf", STDOUT, do_vprintf, 5, 5, {1, 1, 1, 1, 1}, 5, 5},
    {"puts", STDOUT, do_puts, 4, EOF, {3, 1}, 2, 1},
    {"putchar", STDOUT, do_putchar, 'q', EOF, {1}, 1, 1},
    {"putchar_unlocked", STDOUT, do_putchar_unlocked, 'q', EOF, {1}, 1, 1},
    {"fprintf stdout", STDOUT, do_fprintf_stdout, 3, 3, {1, 1, 1}, 3, 3},
    {"fputs stdout", STDOUT, do_fputs_stdout, 4, EOF, {4}, 1, 1},
    {"fwrite stdout", STDOUT, do_fwrite_stdout, 3, 0, {6}, 1, 1},
    {"fputc stdout", STDOUT, do_fputc_stdout, 'z', EOF, {1}, 1, 1},
    {"perror",
     STDERR,
     do_perror,
     0,
     0,
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     PERROR_LENGTH,
     PERROR_LENGTH},
    {"fprintf stderr", STDERR, do_fprintf_stderr, 2, 2, {1, 1}, 2, 2},
    {"fprintf file", FILE_STREAM, do_fprintf_file, 4, 4, {1, 1, 1, 1}, 4, 4},
    {"vfprintf file", FILE_STREAM, do_vfprintf_file, 4, 4, {1, 1, 1, 1}, 4, 4},
    {"fputs file", FILE_STREAM, do_fputs_file, 5, EOF, {5}, 1, 1},
    {"fwrite file", FILE_STREAM, do_fwrite_file, 2, 0, {8}, 1, 1},
    {"fputc file", FILE_STREAM, do_fputc_file, 'k', EOF, {1}, 1, 1},
};

FILE *stream_of(target on)
{
    if (on == STDOUT)
        return stdout;
    if (on == STDERR)
        return stderr;
    return file_stream;
}

// Runs one case with the stream's descriptor on path and checks the
// result, the indicator and every write the kernel saw.
void check_case(const entry_case &c, const char *path, bool failing)
{
    FILE *stream = stream_of(c.on);
    int fd = stream->fd;
    clearerr(stream);
    int saved = fx::redirect_fd(fd, path);
    th::calls_reset();
    int result = c.run();
    long writes = fx::writes_on(fd);
    long all_writes = th::count_calls(libc::SYS_write);
    hk_call_record seen[20];
    long kept = writes < 20 ? writes : 20;
    for (long i = 0; i < kept; ++i)
        fx::call_on(libc::SYS_write, fd, i, seen[i]);
    fx::restore_fd(fd, saved);

    CHECK_EQ(result, failing ? c.failed_result : c.ok_result);
    CHECK_EQ(ferror(stream), failing ? 1 : 0);
    long expected = failing ? c.failed_writes : c.ok_writes;
    CHECK_EQ(writes, expected);
    CHECK_EQ(all_writes, expected);  // nothing went to another descriptor
    for (long i = 0; i < kept && i < expected; ++i) {
        th::set_case(i);
        CHECK_EQ(seen[i].args[2], c.sizes[i]);
        CHECK_EQ(seen[i].result, failing ? -ENOSPC : c.sizes[i]);
    }
    clearerr(stream);
}

bool open_file_stream()
{
    if (file_stream == nullptr)
        file_stream = fopen("/tmp/indicator_stream", "w");
    CHECK(file_stream != nullptr);
    if (file_stream == nullptr)
        return false;
    setbuf(file_stream, nullptr);
    CHECK(file_stream->buf == nullptr);
    return true;
}

}  // namespace

TEST(a_failed_direct_write_sets_the_streams_error_indicator)
{
    if (!open_file_stream())
        return;
    for (const entry_case &c : cases) {
        th::set_case(c.label);
        check_case(c, "/dev/full", true);
    }
}

TEST(a_successful_direct_write_leaves_the_indicator_clear)
{
    if (!open_file_stream())
        return;
    for (const entry_case &c : cases) {
        th::set_case(c.label);
        check_case(c, "/tmp/indicator_out", false);
    }
}

// The indicator stays set over later successful writes until clearerr.
TEST(the_indicator_stays_set_until_cleared)
{
    clearerr(stdout);
    int saved = fx::redirect_fd(1, "/dev/full");
    CHECK_EQ(printf("a"), 1);
    fx::restore_fd(1, saved);
    saved = fx::redirect_fd(1, "/tmp/indicator_after");
    CHECK_EQ(printf("b"), 1);
    CHECK_EQ(puts("c"), 2);
    fx::restore_fd(1, saved);
    CHECK_EQ(ferror(stdout), 1);
    clearerr(stdout);
    CHECK_EQ(ferror(stdout), 0);
}

// dprintf writes for no stream: stdout and stderr keep their indicators.
TEST(dprintf_on_a_failing_descriptor_marks_no_stream)
{
    clearerr(stdout);
    clearerr(stderr);
    int saved = fx::redirect_fd(1, "/dev/full");
    th::calls_reset();
    CHECK_EQ(dprintf(1, "x%d", 4), 2);
    CHECK_EQ(fx::writes_on(1), 2);
    fx::restore_fd(1, saved);
    CHECK_EQ(ferror(stdout), 0);
    CHECK_EQ(ferror(stderr), 0);
}

// A fault rule that fails one write in the middle: the characters after it
// are still written, and the indicator is set.
TEST(printf_goes_on_after_one_failed_write)
{
    clearerr(stdout);
    int saved = fx::redirect_fd(1, "/tmp/indicator_hole");
    th::calls_reset();
    CHECK(th::inject("write:error=EIO:fd=1:when=2"));
    CHECK_EQ(printf("abc"), 3);
    th::inject_clear();
    CHECK_EQ(fx::writes_on(1), 3);
    fx::restore_fd(1, saved);
    CHECK_EQ(ferror(stdout), 1);
    clearerr(stdout);
    char back[8];
    CHECK_EQ(fx::read_file("/tmp/indicator_hole", back, sizeof back), 2);
    CHECK_STR(back, "ac");
}

// psignal and the warn family write their line on descriptor 2 as perror
// does: a failed write marks stderr, a working one leaves it clear, and the
// kernel sees the same writes either way.
void do_psignal() { psignal(SIGINT, "sig"); }
void do_psignal_bare() { psignal(SIGTERM, nullptr); }
void do_warn()
{
    errno = ENOENT;
    warn("w%d", 1);
}
void do_warnx() { warnx("x%s", "y"); }

struct line_case {
    const char *label;
    void (*run)();
};

const line_case line_cases[] = {
    {"psignal", do_psignal},
    {"psignal without prefix", do_psignal_bare},
    {"warn", do_warn},
    {"warnx", do_warnx},
};

long writes_of(const line_case &c, const char *path)
{
    clearerr(stderr);
    int saved = fx::redirect_fd(2, path);
    th::calls_reset();
    c.run();
    long writes = fx::writes_on(2);
    fx::restore_fd(2, saved);
    return writes;
}

TEST(psignal_and_warn_mark_stderr_when_a_write_fails)
{
    for (const line_case &c : line_cases) {
        th::set_case(c.label);
        long ok_writes = writes_of(c, "/tmp/indicator_line");
        CHECK_EQ(ferror(stderr), 0);
        CHECK_GT(ok_writes, 0);
        long failed_writes = writes_of(c, "/dev/full");
        CHECK_EQ(ferror(stderr), 1);
        CHECK_EQ(failed_writes, ok_writes);
        clearerr(stderr);
    }
}
