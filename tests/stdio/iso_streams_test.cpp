// C's stream rules of the iso layer, checked on the calls the kernel saw:
// the standard streams buffer by what they are connected to, buffers hold
// at least 4 KiB, large and unbuffered transfers go straight to the
// descriptor, fseek(SEEK_CUR) counts a pushed-back byte, fmemopen appends
// at the end of the data, and scanf leaves the program's push-back free on
// an unbuffered stream too.  The standard streams settle once a process,
// so each case that uses them runs in a process of its own.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"
#include "tests/stdio/stdio_fixture.h"

using libc::SYS_read;
using libc::SYS_tcgetattr;
using libc::SYS_write;

namespace {

constexpr size_t LEAST_BUFFER = 4096;

// The count asked of the nth call nr on fd, or -1 when there is none.
long asked(long nr, long fd, long nth)
{
    hk_call_record r;
    return fx::call_on(nr, fd, nth, r) ? r.args[2] : -1;
}

// The index in the call log of the nth call nr on fd, or -1.
long log_index(long nr, long fd, long nth)
{
    hk_call_record r;
    for (long i = 0; th::call_at(i, r); ++i)
        if (r.nr == nr && r.args[0] == fd && nth-- == 0)
            return i;
    return -1;
}

FILE *file_holding(const char *path, size_t n, const char *mode)
{
    static char data[200000];
    for (size_t i = 0; i < n && i < sizeof data; ++i)
        data[i] = static_cast<char>('a' + i % 26);
    fx::make_file(path, data, n);
    FILE *f = fopen(path, mode);
    CHECK(f != nullptr);
    return f;
}

// Output to stdout on a file or a pipe is held until the buffer fills or
// the program flushes: puts, putchar and printf alike.
void check_stdout_fully_buffered()
{
    th::calls_reset();
    CHECK_EQ(puts("one"), 4);
    CHECK_EQ(putchar('2'), '2');
    CHECK_EQ(printf("%d\n", 3), 2);
    CHECK_EQ(fx::writes_on(1), 0);
    CHECK_EQ(stdout->buf_mode, _IOFBF);
    CHECK_GE(stdout->buf_size, LEAST_BUFFER);
    CHECK_EQ(fx::calls_on(SYS_tcgetattr, 1), 0);  // not a character device
    CHECK_EQ(fflush(stdout), 0);
    CHECK_EQ(fx::writes_on(1), 1);
    CHECK_EQ(asked(SYS_write, 1, 0), 7);
    // A byte more than the buffer holds: one full buffer's write.
    th::calls_reset();
    for (size_t i = 0; i <= stdout->buf_size; ++i)
        putchar('x');
    CHECK_EQ(fx::writes_on(1), 1);
    CHECK_EQ(asked(SYS_write, 1, 0), static_cast<long>(stdout->buf_size));
}

}  // namespace

TEST(stdout_on_a_file_is_fully_buffered)
{
    int saved = fx::redirect_fd(1, "/tmp/out");
    check_stdout_fully_buffered();
    fflush(stdout);
    fx::restore_fd(1, saved);
    char text[16];
    CHECK_EQ(fx::read_file("/tmp/out", text, 9), 8);
    CHECK_STR(text, "one\n23\nx");
}

TEST(stdout_on_a_pipe_is_fully_buffered)
{
    int fds[2];
    CHECK_EQ(pipe(fds), 0);
    int saved = dup(1);
    dup2(fds[1], 1);
    close(fds[1]);
    // The pipe holds what the test writes before it reads any back.
    check_stdout_fully_buffered();
    fx::restore_fd(1, saved);
    char text[16] = {};
    CHECK_EQ(read(fds[0], text, 7), 7);
    CHECK_STR(text, "one\n23\n");
    close(fds[0]);
}

// A character device that is no terminal: the terminal test is asked, and
// the answer is full buffering.
TEST(stdout_on_a_device_that_is_no_terminal_is_fully_buffered)
{
    int saved = dup(1);
    int fd = open("/dev/null", O_WRONLY);
    dup2(fd, 1);
    close(fd);
    th::calls_reset();
    CHECK_EQ(puts("held"), 5);
    CHECK_EQ(fx::calls_on(SYS_tcgetattr, 1), 1);
    CHECK_EQ(fx::writes_on(1), 0);
    CHECK_EQ(stdout->buf_mode, _IOFBF);
    fflush(stdout);
    CHECK_EQ(fx::writes_on(1), 1);
    fx::restore_fd(1, saved);
}

