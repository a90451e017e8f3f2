// Positions, indicators and buffering modes of descriptor streams.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "libc/stdio/stream.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"
#include "tests/stdio/stdio_fixture.h"

using namespace libc;

static FILE *open_ten(const char *mode)
{
    fx::make_file("/tmp/ten", "0123456789");
    FILE *f = fopen("/tmp/ten", mode);
    CHECK(f != nullptr);
    return f;
}

TEST(ftell_after_reading_3_of_10_bytes)
{
    FILE *f = open_ten("r");
    if (f == nullptr)
        return;
    for (int i = 0; i < 3; ++i)
        fgetc(f);
    th::calls_reset();
    CHECK_EQ(ftell(f), 3);
    hk_call_record seek{};
    CHECK(th::find_call(SYS_lseek, 0, seek));
    CHECK_EQ(seek.args[1], 0);
    CHECK_EQ(seek.args[2], SEEK_CUR);
    CHECK_EQ(seek.result, 10);  // the descriptor is past the read-ahead
    CHECK_EQ(ftello(f), 3);
    fpos_t p = -5;
    CHECK_EQ(fgetpos(f, &p), 0);
    CHECK_EQ(p, 3);
    CHECK_EQ(f->pos, 3ul);  // nothing changed
    CHECK_EQ(f->fill, 10ul);

    // A relative seek is taken from the logical position.
    th::calls_reset();
    CHECK_EQ(fseek(f, 0, SEEK_CUR), 0);
    CHECK(th::find_call(SYS_lseek, 0, seek));
    CHECK_EQ(seek.args[1], -7);
    CHECK_EQ(seek.result, 3);
    CHECK_EQ(f->pos, 0ul);
    CHECK_EQ(f->fill, 0ul);
    CHECK_EQ(f->last_op, 0);
    CHECK_EQ(fgetc(f), '3');
    CHECK_EQ(fseek(f, 2, SEEK_CUR), 0);
    CHECK_EQ(fgetc(f), '6');

    // A correction that leaves the range of an offset is refused, not wrapped.
    th::calls_reset();
    errno = 0;
    CHECK_EQ(fseek(f, -9223372036854775807L - 1, SEEK_CUR), -1);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(f->error, 1);
    CHECK_EQ(th::count_calls(SYS_lseek), 0);
    CHECK_EQ(ftell(f), 7);
    fclose(f);
}

TEST(ftell_after_writing_5_unflushed_bytes)
{
    FILE *f = fopen("/tmp/five", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    fputs("abcde", f);
    th::calls_reset();
    CHECK_EQ(ftell(f), 5);
    CHECK_EQ(th::count_calls(SYS_write), 0);
    CHECK_EQ(f->pos, 5ul);
    // A seek writes the pending output first.
    th::calls_reset();
    CHECK_EQ(fseek(f, 1, SEEK_SET), 0);
    hk_call_record first{}, second{};
    CHECK(th::call_at(0, first));
    CHECK(th::call_at(1, second));
    CHECK_EQ(first.nr, SYS_write);
    CHECK_EQ(first.args[2], 5);
    CHECK_EQ(second.nr, SYS_lseek);
    CHECK_EQ(second.args[1], 1);
    fputc('B', f);
    fclose(f);
    char text[8];
    CHECK_EQ(fx::read_file("/tmp/five", text, sizeof text), 5);
    CHECK_STR(text, "aBcde");
}

TEST(ftell_in_append_mode_counts_from_the_end_of_the_file)
{
    fx::make_file("/tmp/append", "abcd");
    FILE *f = fopen("/tmp/append", "a");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fputs("hi", f), 2);
    th::calls_reset();
    CHECK_EQ(ftell(f), 6);
    CHECK_EQ(ftello(f), 6);
    fpos_t p = 0;
    CHECK_EQ(fgetpos(f, &p), 0);
    CHECK_EQ(p, 6);
    CHECK_EQ(th::count_calls(SYS_fstat), 3);
    CHECK_EQ(th::count_calls(SYS_lseek), 0);
    CHECK_EQ(th::count_calls(SYS_write), 0);

    // Another writer grows the file: the pending bytes land after it.
    int other = open("/tmp/append", O_WRONLY | O_APPEND);
    CHECK_EQ(write(other, "XY", 2), 2);
    close(other);
    CHECK_EQ(ftell(f), 8);
    CHECK_EQ(fflush(f), 0);
    CHECK_EQ(ftell(f), 8);
    CHECK_EQ(fputc('!', f), '!');
    CHECK_EQ(ftell(f), 9);
    CHECK_EQ(fclose(f), 0);
    char text[16];
    CHECK_EQ(fx::read_file("/tmp/append", text, sizeof text), 9);
    CHECK_STR(text, "abcdXYhi!");

    // fdopen with "a" appends too; a failing fstat is the error of ftell.
    int fd = open("/tmp/append", O_WRONLY);
    f = fdopen(fd, "a");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    fputs("z", f);
    CHECK_EQ(ftell(f), 10);
    CHECK(th::inject("fstat:error=EIO"));
    errno = 0;
    CHECK_EQ(ftell(f), -1);
    CHECK_EQ(errno, EIO);
    CHECK_EQ(f->error, 1);
    th::inject_clear();
    fclose(f);
}

