// The three sink kinds, driven directly.
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>

#include "libc/format/sink.h"
#include "tests/format/capture.h"
#include "tests/harness/harness.h"

using libc::format_sink;
using libc::sink_putc;

namespace {

void offer(format_sink &sink, const char *text)
{
    for (; *text != '\0'; ++text)
        sink_putc(&sink, *text);
}

format_sink buffer_sink(char *buf, size_t size)
{
    format_sink sink = {};
    sink.kind = libc::SINK_BUFFER;
    sink.buf = buf;
    sink.size = size;
    return sink;
}

}  // namespace

TEST(buffer_sink_keeps_the_last_byte_for_the_terminator)
{
    char buf[8] = "#######";
    format_sink sink = buffer_sink(buf, 6);
    offer(sink, "hello7");
    CHECK_MEM(buf, "hello##", 8);
    CHECK_EQ(sink.len, 6u);
    CHECK_EQ(sink.count, 6);
}

TEST(buffer_sink_of_size_zero_or_one_stores_nothing)
{
    for (size_t size = 0; size < 2; ++size) {
        th::set_case(static_cast<long>(size));
        char buf[4] = "###";
        format_sink sink = buffer_sink(buf, size);
        offer(sink, "abc");
        CHECK_MEM(buf, "###", 4);
        CHECK_EQ(sink.len, 3u);
        CHECK_EQ(sink.count, 3);
    }
}

TEST(buffer_sink_without_a_buffer_only_counts)
{
    format_sink sink = buffer_sink(nullptr, 100);
    offer(sink, "abcdefgh");
    CHECK_EQ(sink.count, 8);
    CHECK_EQ(sink.len, 0u);
}

TEST(descriptor_sink_writes_each_character_on_its_own)
{
    fmt_test::capture c = fmt_test::capture_begin(5, "/tmp/sink_fd.txt");
    format_sink sink = {};
    sink.kind = libc::SINK_FD;
    sink.fd = 5;
    offer(sink, "hello");
    fmt_test::check_one_byte_writes(5, 5, 1);
    char got[16];
    fmt_test::capture_end(c, got, sizeof got);
    CHECK_STR(got, "hello");
    CHECK_EQ(sink.count, 5);
}

TEST(descriptor_sink_on_a_closed_descriptor_still_counts)
{
    close(9);
    th::calls_reset();
    format_sink sink = {};
    sink.kind = libc::SINK_FD;
    sink.fd = 9;
    offer(sink, "hello");
    fmt_test::check_one_byte_writes(9, 5, -9);
    CHECK_EQ(sink.count, 5);
}

TEST(stream_sink_goes_through_the_stream_buffer)
{
    FILE *f = fopen("/tmp/sink_stream.txt", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    // Every kind other than the descriptor and the buffer is a stream sink.
    int kinds[] = {libc::SINK_STREAM, 7, -1};
    th::calls_reset();
    for (int kind : kinds) {
        format_sink sink = {};
        sink.kind = kind;
        sink.stream = f;
        offer(sink, "ab");
        CHECK_EQ(sink.count, 2);
    }
    CHECK_EQ(th::count_calls(fmt_test::CALL_WRITE), 0);
    CHECK_EQ(f->pos, 6u);
    CHECK_MEM(f->buf, "ababab", 6);
    fclose(f);
}

TEST(the_count_ends_at_minus_one_past_int_max)
{
    format_sink sink = buffer_sink(nullptr, 0);
    sink.count = INT_MAX - 1;
    sink_putc(&sink, 'a');
    CHECK_EQ(sink.count, INT_MAX);
    sink_putc(&sink, 'b');
    CHECK_EQ(sink.count, -1);
    sink_putc(&sink, 'c');
    CHECK_EQ(sink.count, -1);
}

// A run of one character has the same effect as that many single calls:
// the same bytes stored, the same len and the same count, also where the
// buffer fills up part-way and where the count passes INT_MAX.
TEST(sink_repeat_matches_single_characters_on_a_buffer)
{
    struct {
        size_t size;
        size_t len;  // characters offered before the run
        int count;
        size_t n;
        bool null_buf;
    } cases[] = {
        {16, 0, 0, 5, false},  {16, 3, 3, 5, false},  {6, 0, 0, 5, false},
        {6, 0, 0, 6, false},   {6, 2, 2, 9, false},   {6, 5, 5, 3, false},
        {6, 9, 9, 3, false},   {1, 0, 0, 4, false},   {0, 0, 0, 4, false},
        {16, 0, 0, 0, false},  {16, 0, 0, 7, true},   {16, 2, INT_MAX - 3, 3, false},
        {16, 2, INT_MAX - 3, 4, false}, {16, 2, INT_MAX, 1, false}, {16, 2, -1, 2, false},
        {16, 0, INT_MAX - 1, 2, true},  {SIZE_MAX, 4, 4, 6, false},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        auto &c = cases[i];
        char one[20];
        char many[20];
        for (size_t k = 0; k < sizeof one; ++k)
            one[k] = many[k] = '#';
        format_sink single = buffer_sink(c.null_buf ? nullptr : one, c.size);
        format_sink run = buffer_sink(c.null_buf ? nullptr : many, c.size);
        single.len = run.len = c.null_buf ? 0 : c.len;
        single.count = run.count = c.count;
        for (size_t k = 0; k < c.n; ++k)
            sink_putc(&single, 'z');
        libc::sink_repeat(&run, 'z', c.n);
        CHECK_MEM(many, one, sizeof one);
        CHECK_EQ(run.len, single.len);
        CHECK_EQ(run.count, single.count);
    }
}

TEST(sink_repeat_on_a_descriptor_writes_each_character_on_its_own)
{
    fmt_test::capture c = fmt_test::capture_begin(5, "/tmp/sink_repeat_fd.txt");
    format_sink sink = {};
    sink.kind = libc::SINK_FD;
    sink.fd = 5;
    libc::sink_repeat(&sink, '-', 4);
    fmt_test::check_one_byte_writes(5, 4, 1);
    char got[16];
    fmt_test::capture_end(c, got, sizeof got);
    CHECK_STR(got, "----");
    CHECK_EQ(sink.count, 4);
}

TEST(sink_repeat_on_a_stream_goes_through_its_buffer)
{
    FILE *f = fopen("/tmp/sink_repeat_stream.txt", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    format_sink sink = {};
    sink.kind = libc::SINK_STREAM;
    sink.stream = f;
    th::calls_reset();
    libc::sink_repeat(&sink, 'q', 3);
    CHECK_EQ(sink.count, 3);
    CHECK_EQ(th::count_calls(fmt_test::CALL_WRITE), 0);
    CHECK_EQ(f->pos, 3u);
    CHECK_MEM(f->buf, "qqq", 3);
    fclose(f);
}