// stdin from a file takes a whole buffer at its first read.
TEST(stdin_on_a_file_is_fully_buffered)
{
    FILE *unused = file_holding("/tmp/in", 10000, "r");
    fclose(unused);
    int saved = dup(0);
    int fd = open("/tmp/in", O_RDONLY);
    dup2(fd, 0);
    close(fd);
    th::calls_reset();
    CHECK_EQ(getchar(), 'a');
    CHECK_EQ(getchar(), 'b');
    CHECK_EQ(fx::reads_on(0), 1);
    CHECK_GE(asked(SYS_read, 0, 0), static_cast<long>(LEAST_BUFFER));
    CHECK_EQ(ftell(stdin), 2);
    fx::restore_fd(0, saved);
}

// stderr writes at once, fputs and fwrite in one call each.
TEST(stderr_is_unbuffered)
{
    int saved = fx::redirect_fd(2, "/tmp/err");
    th::calls_reset();
    CHECK_EQ(fputs("first line\n", stderr), 11);
    CHECK_EQ(fwrite("more", 1, 4, stderr), 4u);
    CHECK_EQ(fputc('!', stderr), '!');
    CHECK_EQ(fx::writes_on(2), 3);
    CHECK_EQ(asked(SYS_write, 2, 0), 11);
    CHECK_EQ(asked(SYS_write, 2, 1), 4);
    fx::restore_fd(2, saved);
}

// A program's own choice before the first transfer stands.
TEST(setvbuf_before_the_first_transfer_wins)
{
    int saved = fx::redirect_fd(1, "/tmp/out");
    CHECK_EQ(setvbuf(stdout, nullptr, _IONBF, 0), 0);
    th::calls_reset();
    CHECK_EQ(fwrite("abc", 1, 3, stdout), 3u);
    CHECK_EQ(fx::writes_on(1), 1);
    CHECK_EQ(stdout->buf_mode, _IONBF);
    fx::restore_fd(1, saved);
}

// Input asked of a line-buffered or unbuffered stream first sends out what
// a line-buffered stdout holds, so a prompt shows before the read.
TEST(a_read_on_an_unbuffered_stream_first_flushes_a_line_buffered_stdout)
{
    int saved_out = fx::redirect_fd(1, "/tmp/out");
    FILE *unused = file_holding("/tmp/in", 10, "r");
    fclose(unused);
    int saved_in = dup(0);
    int fd = open("/tmp/in", O_RDONLY);
    dup2(fd, 0);
    close(fd);
    CHECK_EQ(setvbuf(stdout, nullptr, _IOLBF, 0), 0);
    CHECK_EQ(setvbuf(stdin, nullptr, _IONBF, 0), 0);
    th::calls_reset();
    CHECK_EQ(printf("name? "), 6);
    CHECK_EQ(fx::writes_on(1), 0);
    CHECK_EQ(getchar(), 'a');
    CHECK_EQ(fx::writes_on(1), 1);
    CHECK_LT(log_index(SYS_write, 1, 0), log_index(SYS_read, 0, 0));
    fx::restore_fd(0, saved_in);
    fx::restore_fd(1, saved_out);
}

TEST(a_stream_buffer_holds_at_least_4_kib)
{
    FILE *f = file_holding("/tmp/f", 0, "w");
    if (f == nullptr)
        return;
    CHECK_GE(f->buf_size, LEAST_BUFFER);
    th::calls_reset();
    for (size_t i = 0; i < f->buf_size - 1; ++i)
        fputc('x', f);
    CHECK_EQ(fx::writes_on(f->fd), 0);
    fputc('x', f);
    CHECK_EQ(fx::writes_on(f->fd), 1);
    CHECK_EQ(asked(SYS_write, f->fd, 0), static_cast<long>(f->buf_size));
    fclose(f);
}

// freopen opens the file anew, as fopen would: a file is fully buffered
// whatever the stream's buffering was before, and a stream left without a
// buffer gets one again.
TEST(freopen_buffers_the_new_file_as_fopen_would)
{
    for (int before = 0; before < 3; ++before) {
        th::set_case(before);
        FILE *f = file_holding("/tmp/r1", 0, "w");
        if (f == nullptr)
            return;
        if (before == 1)
            CHECK_EQ(setvbuf(f, nullptr, _IOLBF, 0), 0);
        else if (before == 2)
            CHECK_EQ(setvbuf(f, nullptr, _IONBF, 0), 0);
        CHECK(freopen("/tmp/r2", "w", f) == f);
        CHECK_EQ(f->buf_mode, _IOFBF);
        CHECK(f->buf != nullptr);
        if (f->buf != nullptr)
            CHECK_GE(f->buf_size, LEAST_BUFFER);
        th::calls_reset();
        CHECK_EQ(fputs("one\n", f), 4);
        CHECK_EQ(fputs("two\n", f), 4);
        CHECK_EQ(fx::writes_on(f->fd), 0);
        CHECK_EQ(fclose(f), 0);
        char text[16];
        CHECK_EQ(fx::read_file("/tmp/r2", text, sizeof text), 8);
        CHECK_STR(text, "one\ntwo\n");
    }
}

