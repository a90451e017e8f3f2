// Stream records: mode strings, creating, re-targeting, flushing and
// closing streams, and the list of streams the library made.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "libc/mem/heap.h"
#include "libc/stdio/stream.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"
#include "tests/stdio/stdio_fixture.h"

using namespace libc;

// Runs first: nothing has touched the standard records yet.
TEST(standard_records_start_unbuffered_unlisted_and_set_up)
{
    // Each standard record must carry its descriptor and one access flag, without the listed bit.
    struct {
        FILE *stream;
        int fd;
        unsigned flags;
    } cases[] = {{stdin, 0, STREAM_READ}, {stdout, 1, STREAM_WRITE}, {stderr, 2, STREAM_WRITE}};
    for (auto &c : cases) {
        th::set_case(c.fd);
        FILE *f = c.stream;
        CHECK_EQ(f->fd, c.fd);
        CHECK_EQ(f->flags, c.flags);
        CHECK_EQ(f->eof, 0);
        CHECK_EQ(f->error, 0);
        CHECK(f->buf == nullptr);
        CHECK_EQ(f->buf_size, 0ul);
        CHECK_EQ(f->pos, 0ul);
        CHECK_EQ(f->fill, 0ul);
        CHECK_EQ(f->buf_mode, _IONBF);
        CHECK_EQ(f->last_op, 0);
        // -1 means that no byte is pushed back. Zero could not serve, since it is a byte a program
        // may push back.
        CHECK_EQ(f->unget, -1);
        CHECK_EQ(f->buf_owned, 0);
        CHECK(f->mem_out == nullptr);
        CHECK(f->next == nullptr);
        // The whole list is walked, because a standard record linked anywhere in it would be met
        // by calls that go through the list.
        for (FILE *s = stream_list; s != nullptr; s = s->next)
            CHECK(s != f);
    }
    CHECK(stdin != stdout && stdout != stderr && stdin != stderr);

    // The record's fields in their order, and the flag bits.
    CHECK_EQ(offsetof(FILE, fd), 0ul);
    CHECK_EQ(offsetof(FILE, flags), 4ul);
    CHECK_EQ(offsetof(FILE, eof), 8ul);
    CHECK_EQ(offsetof(FILE, error), 12ul);
    CHECK_EQ(offsetof(FILE, buf), 16ul);
    CHECK_EQ(offsetof(FILE, buf_size), 24ul);
    CHECK_EQ(offsetof(FILE, pos), 32ul);
    CHECK_EQ(offsetof(FILE, fill), 40ul);
    CHECK_EQ(offsetof(FILE, buf_mode), 48ul);
    CHECK_EQ(offsetof(FILE, last_op), 52ul);
    CHECK_EQ(offsetof(FILE, unget), 56ul);
    CHECK_EQ(offsetof(FILE, buf_owned), 60ul);
    CHECK_EQ(offsetof(FILE, mem_out), 64ul);
    CHECK_EQ(offsetof(FILE, next), 72ul);
    CHECK_EQ(sizeof(fpos_t), 8ul);
    // The position type has to be signed so that -1 can stand for failure.
    CHECK_EQ(fpos_t(-1) < 0, true);
    const unsigned bits[] = {STREAM_READ, STREAM_WRITE, STREAM_APPEND, STREAM_MEM_READ,
                             STREAM_MEM_WRITE, STREAM_MEM_GROW, STREAM_LISTED};
    for (unsigned i = 0; i < 7; ++i) {
        th::set_case(i);
        CHECK_EQ(bits[i], 1u << i);
    }
    // The combined masks follow from the single bits: 0x08 + 0x10 + 0x20 is 0x38, and without the
    // read bit it is 0x30.
    CHECK_EQ(STREAM_MEM_ANY, 0x38u);
    CHECK_EQ(STREAM_MEM_WRITABLE, 0x30u);
    CHECK_EQ(th::calls_count(), 0);
}

