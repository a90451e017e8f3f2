// The printf family's destinations, terminators and results.
#include <errno.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "libc/stdio/stream.h"
#include "tests/format/capture.h"
#include "tests/harness/harness.h"

using fmt_test::capture;
using fmt_test::capture_begin;
using fmt_test::capture_end;
using fmt_test::check_one_byte_writes;

namespace {

// The va_list forms, reached through variadic wrappers.
int call_vsnprintf(char *str, size_t size, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(str, size, format, ap);
    va_end(ap);
    return n;
}

int call_vsprintf(char *str, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = vsprintf(str, format, ap);
    va_end(ap);
    return n;
}

int call_vprintf(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = vprintf(format, ap);
    va_end(ap);
    return n;
}

int call_vdprintf(int fd, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = vdprintf(fd, format, ap);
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

int call_vasprintf(char **strp, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = vasprintf(strp, format, ap);
    va_end(ap);
    return n;
}

void fill(char *buf, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        buf[i] = '#';
}

}  // namespace

TEST(snprintf_cuts_the_text_and_terminates_it)
{
    struct {
        size_t size;
        const char *stored;  // the buffer afterwards, '#' untouched
        size_t compared;
    } cases[] = {
        {0, "##########", 10},
        {1, "\0#########", 10},
        {6, "hello\0####", 10},
        {7, "hello7\0###", 10},
        {10, "hello7\0###", 10},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        char buf[10];
        fill(buf, sizeof buf);
        CHECK_EQ(snprintf(buf, cases[i].size, "hello%d", 7), 6);
        CHECK_MEM(buf, cases[i].stored, cases[i].compared);
        fill(buf, sizeof buf);
        CHECK_EQ(call_vsnprintf(buf, cases[i].size, "hello%d", 7), 6);
        CHECK_MEM(buf, cases[i].stored, cases[i].compared);
    }
    char big[100];
    fill(big, sizeof big);
    CHECK_EQ(snprintf(big, sizeof big, "hello%d", 7), 6);
    CHECK_MEM(big, "hello7\0#####", 12);
    CHECK_EQ(big[99], '#');
}

TEST(snprintf_without_a_buffer_only_measures)
{
    CHECK_EQ(snprintf(nullptr, 10, "hello%d", 7), 6);
    CHECK_EQ(snprintf(nullptr, 0, "%s-%s", "abc", "de"), 6);
    CHECK_EQ(call_vsnprintf(nullptr, 10, "hello%d", 7), 6);
}

TEST(sprintf_terminates_right_behind_the_text)
{
    char buf[10];
    fill(buf, sizeof buf);
    CHECK_EQ(sprintf(buf, "abc%s", "def"), 6);
    CHECK_MEM(buf, "abcdef\0###", 10);
    fill(buf, sizeof buf);
    CHECK_EQ(call_vsprintf(buf, "%d-%c", 12, 'z'), 4);
    CHECK_MEM(buf, "12-z\0#####", 10);
    CHECK_EQ(sprintf(nullptr, "abc%s", "def"), 6);
    CHECK_EQ(call_vsprintf(nullptr, "abc"), 3);
}

TEST(asprintf_allocates_the_measured_length_plus_one)
{
    char *p = nullptr;
    CHECK_EQ(asprintf(&p, "n=%d s=%s", 12345, "xyz"), 13);
    CHECK(p != nullptr);
    if (p != nullptr)
        CHECK_STR(p, "n=12345 s=xyz");

    // The arena hands out multiples of 16: a 15-character text takes one
    // 16-byte step, a 16-character text two.
    struct {
        const char *text;
        long advance;
    } cases[] = {{"fifteen chars!!", 16}, {"sixteen chars!!!", 32}, {"", 16}};
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(cases[i].text);
        char *before = static_cast<char *>(malloc(1));
        char *text = nullptr;
        int n = asprintf(&text, "%s", cases[i].text);
        char *after = static_cast<char *>(malloc(1));
        CHECK_EQ(n, static_cast<int>(th::length(cases[i].text)));
        CHECK_EQ(text, before + 16);
        CHECK_EQ(after - text, cases[i].advance);
        if (text != nullptr)
            CHECK_STR(text, cases[i].text);
    }
}

TEST(vasprintf_formats_the_callers_arguments)
{
    char *p = nullptr;
    CHECK_EQ(call_vasprintf(&p, "%s|%5d|%x", "ab", -3, 255u), 11);
    if (p != nullptr)
        CHECK_STR(p, "ab|   -3|ff");
}