TEST(ftell_after_ungetc_counts_the_pushed_back_byte)
{
    FILE *f = open_ten("r");
    if (f == nullptr)
        return;
    CHECK_EQ(fgetc(f), '0');
    CHECK_EQ(ungetc('0', f), '0');
    CHECK_EQ(ftell(f), 0);
    // A byte pushed back at offset 0 gives -1 from ftell; fgetpos refuses.
    CHECK_EQ(fgetc(f), '0');
    CHECK_EQ(fseek(f, 0, SEEK_SET), 0);
    CHECK_EQ(ungetc('z', f), 'z');
    CHECK_EQ(ftell(f), -1);
    fpos_t p = 77;
    errno = 0;
    CHECK_EQ(fgetpos(f, &p), -1);
    CHECK_EQ(p, 77);
    CHECK_EQ(errno, 0);
    CHECK_EQ(f->error, 0);
    fclose(f);

    // fseek(SEEK_CUR) does not count the pushed-back byte.
    f = open_ten("r");
    if (f == nullptr)
        return;
    fgetc(f);
    ungetc('0', f);
    CHECK_EQ(fseek(f, 0, SEEK_CUR), 0);
    CHECK_EQ(f->unget, -1);
    CHECK_EQ(ftell(f), 1);
    CHECK_EQ(fgetc(f), '1');
    fclose(f);
}