// The first letter must be r, w or a, which is why "ex+" and "+r" fail. Later letters that mean
// nothing are skipped, so "rt+r+" reads as "r+". Flags add up: "a+xe" is 2 for read and write,
// 0x40 create, 0x400 append, 0x80 exclusive and 0x80000 close-on-exec, giving 0x804c2.
TEST(mode_strings_give_open_flags_and_markers)
{
    struct {
        const char *mode;
        int flags;  // -1: rejected
        int plus, excl, cloexec;
    } cases[] = {
        {"r", 0, 0, 0, 0},
        {"rb", 0, 0, 0, 0},
        {"rb+", 2, 1, 0, 0},
        {"r+b", 2, 1, 0, 0},
        {"r+", 2, 1, 0, 0},
        {"w", 0x241, 0, 0, 0},
        {"w+", 0x242, 1, 0, 0},
        {"a", 0x441, 0, 0, 0},
        {"a+", 0x442, 1, 0, 0},
        {"rx", 0x80, 0, 1, 0},
        {"we", 0x80241, 0, 0, 1},
        {"wx", 0x2c1, 0, 1, 0},
        {"a+xe", 0x804c2, 1, 1, 1},
        {"ex+", -1, 0, 0, 0},
        {"rt+r+", 2, 1, 0, 0},
        {"+r", -1, 0, 0, 0},
        {"", -1, 0, 0, 0},
        {"b", -1, 0, 0, 0},
        {"R", -1, 0, 0, 0},
    };
    for (auto &c : cases) {
        th::set_case(c.mode);
        // The nines are values the parser does not produce, so a marker it left unset would show
        // up.
        int plus = 9, excl = 9, cloexec = 9;
        CHECK_EQ(stream_parse_mode(c.mode, &plus, &excl, &cloexec), c.flags);
        if (c.flags < 0)
            continue;
        CHECK_EQ(plus, c.plus);
        CHECK_EQ(excl, c.excl);
        CHECK_EQ(cloexec, c.cloexec);
    }
    int plus = 9, excl = 9, cloexec = 9;
    CHECK_EQ(stream_parse_mode(nullptr, &plus, &excl, &cloexec), -1);
    // A null mode is rejected, yet the three markers are still cleared.
    CHECK_EQ(plus + excl + cloexec, 0);
}

TEST(fopen_passes_the_mode_flags_and_sets_the_record)
{
    struct {
        const char *mode;
        long open_flags;
        long open_mode;  // what reaches the kernel: only creating modes pass 0644
        unsigned record_flags;
    } cases[] = {
        {"r", 0, 0, STREAM_READ},
        {"r+", 2, 0, STREAM_READ | STREAM_WRITE},
        {"rb+", 2, 0, STREAM_READ | STREAM_WRITE},
        {"w", 0x241, 0644, STREAM_WRITE},
        {"w+", 0x242, 0644, STREAM_READ | STREAM_WRITE},
        {"a", 0x441, 0644, STREAM_WRITE | STREAM_APPEND},
        {"a+", 0x442, 0644, STREAM_READ | STREAM_WRITE | STREAM_APPEND},
        {"rx", 0x80, 0, STREAM_READ},
        {"we", 0x80241, 0644, STREAM_WRITE},
    };
    for (auto &c : cases) {
        th::set_case(c.mode);
        // The file is made afresh for each mode because the "w" modes truncate it.
        fx::make_file("/tmp/modes", "data");
        // Reset after the fixture has made the file, so that the first open recorded is the one
        // fopen makes.
        th::calls_reset();
        FILE *before = stream_list;
        FILE *f = fopen("/tmp/modes", c.mode);
        CHECK(f != nullptr);
        if (f == nullptr)
            continue;
        hk_call_record open_call{};
        CHECK(th::find_call(SYS_open, 0, open_call));
        CHECK_EQ(open_call.args[1], c.open_flags);
        CHECK_EQ(open_call.args[2], c.open_mode);
        CHECK_EQ(f->fd, (int)open_call.result);
        // The record keeps only access and append bits. Exclusive and close-on-exec go to the
        // kernel and leave no trace here, as "rx" and "we" show.
        CHECK_EQ(f->flags, c.record_flags | STREAM_LISTED);
        CHECK_EQ(f->eof, 0);
        CHECK_EQ(f->error, 0);
        CHECK(f->buf != nullptr);
        CHECK_EQ(f->buf_size, 1024ul);
        CHECK_EQ(f->pos, 0ul);
        CHECK_EQ(f->fill, 0ul);
        CHECK_EQ(f->buf_mode, _IOFBF);
        CHECK_EQ(f->last_op, 0);
        CHECK_EQ(f->unget, -1);
        CHECK_EQ(f->buf_owned, 1);
        CHECK(f->mem_out == nullptr);
        CHECK(stream_list == f);
        // The stream is linked in front of the old head, and closing it must bring that head back.
        CHECK(f->next == before);
        CHECK_EQ(fclose(f), 0);
        CHECK(stream_list == before);
    }
}

