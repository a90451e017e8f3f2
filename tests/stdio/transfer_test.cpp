// Reading and writing through streams: the two cores, the buffering modes
// as the kernel sees them, direction changes, and the line and block
// functions.
#include <errno.h>
#include <stdarg.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/stdio/stream.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"
#include "tests/stdio/stdio_fixture.h"

using namespace libc;

TEST(fputc_to_stdin_fails_with_ebadf_and_sets_error)
{
    errno = 0;
    CHECK_EQ(fputc('A', stdin), -1);
    CHECK_EQ(errno, EBADF);
    CHECK_EQ(stdin->error, 1);
    CHECK_EQ(th::count_calls(SYS_write), 0);
    clearerr(stdin);
}

TEST(standard_streams_without_a_buffer_ignore_their_direction)
{
    // fputs on stdin takes the direct path; fgetc on stdout reads descriptor 1.
    int saved_in = fx::redirect_fd(0, "/tmp/fd0");
    int saved_out = fx::redirect_fd(1, "/tmp/fd1");
    CHECK_EQ(write(1, "r", 1), 1);
    CHECK_EQ(lseek(1, 0, SEEK_SET), 0);
    th::calls_reset();
    CHECK_EQ(fputs("hey", stdin), 3);
    CHECK_EQ(fx::writes_on(0), 1);
    CHECK_EQ(stdin->error, 0);
    CHECK_EQ(fgetc(stdout), 'r');
    hk_call_record r{};
    CHECK(fx::call_on(SYS_read, 1, 0, r));
    CHECK_EQ(r.args[2], 1);
    CHECK_EQ(fx::reads_on(1), 1);
    fx::restore_fd(1, saved_out);
    fx::restore_fd(0, saved_in);
    char text[8];
    CHECK_EQ(fx::read_file("/tmp/fd0", text, sizeof text), 3);
    CHECK_STR(text, "hey");
}