// With the buffer empty, a run larger than the buffer is one write or one
// read of the whole run; with bytes pending, the buffer is filled and
// written first.
TEST(large_transfers_go_straight_between_memory_and_descriptor)
{
    static char block[100000];
    FILE *f = file_holding("/tmp/big", 0, "w+");
    if (f == nullptr)
        return;
    int fd = f->fd;
    th::calls_reset();
    CHECK_EQ(fwrite(block, 1, sizeof block, f), sizeof block);
    CHECK_EQ(fx::writes_on(fd), 1);
    CHECK_EQ(asked(SYS_write, fd, 0), static_cast<long>(sizeof block));
    th::calls_reset();
    CHECK_EQ(fputc('y', f), 'y');
    CHECK_EQ(fwrite(block, 1, sizeof block, f), sizeof block);
    CHECK_EQ(fx::writes_on(fd), 2);
    CHECK_EQ(asked(SYS_write, fd, 0), static_cast<long>(f->buf_size));
    CHECK_EQ(asked(SYS_write, fd, 1), static_cast<long>(sizeof block + 1 - f->buf_size));
    CHECK_EQ(ftell(f), static_cast<long>(2 * sizeof block + 1));
    rewind(f);
    th::calls_reset();
    CHECK_EQ(fread(block, 1, sizeof block, f), sizeof block);
    CHECK_EQ(fx::reads_on(fd), 1);
    CHECK_EQ(asked(SYS_read, fd, 0), static_cast<long>(sizeof block));
    CHECK_EQ(ftell(f), static_cast<long>(sizeof block));
    // A small read after it is buffered again.
    th::calls_reset();
    CHECK_EQ(fgetc(f), 'y');
    CHECK_EQ(asked(SYS_read, fd, 0), static_cast<long>(f->buf_size));
    fclose(f);
}

TEST(fread_on_an_unbuffered_stream_reads_the_rest_in_one_call)
{
    FILE *f = file_holding("/tmp/u", 5000, "r");
    if (f == nullptr)
        return;
    CHECK_EQ(setvbuf(f, nullptr, _IONBF, 0), 0);
    char out[4500];
    th::calls_reset();
    CHECK_EQ(fgetc(f), 'a');
    CHECK_EQ(ungetc('a', f), 'a');
    CHECK_EQ(fread(out, 1, 1000, f), 1000u);
    CHECK_EQ(out[0], 'a');
    CHECK_EQ(out[999], static_cast<char>('a' + 999 % 26));
    CHECK_EQ(fx::reads_on(f->fd), 2);
    CHECK_EQ(asked(SYS_read, f->fd, 1), 999);
    // At the end of the file: what is there, and the end-of-file indicator.
    th::calls_reset();
    CHECK_EQ(fread(out, 1, sizeof out, f), 4000u);
    CHECK_EQ(asked(SYS_read, f->fd, 0), static_cast<long>(sizeof out));
    CHECK_EQ(feof(f), 1);
    fclose(f);
}