TEST(fopen_refuses_bad_arguments_before_any_call)
{
    const char *modes[] = {"+r", "", nullptr, "b"};
    for (long i = 0; i < 4; ++i) {
        th::set_case(i);
        FILE *before = stream_list;
        errno = 0;
        CHECK(fopen("/tmp/x", modes[i]) == nullptr);
        CHECK_EQ(errno, EINVAL);
        CHECK(stream_list == before);
    }
    errno = 0;
    CHECK(fopen(nullptr, "r") == nullptr);
    CHECK_EQ(errno, EINVAL);
    // Covers the four bad modes and the null path together: arguments are checked before the
    // kernel is asked.
    CHECK_EQ(th::count_calls(SYS_open), 0);
}

TEST(fopen_of_a_refused_path_keeps_the_open_error)
{
    FILE *before = stream_list;
    errno = 0;
    CHECK(fopen("/tmp/no/such/dir", "r") == nullptr);
    // The caller sees the kernel's own reason, so nothing done after the failed open may overwrite
    // errno.
    CHECK_EQ(errno, ENOENT);
    CHECK(stream_list == before);
    CHECK_EQ(th::count_calls(SYS_open), 1);
}

TEST(fdopen_with_mode_a_puts_the_descriptor_in_append_mode)
{
    fx::make_file("/tmp/fdopen", "abcd");
    int fd = open("/tmp/fdopen", O_WRONLY);
    CHECK_GE(fd, 0);
    th::calls_reset();
    // The 'x' and 'e' are accepted but cause no call of their own: the two calls counted below are
    // both for append mode.
    FILE *f = fdopen(fd, "axe");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    // No open: F_GETFL, then F_SETFL with O_APPEND added.
    CHECK_EQ(th::count_calls(SYS_open), 0);
    CHECK_EQ(th::calls_count(), 2);
    hk_call_record get{}, set{};
    CHECK(th::call_at(0, get));
    CHECK(th::call_at(1, set));
    CHECK_EQ(get.nr, SYS_fcntl);
    CHECK_EQ(get.args[1], F_GETFL);
    CHECK_EQ(set.nr, SYS_fcntl);
    CHECK_EQ(set.args[1], F_SETFL);
    // The new flags are built on the ones just read, so the descriptor's other status flags
    // survive.
    CHECK_EQ(set.args[2], get.result | O_APPEND);
    CHECK_EQ(f->fd, fd);
    CHECK_EQ(f->flags, STREAM_WRITE | STREAM_APPEND | STREAM_LISTED);
    CHECK_EQ(f->buf_size, 1024ul);
    CHECK(stream_list == f);
    CHECK_EQ(fputs("efg", f), 3);
    CHECK_EQ(fclose(f), 0);
    char text[16];
    CHECK_EQ(fx::read_file("/tmp/fdopen", text, sizeof text), 7);
    // The descriptor still stood at offset 0. Without append mode the bytes would have landed
    // there and given "efgd".
    CHECK_STR(text, "abcdefg");

    // A descriptor already appending is only asked; "a+" appends as well.
    fd = open("/tmp/fdopen", O_RDWR | O_APPEND);
    th::calls_reset();
    f = fdopen(fd, "a+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(th::calls_count(), 1);
    CHECK_EQ(th::count_calls(SYS_fcntl), 1);
    CHECK_EQ(fputc('h', f), 'h');
    CHECK_EQ(fclose(f), 0);
    CHECK_EQ(fx::read_file("/tmp/fdopen", text, sizeof text), 8);
    CHECK_STR(text, "abcdefgh");

    // This descriptor is not appending, so "a+" has to add the flag, or 'i' would replace the
    // first byte.
    fd = open("/tmp/fdopen", O_RDWR);
    f = fdopen(fd, "a+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fputc('i', f), 'i');
    CHECK_EQ(fclose(f), 0);
    CHECK_EQ(fx::read_file("/tmp/fdopen", text, sizeof text), 9);
    CHECK_STR(text, "abcdefghi");
}

TEST(fdopen_whose_fcntl_fails_takes_nothing)
{
    // The first fault hits the call that reads the flags, the second the call that sets them, so
    // both ways of failing are covered.
    const char *faults[] = {"fcntl:error=EIO:when=1", "fcntl:error=EPERM:when=2"};
    const int errnos[] = {EIO, EPERM};
    for (int i = 0; i < 2; ++i) {
        th::set_case(faults[i]);
        int fd = open("/tmp/fdopen_fail", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        FILE *before = stream_list;
        // Compared after the failure to show that a refused fdopen keeps no heap memory for a
        // record or a buffer.
        size_t used = heap_used;
        CHECK(th::inject(faults[i]));
        errno = 0;
        CHECK(fdopen(fd, "a") == nullptr);
        CHECK_EQ(errno, errnos[i]);
        // Lifted before the test makes its own fcntl call below.
        th::inject_clear();
        CHECK(stream_list == before);
        CHECK_EQ(heap_used, used);
        CHECK_EQ(fcntl(fd, F_GETFL) & O_APPEND, 0);
        CHECK_EQ(close(fd), 0);  // still the caller's
    }
    errno = 0;
    // No fault is injected here: descriptor 99 is not open, and the kernel's error comes through.
    CHECK(fdopen(99, "a") == nullptr);
    CHECK_EQ(errno, EBADF);
}

TEST(fdopen_refuses_a_negative_descriptor_and_bad_modes)
{
    FILE *before = stream_list;
    struct {
        int fd;
        // Descriptor 3 is paired only with bad modes. No call is made at all, so it does not
        // matter whether it is open.
        const char *mode;
    } cases[] = {{-1, "r"}, {3, nullptr}, {3, "+"}, {3, "x"}};
    for (long i = 0; i < 4; ++i) {
        th::set_case(i);
        errno = 0;
        CHECK(fdopen(cases[i].fd, cases[i].mode) == nullptr);
        CHECK_EQ(errno, EINVAL);
    }
    CHECK(stream_list == before);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(fflush_null_with_no_streams_makes_no_call)
{
    FILE *saved = stream_list;
    // The list is emptied by hand and put back at the end, so streams left open by other tests are
    // neither flushed nor lost.
    stream_list = nullptr;
    CHECK_EQ(fflush(nullptr), 0);
    CHECK_EQ(th::calls_count(), 0);
    stream_list = saved;
}

TEST(fflush_null_flushes_every_listed_stream_and_reports_a_failure)
{
    FILE *a = fopen("/tmp/flush_a", "w");
    FILE *b = fopen("/tmp/flush_b", "w");
    CHECK(a != nullptr && b != nullptr);
    if (a == nullptr || b == nullptr)
        return;
    fputs("aaa", a);
    fputs("bb", b);
    // Reset once the text is buffered, so the counts below cover the flush alone.
    th::calls_reset();
    CHECK_EQ(fflush(nullptr), 0);
    CHECK_EQ(fx::writes_on(a->fd), 1);
    CHECK_EQ(fx::writes_on(b->fd), 1);
    CHECK_EQ(th::count_calls(SYS_write), 2);  // nothing pending anywhere else

    // One stream whose descriptor has gone: its flush fails, the other's
    // still happens.
    fputs("A", a);
    fputs("B", b);
    // Closed behind the stream's back, so the write of "B" fails while the record still looks
    // open.
    close(b->fd);
    th::calls_reset();
    CHECK_EQ(fflush(nullptr), -1);
    // b was opened last and stands ahead of a in the list. A walk from the head that stopped at
    // the first failure would not reach a.
    CHECK_EQ(fx::writes_on(a->fd), 1);
    CHECK_EQ(b->error, 1);
    CHECK_EQ(fclose(a), 0);
    CHECK_EQ(fclose(b), -1);  // its descriptor was already closed

    char text[8];
    CHECK_EQ(fx::read_file("/tmp/flush_a", text, sizeof text), 4);
    CHECK_STR(text, "aaaA");
}

TEST(fflush_after_reading_writes_nothing)
{
    fx::make_file("/tmp/readflush", "0123456789");
    FILE *f = fopen("/tmp/readflush", "r+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    th::calls_reset();
    CHECK_EQ(fgetc(f), '0');
    CHECK_EQ(fgetc(f), '1');
    CHECK_EQ(fgetc(f), '2');
    CHECK_EQ(fflush(f), 0);
    CHECK_EQ(fclose(f), 0);
    // The read-ahead in the buffer is not pending output. Neither the flush nor the close may
    // write it back, even on a stream open for both.
    CHECK_EQ(th::count_calls(SYS_write), 0);
    char text[16];
    CHECK_EQ(fx::read_file("/tmp/readflush", text, sizeof text), 10);
    CHECK_STR(text, "0123456789");
}

TEST(fflush_after_reading_moves_the_descriptor_back)
{
    fx::make_file("/tmp/readback", "0123456789");
    FILE *f = fopen("/tmp/readback", "r+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fgetc(f), '0');
    th::calls_reset();
    CHECK_EQ(fflush(f), 0);
    CHECK_EQ(th::calls_count(), 1);
    hk_call_record seek{};
    CHECK(th::find_call(SYS_lseek, 0, seek));
    CHECK_EQ(seek.args[0], f->fd);
    // One fgetc read all 10 bytes ahead, so the descriptor stood at 10 while the program stood at
    // 1. Moving back 9 brings the two together.
    CHECK_EQ(seek.args[1], -9);
    CHECK_EQ(seek.args[2], SEEK_CUR);
    CHECK_EQ(seek.result, 1);
    // The buffer is emptied along with the seek. Keeping it would hand out the same bytes twice.
    CHECK_EQ(f->pos, 0ul);
    CHECK_EQ(f->fill, 0ul);
    CHECK_EQ(f->last_op, 0);
    CHECK_EQ(fputc('Z', f), 'Z');  // lands where the program stands
    CHECK_EQ(fclose(f), 0);
    char text[16];
    CHECK_EQ(fx::read_file("/tmp/readback", text, sizeof text), 10);
    CHECK_STR(text, "0Z23456789");

    // A pushed-back byte is stepped over and dropped as well.
    f = fopen("/tmp/readback", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    fgetc(f);
    fgetc(f);
    CHECK_EQ(ungetc('q', f), 'q');
    th::calls_reset();
    CHECK_EQ(fflush(f), 0);
    CHECK(th::find_call(SYS_lseek, 0, seek));
    // Two bytes were read and one pushed back, so the program stands at 1: 8 unread bytes plus the
    // pushed-back one make 9.
    CHECK_EQ(seek.args[1], -9);
    CHECK_EQ(seek.result, 1);
    CHECK_EQ(f->unget, -1);
    CHECK_EQ(ftell(f), 1);
    // The file's own byte comes out, not the 'q' that was pushed back.
    CHECK_EQ(fgetc(f), 'Z');
    fclose(f);
}

// A pipe cannot seek, so the bytes already read cannot be given back to it. The flush must keep
// them, report success and leave errno and the error mark alone, or "bc" would be lost.
TEST(fflush_after_reading_a_pipe_keeps_the_read_ahead)
{
    int fds[2];
    CHECK_EQ(pipe(fds), 0);
    CHECK_EQ(write(fds[1], "abc", 3), 3);
    FILE *f = fdopen(fds[0], "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fgetc(f), 'a');
    th::calls_reset();
    errno = 0;
    CHECK_EQ(fflush(f), 0);
    CHECK_EQ(errno, 0);
    CHECK_EQ(f->error, 0);
    CHECK_EQ(fgetc(f), 'b');
    CHECK_EQ(fgetc(f), 'c');
    // Counted since before the flush: both bytes came from the buffer with no further read.
    CHECK_EQ(th::count_calls(SYS_read), 0);
    fclose(f);
    close(fds[1]);
}

TEST(fclose_unlinks_from_anywhere_in_the_list)
{
    FILE *a = fopen("/tmp/list_a", "w");
    FILE *b = fopen("/tmp/list_b", "w");
    FILE *c = fopen("/tmp/list_c", "w");
    CHECK(a && b && c);
    if (!(a && b && c))
        return;
    // Newest first. The closes below then take a stream from the middle, from the head and finally
    // the last of the three.
    CHECK(stream_list == c && c->next == b && b->next == a);
    // Saved now, because the record may not be read after the close.
    int fd_b = b->fd;
    th::calls_reset();
    CHECK_EQ(fclose(b), 0);
    hk_call_record r{};
    CHECK(th::find_call(SYS_close, 0, r));
    CHECK_EQ(r.args[0], fd_b);
    CHECK(stream_list == c && c->next == a);
    CHECK_EQ(fclose(c), 0);
    CHECK(stream_list == a);
    CHECK_EQ(fclose(a), 0);
    errno = 0;
    CHECK_EQ(fclose(nullptr), -1);
    CHECK_EQ(errno, EINVAL);
}

TEST(fclose_with_a_failing_final_flush_reports_it)
{
    FILE *f = fopen("/tmp/finalflush", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    // Kept for the checks on the recorded calls, since the record is gone once the close returns.
    int fd = f->fd;
    fputs("lost", f);
    CHECK(th::inject("write:error=EIO"));
    th::calls_reset();
    errno = 0;
    CHECK_EQ(fclose(f), EOF);
    CHECK_EQ(errno, EIO);
    hk_call_record w{};
    CHECK(fx::call_on(SYS_write, fd, 0, w));
    CHECK_EQ(w.args[2], 4);
    // The call log holds the raw kernel result, a negated error number, which the library turns
    // into errno.
    CHECK_EQ(w.result, -EIO);
    CHECK_EQ(fx::calls_on(SYS_close, fd), 1);  // closed all the same
    // Only the pointer is compared; the closed record is not read.
    CHECK(stream_list != f);
    th::inject_clear();
    char text[8];
    // The buffered text is lost: the failed flush is not tried again after the close.
    CHECK_EQ(fx::read_file("/tmp/finalflush", text, sizeof text), 0);

    // A full device: the close succeeds, the flush's ENOSPC is reported.
    f = fopen("/dev/full", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    // This succeeds because the byte only goes into the buffer. The full device is noticed at the
    // flush.
    CHECK_EQ(fputs("x", f), 1);
    errno = 0;
    CHECK_EQ(fclose(f), EOF);
    CHECK_EQ(errno, ENOSPC);

    // The close's own failure still counts when the flush succeeds.
    f = fopen("/tmp/finalflush", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    fputs("kept", f);
    CHECK(th::inject("close:error=EIO"));
    errno = 0;
    CHECK_EQ(fclose(f), EOF);
    CHECK_EQ(errno, EIO);
    th::inject_clear();
    // The four bytes are in the file, so the flush ran before the failing close.
    CHECK_EQ(fx::read_file("/tmp/finalflush", text, sizeof text), 4);
}

TEST(fclose_of_stdout_closes_descriptor_1_and_keeps_the_record)
{
    // A copy of descriptor 1 is kept so that output can be restored for the tests that follow.
    int saved = dup(1);
    CHECK_GE(saved, 0);
    th::calls_reset();
    CHECK_EQ(fclose(stdout), 0);
    CHECK_EQ(fx::calls_on(SYS_close, 1), 1);
    // The standard record keeps its number and access flag even though the descriptor behind it is
    // closed.
    CHECK_EQ(stdout->fd, 1);
    CHECK_EQ(stdout->flags, STREAM_WRITE);
    CHECK_EQ(write(1, "x", 1), -1);  // descriptor 1 is gone
    CHECK_EQ(errno, EBADF);
    fx::restore_fd(1, saved);
}

TEST(freopen_with_a_null_path_fails_after_closing)
{
    fx::make_file("/tmp/reopen", "abc");
    FILE *f = fopen("/tmp/reopen", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    int fd = f->fd;
    unsigned char *buf = f->buf;
    CHECK_EQ(fgetc(f), 'a');
    th::calls_reset();
    errno = 0;
    // A null path does not mean the file already open: the old descriptor is closed first and then
    // the call fails.
    CHECK(freopen(nullptr, "r", f) == nullptr);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(fx::calls_on(SYS_close, fd), 1);
    CHECK_EQ(th::count_calls(SYS_open), 0);
    // Closed: no descriptor, no access bits, still listed, buffer kept.
    CHECK_EQ(f->fd, -1);
    CHECK_EQ(f->flags, STREAM_LISTED);
    CHECK(stream_list == f);
    CHECK(f->buf == buf);
    CHECK_EQ(f->pos, 0ul);
    CHECK_EQ(f->fill, 0ul);
    CHECK_EQ(f->last_op, 0);
    // With the access bits gone, neither reading nor writing is accepted.
    CHECK_EQ(fgetc(f), -1);
    CHECK_EQ(fputc('x', f), -1);
    th::calls_reset();
    CHECK_EQ(fclose(f), 0);
    // The descriptor is -1, so there is nothing left to close and the result is still 0.
    CHECK_EQ(th::count_calls(SYS_close), 0);
}

TEST(freopen_retargets_the_same_record)
{
    fx::make_file("/tmp/reopen_a", "first");
    fx::make_file("/tmp/reopen_b", "second");
    FILE *f = fopen("/tmp/reopen_a", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fgetc(f), 'f');
    // Both marks are set by hand and a byte is pushed back, so the re-targeted record has old
    // state of every kind to clear.
    f->error = 1;
    f->eof = 1;
    CHECK_EQ(ungetc('F', f), 'F');
    CHECK(freopen("/tmp/reopen_b", "r+", f) == f);
    CHECK_EQ(f->flags, STREAM_READ | STREAM_WRITE | STREAM_LISTED);
    CHECK_EQ(f->error, 0);
    CHECK_EQ(f->eof, 0);
    CHECK_EQ(f->unget, -1);
    CHECK_EQ(f->buf_size, 1024ul);  // the buffer stays
    // The first byte of the new file, not the pushed-back 'F' or the rest of "first" left in the
    // buffer.
    CHECK_EQ(fgetc(f), 's');
    CHECK_EQ(fclose(f), 0);

    // A bad mode leaves the record closed.
    f = fopen("/tmp/reopen_a", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    errno = 0;
    // The path is good and only the mode is wrong, yet the old file is closed all the same.
    CHECK(freopen("/tmp/reopen_b", "q", f) == nullptr);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(f->fd, -1);
    // A path open refuses: the error of open.
    CHECK(freopen("/tmp/no/such", "r", f) == nullptr);
    CHECK_EQ(errno, ENOENT);
    // The record was already closed by the bad mode. A second failed attempt leaves it closed and
    // still listed, so it needs its own fclose.
    CHECK_EQ(f->flags, STREAM_LISTED);
    CHECK_EQ(fclose(f), 0);
    errno = 0;
    CHECK(freopen("/tmp/reopen_a", "r", nullptr) == nullptr);
    CHECK_EQ(errno, EINVAL);
}

TEST(freopen_of_a_standard_stream_stays_unbuffered)
{
    fx::make_file("/tmp/stdin_file", "xyz");
    int saved = dup(0);
    CHECK(freopen("/tmp/stdin_file", "r", stdin) == stdin);
    CHECK_EQ(stdin->fd, 0);  // the lowest free descriptor
    CHECK(stdin->buf == nullptr);
    // New streams go in at the head, so looking at the head is enough to see that re-targeting did
    // not link the record.
    CHECK(stream_list != stdin);
    th::calls_reset();
    CHECK_EQ(getchar(), 'x');
    CHECK_EQ(getchar(), 'y');
    hk_call_record r{};
    // The second read on descriptor 0. Each getchar asks the kernel for a single byte because
    // there is no buffer to read ahead into.
    CHECK(fx::call_on(SYS_read, 0, 1, r));
    CHECK_EQ(r.args[2], 1);
    fx::restore_fd(0, saved);
}

TEST(fcloseall_empties_the_list_even_when_a_close_fails)
{
    FILE *a = fopen("/tmp/all_a", "w");
    FILE *b = fopen("/tmp/all_b", "w");
    CHECK(a && b);
    if (!(a && b))
        return;
    fputs("kept", a);
    // Makes the close of b fail. As b heads the list, a must still be flushed and closed after
    // that failure.
    close(b->fd);
    CHECK_EQ(fcloseall(), EOF);  // the failure is reported
    CHECK(stream_list == nullptr);
    char text[8];
    CHECK_EQ(fx::read_file("/tmp/all_a", text, sizeof text), 4);
    CHECK_STR(text, "kept");

    // A flush that fails counts too; with nothing failing the result is 0.
    a = fopen("/dev/full", "w");
    CHECK(a != nullptr);
    if (a == nullptr)
        return;
    // The text stays in the buffer, so the device's refusal comes up only when fcloseall flushes
    // it.
    fputs("x", a);
    CHECK_EQ(fcloseall(), EOF);
    CHECK(stream_list == nullptr);
    a = fopen("/tmp/all_a", "w");
    fputs("ok", a);
    CHECK_EQ(fcloseall(), 0);
    CHECK_EQ(fx::read_file("/tmp/all_a", text, sizeof text), 2);
}

TEST(short_write_drops_what_the_kernel_took)
{
    FILE *f = fopen("/tmp/short", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    int fd = f->fd;
    fwrite("0123456789", 1, 10, f);
    // The kernel now takes at most 3 bytes of each write, so the 10 pending ones cannot go out in
    // one call.
    CHECK(th::inject("write:max=3"));
    th::calls_reset();
    errno = 0;
    CHECK_EQ(fflush(f), -1);
    CHECK_EQ(errno, 0);  // a short write is no kernel error
    CHECK_EQ(f->error, 1);
    // The 3 bytes taken are dropped and the other 7 move to the front of the buffer. Keeping all
    // 10 would write "012" twice.
    CHECK_EQ(f->pos, 7ul);
    CHECK_MEM(f->buf, "3456789", 7);
    CHECK_EQ(ftell(f), 10);  // 3 in the file, 7 pending
    th::inject_clear();
    th::calls_reset();
    // The error mark left by the short write does not stop a later flush from sending the rest.
    CHECK_EQ(fflush(f), 0);
    hk_call_record w{};
    CHECK(fx::call_on(SYS_write, fd, 0, w));
    CHECK_EQ(w.args[2], 7);
    CHECK_EQ(f->pos, 0ul);
    CHECK_EQ(fclose(f), 0);
    char text[16];
    CHECK_EQ(fx::read_file("/tmp/short", text, sizeof text), 10);
    CHECK_STR(text, "0123456789");  // every byte once
}

TEST(failed_or_empty_write_keeps_the_whole_run_pending)
{
    // One write fails with an error and the other returns 0. Both count as a failed flush, but
    // only the first has an errno to report.
    const char *faults[] = {"write:error=ENOSPC", "write:retval=0"};
    const int errnos[] = {ENOSPC, 0};
    for (int i = 0; i < 2; ++i) {
        th::set_case(faults[i]);
        FILE *f = fopen("/tmp/failwrite", "w");
        CHECK(f != nullptr);
        if (f == nullptr)
            return;
        fputs("abcde", f);
        CHECK(th::inject(faults[i]));
        errno = 0;
        CHECK_EQ(fflush(f), -1);
        CHECK_EQ(errno, errnos[i]);
        CHECK_EQ(f->error, 1);
        // The kernel took nothing, so all 5 bytes must stay for the next attempt.
        CHECK_EQ(f->pos, 5ul);
        th::inject_clear();
        // The close flushes again, now without the fault. It reports its own outcome, not the
        // error mark left by the earlier flush.
        CHECK_EQ(fclose(f), 0);
        char text[16];
        CHECK_EQ(fx::read_file("/tmp/failwrite", text, sizeof text), 5);
        CHECK_STR(text, "abcde");
    }
}