TEST(fgetc_on_a_write_stream_fails_with_ebadf_and_leaves_error)
{
    FILE *f = fopen("/tmp/wonly", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    th::calls_reset();
    errno = 0;
    CHECK_EQ(fgetc(f), -1);
    CHECK_EQ(errno, EBADF);
    CHECK_EQ(f->error, 0);
    CHECK_EQ(f->eof, 0);
    CHECK_EQ(th::count_calls(SYS_read), 0);
    fclose(f);
}

TEST(null_stream_in_the_cores_is_einval)
{
    errno = 0;
    CHECK_EQ(stream_putc(nullptr, 'a'), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(stream_getc(nullptr), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(fputs("x", nullptr), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(fputs(nullptr, stdout), -1);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(full_buffer_is_written_when_its_last_byte_is_stored)
{
    FILE *f = fopen("/tmp/full", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    th::calls_reset();
    for (int i = 0; i < 1023; ++i)
        CHECK_EQ(fputc('a' + i % 26, f), 'a' + i % 26);
    CHECK_EQ(th::count_calls(SYS_write), 0);
    CHECK_EQ(f->pos, 1023ul);
    CHECK_EQ(fputc('!', f), '!');
    long sizes[4];
    CHECK_EQ(fx::write_sizes(f->fd, sizes, 4), 1);
    CHECK_EQ(sizes[0], 1024);
    CHECK_EQ(f->pos, 0ul);
    fputc('z', f);
    CHECK_EQ(fx::writes_on(f->fd), 1);
    fclose(f);
    char text[1100];
    CHECK_EQ(fx::read_file("/tmp/full", text, sizeof text), 1025);
    CHECK_EQ(text[1023], '!');
    CHECK_EQ(text[1024], 'z');
}

TEST(line_buffering_writes_up_to_the_newline)
{
    FILE *f = fopen("/tmp/line", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(setvbuf(f, nullptr, _IOLBF, 0), 0);
    th::calls_reset();
    CHECK_EQ(fputs("ab\ncd", f), 5);
    hk_call_record w{};
    CHECK_EQ(fx::writes_on(f->fd), 1);
    CHECK(fx::call_on(SYS_write, f->fd, 0, w));
    CHECK_EQ(w.args[2], 3);
    CHECK_EQ(f->pos, 2ul);
    CHECK_MEM(f->buf, "cd", 2);
    fclose(f);
    char text[8];
    CHECK_EQ(fx::read_file("/tmp/line", text, sizeof text), 5);
    CHECK_STR(text, "ab\ncd");
}

TEST(line_buffer_full_without_newline_writes_when_the_next_byte_arrives)
{
    FILE *f = fopen("/tmp/linefull", "w");
    char small[4];
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(setvbuf(f, small, _IOLBF, sizeof small), 0);
    th::calls_reset();
    fputs("abcd", f);
    CHECK_EQ(fx::writes_on(f->fd), 0);
    fputc('e', f);
    long sizes[2];
    CHECK_EQ(fx::write_sizes(f->fd, sizes, 2), 1);
    CHECK_EQ(sizes[0], 4);
    CHECK_EQ(f->pos, 1ul);
    fclose(f);
}

TEST(unbuffered_mode_with_a_callers_buffer_writes_every_byte)
{
    FILE *f = fopen("/tmp/nbf", "w");
    char mine[32];
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(setvbuf(f, mine, _IOFBF, sizeof mine), 0);
    CHECK_EQ(setvbuf(f, nullptr, _IONBF, 0), 0);
    CHECK(f->buf == (unsigned char *)mine);  // still installed
    th::calls_reset();
    CHECK_EQ(fputs("abc", f), 3);
    CHECK_EQ(fwrite("de", 1, 2, f), 2ul);
    long sizes[8];
    CHECK_EQ(fx::write_sizes(f->fd, sizes, 8), 5);
    for (int i = 0; i < 5; ++i) {
        th::set_case(i);
        CHECK_EQ(sizes[i], 1);
    }
    fclose(f);
    char text[8];
    CHECK_EQ(fx::read_file("/tmp/nbf", text, sizeof text), 5);
    CHECK_STR(text, "abcde");
}

TEST(setbuf_null_gives_one_byte_writes)
{
    FILE *f = fopen("/tmp/nobuf", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    setbuf(f, nullptr);
    CHECK(f->buf == nullptr);
    CHECK_EQ(f->buf_mode, _IONBF);
    th::calls_reset();
    fputc('a', f);
    fputc('b', f);
    long sizes[4];
    CHECK_EQ(fx::write_sizes(f->fd, sizes, 4), 2);
    CHECK_EQ(sizes[0], 1);
    CHECK_EQ(sizes[1], 1);
    CHECK_EQ(f->last_op, 0);  // the unbuffered path keeps no direction
    // fputs and fwrite hand their whole argument to one write.
    th::calls_reset();
    CHECK_EQ(fputs("cde", f), 3);
    CHECK_EQ(fwrite("fghi", 2, 2, f), 2ul);
    CHECK_EQ(fx::write_sizes(f->fd, sizes, 4), 2);
    CHECK_EQ(sizes[0], 3);
    CHECK_EQ(sizes[1], 4);
    fclose(f);
    char text[16];
    CHECK_EQ(fx::read_file("/tmp/nobuf", text, sizeof text), 9);
    CHECK_STR(text, "abcdefghi");
}

TEST(setlinebuf_stdout_holds_bytes_and_putchar_takes_the_buffer)
{
    int saved = fx::redirect_fd(1, "/tmp/stdout");
    setlinebuf(stdout);
    th::calls_reset();
    CHECK_EQ(fputc('x', stdout), 'x');
    CHECK_EQ(fx::writes_on(1), 0);
    CHECK_EQ(putchar('y'), 'y');
    CHECK_EQ(fx::writes_on(1), 0);
    CHECK_EQ(stdout->pos, 2ul);  // putchar went through the record
    CHECK_EQ(fputc('\n', stdout), '\n');
    long sizes[4];
    CHECK_EQ(fx::write_sizes(1, sizes, 4), 1);
    CHECK_EQ(sizes[0], 3);
    CHECK_EQ(putchar_unlocked('z'), 'z');
    CHECK_EQ(fx::writes_on(1), 1);
    CHECK_EQ(stdout->pos, 1ul);
    setvbuf(stdout, nullptr, _IONBF, 0);  // flushes the z
    CHECK(stdout->buf == nullptr);
    char text[8];
    CHECK_EQ(fx::read_file("/tmp/stdout", text, sizeof text), 4);
    CHECK_STR(text, "xy\nz");
    fx::restore_fd(1, saved);
}

TEST(stdin_costs_one_read_per_byte)
{
    fx::make_file("/tmp/in", "ab");
    int saved = dup(0);
    int fd = open("/tmp/in", O_RDONLY);
    dup2(fd, 0);
    close(fd);
    th::calls_reset();
    CHECK_EQ(getchar(), 'a');
    CHECK_EQ(getc(stdin), 'b');
    CHECK_EQ(getchar_unlocked(), -1);
    CHECK_EQ(stdin->eof, 1);
    long n = 0;
    hk_call_record r{};
    for (long i = 0; fx::call_on(SYS_read, 0, i, r); ++i, ++n)
        CHECK_EQ(r.args[2], 1);
    CHECK_EQ(n, 3);
    clearerr(stdin);
    fx::restore_fd(0, saved);
}

TEST(write_after_read_lands_where_ftell_said)
{
    fx::make_file("/tmp/rw", "0123456789");
    FILE *f = fopen("/tmp/rw", "r+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fgetc(f), '0');
    CHECK_EQ(f->fill, 10ul);
    CHECK_EQ(ftell(f), 1);
    CHECK_EQ(fputc('X', f), 'X');
    CHECK_EQ(f->pos, 1ul);
    CHECK_EQ(f->fill, 0ul);
    CHECK_EQ(f->last_op, 'w');
    CHECK_EQ(ftell(f), 2);
    CHECK_EQ(fclose(f), 0);
    char text[16];
    // The descriptor moved back over the read-ahead: the byte lands at 1.
    CHECK_EQ(fx::read_file("/tmp/rw", text, sizeof text), 10);
    CHECK_STR(text, "0X23456789");
}

TEST(pending_output_is_flushed_before_a_refill)
{
    fx::make_file("/tmp/wr", "0123456789");
    FILE *f = fopen("/tmp/wr", "r+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    th::calls_reset();
    CHECK_EQ(fputs("AB", f), 2);
    CHECK_EQ(fgetc(f), '2');
    hk_call_record first{}, second{};
    CHECK(th::call_at(0, first));
    CHECK(th::call_at(1, second));
    CHECK_EQ(first.nr, SYS_write);
    CHECK_EQ(first.args[2], 2);
    CHECK_EQ(second.nr, SYS_read);
    CHECK_EQ(second.args[2], 1024);
    CHECK_EQ(f->last_op, 'r');
    CHECK_EQ(f->fill, 8ul);
    fclose(f);
    char text[16];
    fx::read_file("/tmp/wr", text, sizeof text);
    CHECK_STR(text, "AB23456789");
}

TEST(failed_flush_before_a_refill_still_refills)
{
    fx::make_file("/tmp/wrfail", "0123456789");
    FILE *f = fopen("/tmp/wrfail", "r+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    fputs("AB", f);
    CHECK(th::inject("write:error=EIO"));
    CHECK_EQ(fgetc(f), '0');
    CHECK_EQ(f->error, 1);
    th::inject_clear();
    th::calls_reset();
    CHECK_EQ(fclose(f), 0);
    CHECK_EQ(th::count_calls(SYS_write), 0);  // the lost output is not retried
}

TEST(read_part_way_then_close_writes_nothing)
{
    fx::make_file("/tmp/rplus", "abcdef");
    FILE *f = fopen("/tmp/rplus", "r+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fgetc(f), 'a');
    CHECK_EQ(fgetc(f), 'b');
    th::calls_reset();
    CHECK_EQ(fclose(f), 0);
    CHECK_EQ(th::count_calls(SYS_write), 0);
    // Only the descriptor goes back to where reading stopped.
    hk_call_record seek{};
    CHECK_EQ(th::count_calls(SYS_lseek), 1);
    CHECK(th::find_call(SYS_lseek, 0, seek));
    CHECK_EQ(seek.args[1], -4);
    CHECK_EQ(seek.args[2], SEEK_CUR);
    char text[8];
    CHECK_EQ(fx::read_file("/tmp/rplus", text, sizeof text), 6);
    CHECK_STR(text, "abcdef");
}

TEST(end_of_file_is_set_but_the_next_read_tries_again)
{
    fx::make_file("/tmp/eof", "a");
    FILE *f = fopen("/tmp/eof", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    th::calls_reset();
    CHECK_EQ(fgetc(f), 'a');
    CHECK_EQ(fgetc(f), -1);
    CHECK_EQ(f->eof, 1);
    CHECK_EQ(fgetc(f), -1);
    CHECK_EQ(fx::reads_on(f->fd), 3);
    fclose(f);

    CHECK(th::inject("read:error=EIO"));
    f = fopen("/tmp/eof", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    errno = 0;
    CHECK_EQ(fgetc(f), -1);
    CHECK_EQ(errno, EIO);
    CHECK_EQ(f->error, 1);
    CHECK_EQ(f->eof, 0);
    th::inject_clear();
    fclose(f);
}

TEST(ungetc_holds_one_byte)
{
    fx::make_file("/tmp/unget", "xy");
    FILE *f = fopen("/tmp/unget", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(ungetc(EOF, f), -1);
    CHECK_EQ(ungetc('A' + 256, f), 'A');
    CHECK_EQ(ungetc('B', f), -1);  // one at a time
    CHECK_EQ(fgetc(f), 'A');
    CHECK_EQ(fgetc(f), 'x');
    CHECK_EQ(fgetc(f), 'y');
    CHECK_EQ(fgetc(f), -1);
    CHECK_EQ(f->eof, 1);
    CHECK_EQ(ungetc('q', f), 'q');
    CHECK_EQ(f->eof, 0);
    CHECK_EQ(fgetc(f), 'q');
    CHECK_EQ(ungetc('r', nullptr), -1);
    fclose(f);
}

TEST(fgets_sizes_and_short_lines)
{
    fx::make_file("/tmp/lines", "hello world\nz");
    FILE *f = fopen("/tmp/lines", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    char s[32];
    memset(s, '#', sizeof s);
    th::calls_reset();
    CHECK(fgets(s, 1, f) == s);
    CHECK_EQ(s[0], '\0');
    CHECK_EQ(th::count_calls(SYS_read), 0);
    CHECK(fgets(s, 0, f) == nullptr);
    CHECK(fgets(nullptr, 5, f) == nullptr);
    CHECK(fgets(s, 5, nullptr) == nullptr);
    CHECK(fgets(s, 6, f) == s);
    CHECK_STR(s, "hello");
    CHECK(fgets(s, sizeof s, f) == s);
    CHECK_STR(s, " world\n");
    CHECK(fgets(s, sizeof s, f) == s);
    CHECK_STR(s, "z");
    memcpy(s, "kept", 5);
    CHECK(fgets(s, sizeof s, f) == nullptr);
    CHECK_STR(s, "kept");
    CHECK_EQ(f->eof, 1);
    fclose(f);
}

TEST(fread_counts_whole_elements_only)
{
    fx::make_file("/tmp/block", "0123456789");
    FILE *f = fopen("/tmp/block", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    char buf[16];
    memset(buf, '#', sizeof buf);
    CHECK_EQ(fread(buf, 4, 3, f), 2ul);
    CHECK_MEM(buf, "0123456789##", 12);
    CHECK_EQ(fread(buf, 0, 3, f), 0ul);
    CHECK_EQ(fread(buf, 1, 0, f), 0ul);
    CHECK_EQ(fread(nullptr, 1, 1, f), 0ul);
    fclose(f);
}

TEST(fwrite_direct_path_counts_whole_elements_written)
{
    FILE *f = fopen("/tmp/fwshort", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    setbuf(f, nullptr);
    CHECK(th::inject("write:max=5"));
    // A short write loses the rest, which the error indicator tells.
    CHECK_EQ(fwrite("abcdefgh", 2, 4, f), 2ul);
    CHECK_EQ(f->error, 1);
    clearerr(f);
    CHECK_EQ(fputs("abcdefgh", f), -1);
    CHECK_EQ(f->error, 1);
    clearerr(f);
    th::inject_clear();
    CHECK(th::inject("write:error=EIO"));
    CHECK_EQ(fwrite("ab", 1, 2, f), 0ul);
    CHECK_EQ(f->error, 1);
    th::inject_clear();
    fclose(f);
}

TEST(getline_at_end_of_file_still_allocates)
{
    fx::make_file("/tmp/empty", "");
    FILE *f = fopen("/tmp/empty", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    char *line = nullptr;
    size_t n = 0;
    errno = 0;
    CHECK_EQ(getline(&line, &n, f), -1);
    CHECK_EQ(errno, 0);
    CHECK(line != nullptr);
    CHECK_EQ(n, 128ul);
    CHECK_EQ(f->eof, 1);
    errno = 0;
    CHECK_EQ(getline(nullptr, &n, f), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(getdelim(&line, nullptr, ',', f), -1);
    CHECK_EQ(errno, EINVAL);
    fclose(f);
}

TEST(getline_grows_when_the_terminator_would_not_fit)
{
    struct {
        int length;
        size_t size;
    } cases[] = {{126, 128}, {127, 128}, {128, 256}, {200, 256}, {256, 512}};
    static char text[300];
    for (auto &c : cases) {
        th::set_case(c.length);
        for (int i = 0; i < c.length; ++i)
            text[i] = 'a' + i % 26;
        fx::make_file("/tmp/long", text, c.length);
        FILE *f = fopen("/tmp/long", "r");
        CHECK(f != nullptr);
        if (f == nullptr)
            return;
        char *line = nullptr;
        size_t n = 0;
        CHECK_EQ(getline(&line, &n, f), (ssize_t)c.length);
        CHECK_EQ(n, c.size);
        CHECK_MEM(line, text, c.length);
        CHECK_EQ(line[c.length], '\0');
        fclose(f);
    }
}

TEST(getdelim_stops_after_the_delimiter_and_keeps_a_given_buffer)
{
    fx::make_file("/tmp/fields", "ab,cd\n,e");
    FILE *f = fopen("/tmp/fields", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    char *line = static_cast<char *>(malloc(4));
    char *given = line;
    size_t n = 4;
    CHECK_EQ(getdelim(&line, &n, ',', f), 3);
    CHECK_STR(line, "ab,");
    CHECK(line == given);
    CHECK_EQ(getdelim(&line, &n, ',', f), 4);  // grows from 4 to 8
    CHECK_STR(line, "cd\n,");
    CHECK_EQ(n, 8ul);
    CHECK_EQ(getdelim(&line, &n, 256 + ',', f), 1);  // never matches
    CHECK_STR(line, "e");
    CHECK_EQ(getline(&line, &n, f), -1);
    fclose(f);
}

TEST(puts_and_putchar_take_a_buffered_stdout_in_order)
{
    int saved = fx::redirect_fd(1, "/tmp/puts");
    setvbuf(stdout, nullptr, _IOFBF, 0);
    th::calls_reset();
    CHECK_EQ(puts(""), 1);
    CHECK_EQ(puts("hi"), 3);
    CHECK_EQ(putchar('!' + 256), '!');
    CHECK_EQ(fx::writes_on(1), 0);
    CHECK_EQ(stdout->pos, 5ul);
    CHECK_EQ(fflush(stdout), 0);
    long sizes[2];
    CHECK_EQ(fx::write_sizes(1, sizes, 2), 1);
    CHECK_EQ(sizes[0], 5);
    char text[16];
    CHECK_EQ(fx::read_file("/tmp/puts", text, sizeof text), 5);
    CHECK_STR(text, "\nhi\n!");

    // Without a buffer: straight to descriptor 1, the record untouched.
    setvbuf(stdout, nullptr, _IONBF, 0);
    th::calls_reset();
    CHECK_EQ(puts(""), 1);
    CHECK_EQ(puts("hi"), 3);
    CHECK_EQ(putchar('!'), '!');
    // The empty string, then only the newline; "hi", its newline; the '!'.
    long direct[8];
    const long expected[] = {0, 1, 2, 1, 1};
    CHECK_EQ(fx::write_sizes(1, direct, 8), 5);
    for (int i = 0; i < 5; ++i) {
        th::set_case(i);
        CHECK_EQ(direct[i], expected[i]);
    }
    CHECK_EQ(fx::read_file("/tmp/puts", text, sizeof text), 10);
    CHECK_STR(text, "\nhi\n!\nhi\n!");

    CHECK(th::inject("write:error=EIO"));
    CHECK_EQ(puts("x"), -1);
    CHECK_EQ(stdout->error, 1);
    clearerr(stdout);
    CHECK_EQ(putchar('x'), -1);
    CHECK_EQ(stdout->error, 1);
    clearerr(stdout);
    th::inject_clear();
    fx::restore_fd(1, saved);
}

namespace {

int vprintf_of(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = vprintf(format, ap);
    va_end(ap);
    return n;
}

// Back to the initial state: no buffer at all.
void unbuffer_stdout()
{
    setvbuf(stdout, nullptr, _IOFBF, 0);  // replaces a caller's buffer
    setvbuf(stdout, nullptr, _IONBF, 0);  // releases the library's
}

}  // namespace

TEST(printf_keeps_the_programs_order_on_a_buffered_stdout)
{
    static char mine[64];
    struct {
        int mode;
        long writes;  // what reaches descriptor 1
    } cases[] = {{_IOFBF, 1}, {_IOLBF, 2}, {_IONBF, 10}};
    for (auto &c : cases) {
        th::set_case(c.mode);
        int saved = fx::redirect_fd(1, "/tmp/order");
        // With _IONBF a caller's buffer installed before stays installed.
        CHECK_EQ(setvbuf(stdout, mine, _IOFBF, sizeof mine), 0);
        CHECK_EQ(setvbuf(stdout, mine, c.mode, sizeof mine), 0);
        th::calls_reset();
        CHECK_EQ(fputs("1", stdout), 1);
        CHECK_EQ(printf("%d", 2), 1);
        CHECK_EQ(fputs("3", stdout), 1);
        CHECK_EQ(puts("4"), 2);
        CHECK_EQ(putchar('5'), '5');
        CHECK_EQ(vprintf_of("%c%s", '6', "7"), 2);
        CHECK_EQ(putchar_unlocked('8'), '8');
        CHECK_EQ(fprintf(stdout, "9"), 1);
        CHECK_EQ(fflush(stdout), 0);
        CHECK_EQ(fx::writes_on(1), c.writes);
        char text[16];
        CHECK_EQ(fx::read_file("/tmp/order", text, sizeof text), 10);
        CHECK_STR(text, "1234\n56789");
        unbuffer_stdout();
        fx::restore_fd(1, saved);
    }
}

TEST(printf_on_an_unbuffered_stdout_writes_each_character)
{
    int saved = fx::redirect_fd(1, "/tmp/direct");
    CHECK(stdout->buf == nullptr);
    th::calls_reset();
    CHECK_EQ(fputs("<", stdout), 1);
    CHECK_EQ(printf("ab%dc", 42), 5);
    CHECK_EQ(vprintf_of("%s", "de"), 2);
    CHECK_EQ(putchar('>'), '>');
    long sizes[16];
    CHECK_EQ(fx::write_sizes(1, sizes, 16), 9);
    for (int i = 0; i < 9; ++i) {
        th::set_case(i);
        CHECK_EQ(sizes[i], 1);
    }
    CHECK_EQ(stdout->pos, 0ul);
    char text[16];
    CHECK_EQ(fx::read_file("/tmp/direct", text, sizeof text), 9);
    CHECK_STR(text, "<ab42cde>");
    fx::restore_fd(1, saved);
}

TEST(perror_and_psignal_keep_the_order_on_a_buffered_stderr)
{
    int saved = fx::redirect_fd(2, "/tmp/stderr");
    static char mine[128];
    CHECK_EQ(setvbuf(stderr, mine, _IOFBF, sizeof mine), 0);
    th::calls_reset();
    fputs("[", stderr);
    errno = ENOENT;
    perror("p");
    psignal(SIGINT, "s");
    fputs("]", stderr);
    CHECK_EQ(fx::writes_on(2), 0);
    CHECK_EQ(fflush(stderr), 0);
    CHECK_EQ(fx::writes_on(2), 1);
    char text[64];
    fx::read_file("/tmp/stderr", text, sizeof text);
    CHECK_STR(text, "[p: No such file or directory\ns: Interrupt\n]");
    setvbuf(stderr, nullptr, _IOFBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    CHECK(stderr->buf == nullptr);
    fx::restore_fd(2, saved);
}

TEST(fwrite_and_fread_whose_byte_count_overflows_transfer_nothing)
{
    fx::make_file("/tmp/overflow", "0123456789");
    char block[4];
    FILE *buffered = fopen("/tmp/overflow", "r+");
    FILE *direct = fopen("/tmp/overflow", "r+");
    FILE *memory = fmemopen(block, sizeof block, "w+");
    CHECK(buffered && direct && memory);
    if (!(buffered && direct && memory))
        return;
    setbuf(direct, nullptr);
    const size_t sizes[][2] = {{0x8000000000000001ul, 2}, {2, 0x8000000000000001ul},
                               {~0ul, ~0ul}};
    FILE *streams[] = {buffered, direct, memory};
    for (int i = 0; i < 3; ++i) {
        for (auto &sz : sizes) {
            th::set_case(i);
            clearerr(streams[i]);
            th::calls_reset();
            errno = 0;
            CHECK_EQ(fwrite("ab", sz[0], sz[1], streams[i]), 0ul);
            CHECK_EQ(errno, EOVERFLOW);
            CHECK_EQ(ferror(streams[i]), 1);
            clearerr(streams[i]);
            errno = 0;
            CHECK_EQ(fread(block, sz[0], sz[1], streams[i]), 0ul);
            CHECK_EQ(errno, EOVERFLOW);
            CHECK_EQ(ferror(streams[i]), 1);
            CHECK_EQ(th::calls_count(), 0);
        }
    }
    CHECK_EQ(buffered->pos, 0ul);
    CHECK_EQ(memory->pos, 0ul);
    fclose(buffered);
    fclose(direct);
    fclose(memory);
    char text[16];
    CHECK_EQ(fx::read_file("/tmp/overflow", text, sizeof text), 10);
    CHECK_STR(text, "0123456789");
}

TEST(locking_functions_do_nothing)
{
    flockfile(stdout);
    CHECK_EQ(ftrylockfile(stdout), 0);
    CHECK_EQ(ftrylockfile(nullptr), 0);
    funlockfile(stdout);
    funlockfile(nullptr);
    CHECK_EQ(th::calls_count(), 0);
}

// A failed positioning call leaves the stream reading: the write that
// follows still lands at the position ftell reports.
TEST(write_after_a_failed_seek_lands_where_ftell_said)
{
    char data[2001];
    for (int i = 0; i < 2000; ++i)
        data[i] = static_cast<char>('a' + i % 26);
    data[2000] = '\0';
    fx::make_file("/tmp/rw2", data);
    FILE *f = fopen("/tmp/rw2", "r+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    char line[4];
    CHECK(fgets(line, sizeof line, f) != nullptr);
    CHECK_EQ(fseek(f, -100, SEEK_CUR), -1);
    CHECK_EQ(ftell(f), 3);
    CHECK_EQ(fputs("XYZ", f), 3);
    CHECK_EQ(ftell(f), 6);
    CHECK_EQ(fclose(f), 0);
    char text[2001];
    CHECK_EQ(fx::read_file("/tmp/rw2", text, sizeof text), 2000);
    data[3] = 'X';
    data[4] = 'Y';
    data[5] = 'Z';
    CHECK_MEM(text, data, 2000);
}

// A byte pushed back where no read-ahead is held stands one before the
// descriptor's offset: the write that follows lands there, as ftell says,
// with a buffer or without one, by fputc, fputs, fwrite and fprintf alike.
TEST(write_after_ungetc_lands_where_ftell_said)
{
    for (int way = 0; way < 5; ++way) {
        th::set_case(way);
        fx::make_file("/tmp/rw3", "0123456789");
        FILE *f = fopen("/tmp/rw3", "r+");
        CHECK(f != nullptr);
        if (f == nullptr)
            return;
        if (way > 0)
            setvbuf(f, nullptr, _IONBF, 0);
        CHECK_EQ(fgetc(f), '0');
        CHECK_EQ(fgetc(f), '1');
        CHECK_EQ(ungetc('1', f), '1');
        CHECK_EQ(ftell(f), 1);
        if (way == 2)
            CHECK_EQ(fputs("X", f), 1);
        else if (way == 3)
            CHECK_EQ(fwrite("X", 1, 1, f), 1u);
        else if (way == 4)
            CHECK_EQ(fprintf(f, "%c", 'X'), 1);
        else
            CHECK_EQ(fputc('X', f), 'X');
        CHECK_EQ(ftell(f), 2);
        CHECK_EQ(fclose(f), 0);
        char text[16];
        CHECK_EQ(fx::read_file("/tmp/rw3", text, sizeof text), 10);
        CHECK_STR(text, "0X23456789");
    }
}

// On a stream that cannot be written the failed fprintf leaves the
// pushed-back byte where it was.
TEST(fprintf_on_a_read_only_stream_keeps_the_pushed_back_byte)
{
    fx::make_file("/tmp/rw4", "0123456789");
    FILE *f = fopen("/tmp/rw4", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    setvbuf(f, nullptr, _IONBF, 0);
    CHECK_EQ(fgetc(f), '0');
    CHECK_EQ(ungetc('A', f), 'A');
    fprintf(f, "%c", 'X');
    CHECK_EQ(ferror(f), 1);
    CHECK_EQ(fgetc(f), 'A');
    CHECK_EQ(fgetc(f), '1');
    CHECK_EQ(fclose(f), 0);
}