// ungetc moves the position back: fseek from the current position counts
// from there, and a write after it lands on the pushed-back byte's place.
TEST(fseek_from_the_current_position_counts_a_pushed_back_byte)
{
    fx::make_file("/tmp/p", "0123456789");
    FILE *f = fopen("/tmp/p", "r+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fgetc(f), '0');
    CHECK_EQ(fgetc(f), '1');
    CHECK_EQ(ungetc('1', f), '1');
    CHECK_EQ(ftell(f), 1);
    CHECK_EQ(fseek(f, 0, SEEK_CUR), 0);
    CHECK_EQ(ftell(f), 1);
    CHECK_EQ(fputc('Z', f), 'Z');
    fclose(f);
    char text[16];
    CHECK_EQ(fx::read_file("/tmp/p", text, sizeof text), 10);
    CHECK_STR(text, "0Z23456789");

    char data[] = "abcdef";
    FILE *m = fmemopen(data, 6, "r");
    CHECK(m != nullptr);
    if (m == nullptr)
        return;
    CHECK_EQ(fgetc(m), 'a');
    CHECK_EQ(ungetc('a', m), 'a');
    CHECK_EQ(ftell(m), 0);
    CHECK_EQ(fseek(m, 2, SEEK_CUR), 0);
    CHECK_EQ(fgetc(m), 'c');
    fclose(m);
}

// The error indicator records a failed read or write only: a position the
// kernel refuses, or a descriptor that has none, leaves it as it was, while
// output that cannot be written before a seek still sets it.
TEST(a_refused_position_leaves_the_error_indicator_alone)
{
    FILE *f = file_holding("/tmp/e", 10, "r+");
    if (f == nullptr)
        return;
    CHECK_EQ(fgetc(f), 'a');
    struct {
        long offset;
        int whence;
    } const refused[] = {{-5, SEEK_SET}, {-50, SEEK_CUR}, {-50, SEEK_END}, {0, 7}};
    for (size_t i = 0; i < sizeof refused / sizeof refused[0]; ++i) {
        th::set_case(static_cast<long>(i));
        errno = 0;
        CHECK_EQ(fseek(f, refused[i].offset, refused[i].whence), -1);
        CHECK_EQ(errno, EINVAL);
        CHECK_EQ(ferror(f), 0);
    }
    CHECK_EQ(ftell(f), 1);
    CHECK_EQ(fgetc(f), 'b');
    fpos_t at;
    CHECK_EQ(fseek(f, -50, SEEK_CUR), -1);
    CHECK_EQ(fgetpos(f, &at), 0);
    CHECK_EQ(ferror(f), 0);
    fclose(f);

    int ends[2];
    CHECK_EQ(pipe(ends), 0);
    FILE *p = fdopen(ends[0], "r");
    CHECK(p != nullptr);
    if (p == nullptr)
        return;
    errno = 0;
    CHECK_EQ(ftell(p), -1);
    CHECK_EQ(errno, ESPIPE);
    CHECK_EQ(fseek(p, 0, SEEK_SET), -1);
    CHECK_EQ(fgetpos(p, &at), -1);
    CHECK_EQ(ferror(p), 0);

    // Pending output the kernel refuses is a failed write.
    FILE *w = fdopen(ends[1], "w");
    CHECK(w != nullptr);
    if (w != nullptr) {
        CHECK_EQ(fputc('x', w), 'x');
        CHECK(th::inject("write:error=EIO"));
        CHECK_EQ(fseek(w, 0, SEEK_SET), -1);
        CHECK_EQ(errno, EIO);
        CHECK_EQ(ferror(w), 1);
        th::inject_clear();
        fclose(w);
    }
    fclose(p);
}

// In an append mode every write goes to the end of the data, wherever the
// position was moved.
TEST(fmemopen_in_an_append_mode_writes_at_the_end_of_the_data)
{
    char data[8] = "ab";
    FILE *f = fmemopen(data, sizeof data, "a+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(ftell(f), 2);
    CHECK_EQ(fseek(f, 0, SEEK_SET), 0);
    CHECK_EQ(fgetc(f), 'a');
    CHECK_EQ(fputc('X', f), 'X');
    CHECK_EQ(fwrite("YZ", 1, 2, f), 2u);
    CHECK_EQ(ftell(f), 5);
    CHECK_MEM(data, "abXYZ", 5);
    fclose(f);
}

// Room for scanf's byte and the program's on a stream without a buffer.
TEST(ungetc_after_fscanf_succeeds_on_an_unbuffered_stream)
{
    fx::make_file("/tmp/s", "12;x");
    FILE *f = fopen("/tmp/s", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(setvbuf(f, nullptr, _IONBF, 0), 0);
    int a = 0;
    th::calls_reset();
    CHECK_EQ(fscanf(f, "%d", &a), 1);
    CHECK_EQ(a, 12);
    CHECK_EQ(fx::reads_on(f->fd), 3);  // one byte each
    CHECK_EQ(ftell(f), 2);
    CHECK_EQ(ungetc('P', f), 'P');
    CHECK_EQ(ftell(f), 1);
    CHECK_EQ(fgetc(f), 'P');
    CHECK_EQ(fgetc(f), ';');
    CHECK_EQ(fgetc(f), 'x');
    CHECK_EQ(fgetc(f), EOF);
    fclose(f);
}

// With the general allocator, fclose gives the record and the buffer back:
// more streams than the arena could hold at once open and close in turn.
TEST(fclose_gives_back_the_record_and_the_buffer)
{
    fx::make_file("/tmp/c", "x");
    int opened = 0;
    for (int i = 0; i < 2000; ++i) {
        FILE *f = fopen("/tmp/c", "r");
        if (f == nullptr)
            break;
        CHECK_EQ(fgetc(f), 'x');
        CHECK_EQ(fclose(f), 0);
        ++opened;
    }
    CHECK_EQ(opened, 2000);
}