TEST(asprintf_without_a_place_for_the_result_is_invalid)
{
    errno = 0;
    CHECK_EQ(asprintf(nullptr, "x%d", 1), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(call_vasprintf(nullptr, "x%d", 1), -1);
    CHECK_EQ(errno, EINVAL);
}

TEST(printf_writes_one_byte_per_character_on_descriptor_1)
{
    capture c = capture_begin(1, "/tmp/printf.txt");
    int n = printf("ab%dc", 42);
    check_one_byte_writes(1, 5, 1);
    char got[32];
    capture_end(c, got, sizeof got);
    CHECK_EQ(n, 5);
    CHECK_STR(got, "ab42c");
}

TEST(vprintf_writes_one_byte_per_character_on_descriptor_1)
{
    capture c = capture_begin(1, "/tmp/vprintf.txt");
    int n = call_vprintf("%s=%u", "k", 7u);
    check_one_byte_writes(1, 3, 1);
    char got[32];
    capture_end(c, got, sizeof got);
    CHECK_EQ(n, 3);
    CHECK_STR(got, "k=7");
}

TEST(printf_on_a_closed_descriptor_still_returns_the_full_count)
{
    int saved = dup(1);
    close(1);
    th::calls_reset();
    int n = printf("ab%dc", 42);
    check_one_byte_writes(1, 5, -EBADF);
    dup2(saved, 1);
    close(saved);
    CHECK_EQ(n, 5);
    // The count hides the loss; stdout's error indicator shows it.
    CHECK_EQ(stdout->error, 1);
    clearerr(stdout);
}

TEST(dprintf_writes_one_byte_per_character_on_its_descriptor)
{
    capture c = capture_begin(7, "/tmp/dprintf.txt");
    int n = dprintf(7, "x%sy", "QQ");
    check_one_byte_writes(7, 4, 1);
    char got[32];
    capture_end(c, got, sizeof got);
    CHECK_EQ(n, 4);
    CHECK_STR(got, "xQQy");

    c = capture_begin(7, "/tmp/vdprintf.txt");
    n = call_vdprintf(7, "%03d", 5);
    check_one_byte_writes(7, 3, 1);
    capture_end(c, got, sizeof got);
    CHECK_EQ(n, 3);
    CHECK_STR(got, "005");
}

TEST(dprintf_on_a_closed_descriptor_still_returns_the_full_count)
{
    close(8);
    th::calls_reset();
    CHECK_EQ(dprintf(8, "x%sy", "QQ"), 4);
    check_one_byte_writes(8, 4, -EBADF);
}

TEST(fprintf_without_a_stream_writes_nothing)
{
    th::calls_reset();
    CHECK_EQ(fprintf(nullptr, "x"), 1);
    CHECK_EQ(call_vfprintf(nullptr, "%d", 123), 3);
    // Every character is offered to descriptor -1, which takes none.
    check_one_byte_writes(-1, 4, -EBADF);
}

TEST(fprintf_on_a_buffered_stream_fills_its_buffer)
{
    FILE *f = fopen("/tmp/fprintf_buffered.txt", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK(f->buf != nullptr);
    th::calls_reset();
    CHECK_EQ(fprintf(f, "x%dy", 5), 3);
    CHECK_EQ(call_vfprintf(f, "%s", "zz"), 2);
    CHECK_EQ(th::count_calls(fmt_test::CALL_WRITE), 0);
    CHECK_EQ(f->pos, 5u);
    CHECK_MEM(f->buf, "x5yzz", 5);
    CHECK_EQ(fclose(f), 0);

    int fd = open("/tmp/fprintf_buffered.txt", O_RDONLY);
    char got[16] = {};
    CHECK_EQ(read(fd, got, sizeof got - 1), 5);
    close(fd);
    CHECK_STR(got, "x5yzz");
}

TEST(fprintf_on_the_initial_stdout_writes_straight_to_descriptor_1)
{
    capture c = capture_begin(1, "/tmp/fprintf_stdout.txt");
    int n = fprintf(stdout, "s%d", 9);
    check_one_byte_writes(1, 2, 1);
    char got[16];
    capture_end(c, got, sizeof got);
    CHECK_EQ(n, 2);
    CHECK_STR(got, "s9");
    // The record itself is left alone.
    CHECK(stdout->buf == nullptr);
    CHECK_EQ(stdout->pos, 0u);
    CHECK_EQ(stdout->error, 0);
    CHECK_EQ(stdout->last_op, 0);
}

TEST(fprintf_on_stderr_writes_straight_to_descriptor_2)
{
    capture c = capture_begin(2, "/tmp/fprintf_stderr.txt");
    int n = fprintf(stderr, "e%c", '!');
    check_one_byte_writes(2, 2, 1);
    char got[16];
    capture_end(c, got, sizeof got);
    CHECK_EQ(n, 2);
    CHECK_STR(got, "e!");
}

// A stream with a buffer but without write access has its characters
// sent to its descriptor, not into the buffer.
TEST(fprintf_on_a_read_only_stream_goes_to_its_descriptor)
{
    FILE *w = fopen("/tmp/fprintf_read_only.txt", "w");
    if (w != nullptr)
        fclose(w);
    FILE *f = fopen("/tmp/fprintf_read_only.txt", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    th::calls_reset();
    CHECK_EQ(fprintf(f, "ab"), 2);
    check_one_byte_writes(f->fd, 2, -EBADF);
    CHECK_EQ(f->pos, 0u);
    CHECK_EQ(f->error, 1);
    fclose(f);
}

TEST(fprintf_on_memory_streams_goes_through_stream_putc)
{
    char *text = nullptr;
    size_t size = 0;
    FILE *grown = open_memstream(&text, &size);
    CHECK(grown != nullptr);
    if (grown != nullptr) {
        CHECK_EQ(fprintf(grown, "%s-%d", "mem", 42), 6);
        CHECK_EQ(fclose(grown), 0);
        CHECK_EQ(size, 6u);
        if (text != nullptr)
            CHECK_STR(text, "mem-42");
    }

    char fixed[8];
    fill(fixed, sizeof fixed);
    FILE *f = fmemopen(fixed, sizeof fixed, "w");
    CHECK(f != nullptr);
    if (f != nullptr) {
        th::calls_reset();
        CHECK_EQ(fprintf(f, "%d", 1234), 4);
        CHECK_EQ(th::count_calls(fmt_test::CALL_WRITE), 0);
        CHECK_MEM(fixed, "1234", 4);
        fclose(f);
    }
}

// A record with neither a buffer, nor a descriptor, nor memory behind it
// takes nothing.
TEST(fprintf_on_a_stream_without_any_destination_writes_nothing)
{
    FILE record = {};
    record.fd = -1;
    record.flags = libc::STREAM_WRITE;
    record.unget = -1;
    th::calls_reset();
    CHECK_EQ(fprintf(&record, "abc"), 3);
    check_one_byte_writes(-1, 3, -EBADF);
    CHECK_EQ(record.error, 1);
}