TEST(ftell_on_a_pipe_fails_and_sets_error)
{
    int fds[2];
    CHECK_EQ(pipe(fds), 0);
    FILE *f = fdopen(fds[0], "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    errno = 0;
    CHECK_EQ(ftell(f), -1);
    CHECK_EQ(errno, ESPIPE);
    CHECK_EQ(f->error, 1);
    fpos_t p = 5;
    CHECK_EQ(fgetpos(f, &p), -1);
    CHECK_EQ(p, 5);

    // rewind clears the error even though its seek fails.
    th::calls_reset();
    rewind(f);
    CHECK_EQ(th::count_calls(SYS_lseek), 1);
    CHECK_EQ(f->error, 0);
    errno = 0;
    CHECK_EQ(fseek(f, 0, SEEK_SET), -1);
    CHECK_EQ(errno, ESPIPE);
    CHECK_EQ(f->error, 1);  // fseek itself does not clear it
    fclose(f);
    close(fds[1]);
}

TEST(rewind_after_reading_starts_over_and_clears_both_indicators)
{
    FILE *f = open_ten("r");
    if (f == nullptr)
        return;
    char buf[16];
    CHECK_EQ(fread(buf, 1, 16, f), 10ul);
    CHECK_EQ(f->eof, 1);
    f->error = 1;
    rewind(f);
    CHECK_EQ(f->eof, 0);
    CHECK_EQ(f->error, 0);
    CHECK_EQ(fgetc(f), '0');
    rewind(nullptr);
    fclose(f);
}

TEST(seek_whose_flush_fails_changes_nothing_else)
{
    FILE *f = fopen("/tmp/seekfail", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    fputs("abc", f);
    CHECK(th::inject("write:error=ENOSPC"));
    th::calls_reset();
    errno = 0;
    CHECK_EQ(fseek(f, 0, SEEK_SET), -1);
    CHECK_EQ(errno, ENOSPC);
    CHECK_EQ(th::count_calls(SYS_lseek), 0);
    CHECK_EQ(f->error, 1);
    CHECK_EQ(f->pos, 3ul);
    CHECK_EQ(f->last_op, 'w');
    th::inject_clear();
    fclose(f);
}

TEST(fsetpos_returns_to_a_saved_position)
{
    FILE *f = open_ten("r");
    if (f == nullptr)
        return;
    fgetc(f);
    fgetc(f);
    fpos_t p;
    CHECK_EQ(fgetpos(f, &p), 0);
    CHECK_EQ(p, 2);
    fgetc(f);
    fgetc(f);
    CHECK_EQ(fsetpos(f, &p), 0);
    CHECK_EQ(fgetc(f), '2');
    errno = 0;
    CHECK_EQ(fsetpos(f, nullptr), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(fgetpos(f, nullptr), -1);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(fseeko(f, -1, SEEK_END), 0);
    CHECK_EQ(fgetc(f), '9');
    fclose(f);
}

TEST(fpurge_drops_pending_output)
{
    FILE *f = fopen("/tmp/purge", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    fputs("gone", f);
    th::calls_reset();
    CHECK_EQ(fpurge(f), 0);
    CHECK_EQ(ftell(f), 0);
    CHECK_EQ(fclose(f), 0);
    CHECK_EQ(th::count_calls(SYS_write), 0);
    char text[8];
    CHECK_EQ(fx::read_file("/tmp/purge", text, sizeof text), 0);

    // Read-ahead goes too, without moving the descriptor.
    f = open_ten("r");
    if (f == nullptr)
        return;
    fgetc(f);
    ungetc('x', f);
    f->eof = 1;
    CHECK_EQ(fpurge(f), 0);
    CHECK_EQ(f->unget, -1);
    CHECK_EQ(f->eof, 1);
    CHECK_EQ(ftell(f), 10);
    fclose(f);
    errno = 0;
    CHECK_EQ(fpurge(nullptr), -1);
    CHECK_EQ(errno, EINVAL);
}

TEST(indicator_functions_read_the_record)
{
    FILE *f = open_ten("r");
    if (f == nullptr)
        return;
    f->eof = 1;
    f->error = 1;
    CHECK_EQ(feof(f), 1);
    CHECK_EQ(ferror(f), 1);
    CHECK_EQ(fileno(f), f->fd);
    clearerr(f);
    CHECK_EQ(feof(f), 0);
    CHECK_EQ(ferror(f), 0);
    errno = 0;
    CHECK_EQ(feof(nullptr), 0);
    CHECK_EQ(ferror(nullptr), 0);
    CHECK_EQ(fileno(nullptr), -1);
    clearerr(nullptr);
    CHECK_EQ(errno, 0);
    CHECK_EQ(fileno(stderr), 2);
    fclose(f);
    errno = 0;
    CHECK_EQ(fseek(nullptr, 0, SEEK_SET), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(ftell(nullptr), -1);
    CHECK_EQ(errno, EINVAL);
}

TEST(setvbuf_installs_buffers_and_refuses_bad_modes)
{
    FILE *f = open_ten("r+");
    if (f == nullptr)
        return;
    unsigned char *first = f->buf;
    CHECK_EQ(setvbuf(f, nullptr, _IOFBF, 0), 0);
    CHECK(f->buf != nullptr && f->buf != first);
    CHECK_EQ(f->buf_size, 1024ul);
    CHECK_EQ(f->buf_owned, 1);

    // A bad mode changes nothing.
    const int bad[] = {3, -1};
    for (int mode : bad) {
        th::set_case(mode);
        unsigned char *buf = f->buf;
        errno = 0;
        CHECK_EQ(setvbuf(f, nullptr, mode, 16), -1);
        CHECK_EQ(errno, EINVAL);
        CHECK(f->buf == buf);
        CHECK_EQ(f->buf_mode, _IOFBF);
    }
    errno = 0;
    CHECK_EQ(setvbuf(nullptr, nullptr, _IOFBF, 0), -1);
    CHECK_EQ(errno, EINVAL);

    // A caller's buffer of its own size.
    static char mine[1024];
    CHECK_EQ(setvbuf(f, mine, _IOLBF, 8), 0);
    CHECK(f->buf == (unsigned char *)mine);
    CHECK_EQ(f->buf_size, 8ul);
    CHECK_EQ(f->buf_owned, 0);
    CHECK_EQ(f->buf_mode, _IOLBF);

    // Changing the buffering after reading empties the buffer; its flush
    // gives the read-ahead back to the descriptor.
    CHECK_EQ(fgetc(f), '0');
    CHECK_EQ(f->fill, 8ul);
    setbuffer(f, mine, 0);
    CHECK_EQ(f->buf_size, 1024ul);
    CHECK_EQ(f->buf_mode, _IOFBF);
    CHECK_EQ(f->pos, 0ul);
    CHECK_EQ(f->fill, 0ul);
    CHECK_EQ(ftell(f), 1);
    setbuf(f, mine);
    CHECK_EQ(f->buf_size, 1024ul);

    // setlinebuf always takes a new buffer of its own.
    setlinebuf(f);
    CHECK(f->buf != (unsigned char *)mine);
    CHECK_EQ(f->buf_owned, 1);
    CHECK_EQ(f->buf_size, 1024ul);
    CHECK_EQ(f->buf_mode, _IOLBF);
    errno = 0;
    setbuf(nullptr, mine);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    setlinebuf(nullptr);
    CHECK_EQ(errno, EINVAL);
    fclose(f);
}

TEST(changing_the_buffering_writes_pending_output_first)
{
    FILE *f = fopen("/tmp/rebuf", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    fputs("abc", f);
    th::calls_reset();
    setbuf(f, nullptr);
    long sizes[2];
    CHECK_EQ(fx::write_sizes(f->fd, sizes, 2), 1);
    CHECK_EQ(sizes[0], 3);
    fclose(f);
}
