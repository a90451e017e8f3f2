// Streams over memory: fixed blocks and growing, published buffers.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "libc/stdio/stream.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

// Checks streams whose buffer is the data itself, either a fixed block or a growing buffer
// published through the caller's pointer and size. The tests work through the stdio calls and then
// look at the record's position, fill and capacity, and at the bytes in memory. Position, not
// fill, decides the length that a growing stream publishes, so seeks before a flush or close
// matter throughout. Many tests end by requiring a count of zero recorded system calls, since no
// descriptor stands behind these streams.
TEST(fmemopen_modes_set_flags_and_starting_points)
{
    struct {
        const char *mode;
        unsigned flags;
        // The append modes start at the first zero byte, here index 2, while reading modes take
        // all 8 bytes as data and the "w" modes start with none.
        unsigned long pos, fill;  // over the block "ab\0cdefg"
    } cases[] = {
        {"r", 0x09, 0, 8}, {"r+", 0x1b, 0, 8}, {"w", 0x12, 0, 0},
        {"w+", 0x1b, 0, 0}, {"a", 0x16, 2, 2}, {"a+", 0x1f, 2, 2},
        {"rbx", 0x09, 0, 8},
    };
    for (auto &c : cases) {
        th::set_case(c.mode);
        // The block is rebuilt for each mode so that one case cannot change the bytes the next one
        // starts from.
        char block[8] = {'a', 'b', 0, 'c', 'd', 'e', 'f', 'g'};
        FILE *f = fmemopen(block, sizeof block, c.mode);
        CHECK(f != nullptr);
        if (f == nullptr)
            continue;
        // The table leaves out the listed bit, which is added here because each open links the
        // stream into the list.
        CHECK_EQ(f->flags, c.flags | STREAM_LISTED);
        CHECK_EQ(f->fd, -1);
        CHECK_EQ(f->pos, c.pos);
        CHECK_EQ(f->fill, c.fill);
        CHECK_EQ(f->buf_size, 8ul);
        CHECK_EQ(f->buf_owned, 0);
        CHECK(f->buf == (unsigned char *)block);
        // A new stream goes in at the head of the list.
        CHECK(stream_list == f);
        CHECK_EQ(ftell(f), (long)c.pos);
        CHECK_EQ(fileno(f), -1);
        CHECK_EQ(fclose(f), 0);
    }
    CHECK_EQ(th::calls_count(), 0);
}

TEST(fmemopen_refuses_size_0_and_bad_modes)
{
    char block[4];
    FILE *before = stream_list;
    struct {
        size_t size;
        const char *mode;
    } cases[] = {{0, "r"}, {4, nullptr}, {4, "x"}, {4, ""}};
    for (long i = 0; i < 4; ++i) {
        th::set_case(i);
        // Cleared for each case, so an EINVAL left by the previous refusal cannot satisfy the
        // check.
        errno = 0;
        CHECK(fmemopen(block, cases[i].size, cases[i].mode) == nullptr);
        CHECK_EQ(errno, EINVAL);
    }
    // A refused open must not leave a record linked in the list.
    CHECK(stream_list == before);
}

TEST(fmemopen_with_a_library_block_reads_back_what_was_written)
{
    // With no block given, the library supplies 16 bytes and marks them as its own through
    // buf_owned.
    FILE *f = fmemopen(nullptr, 16, "w+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(f->buf_owned, 1);
    CHECK_EQ(fputs("xyz", f), 3);
    CHECK_EQ(fseek(f, 0, SEEK_SET), 0);
    char s[8];
    // Reading stops at the fill of 3, not at the capacity of 16, so a request for 8 bytes comes
    // back short and sets end of file.
    CHECK_EQ(fread(s, 1, 8, f), 3ul);
    CHECK_MEM(s, "xyz", 3);
    CHECK_EQ(feof(f), 1);
    CHECK_EQ(ftell(f), 3);
    CHECK_EQ(fflush(f), 0);  // a fixed stream writes nothing
    CHECK_EQ(fclose(f), 0);

    // A library block for reading is all zero bytes.
    f = fmemopen(nullptr, 3, "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fgetc(f), 0);
    CHECK_EQ(fgetc(f), 0);
    CHECK_EQ(fgetc(f), 0);
    // Three zero bytes come out as data before the end is reported, so the end is found by count
    // and not by content.
    CHECK_EQ(fgetc(f), -1);
    fclose(f);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(fmemopen_reading_includes_zero_bytes)
{
    char block[5] = {'a', 'b', 0, 'c', 'd'};
    FILE *f = fmemopen(block, 5, "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    char s[8];
    // The zero at index 2 does not end the read: all 5 bytes arrive out of the 8 asked for.
    CHECK_EQ(fread(s, 1, 8, f), 5ul);
    CHECK_MEM(s, block, 5);
    CHECK_EQ(feof(f), 1);
    // A byte pushed back at the end comes out once.
    CHECK_EQ(ungetc('q', f), 'q');
    // The position is reported as it stands, 5, with nothing taken off for the pushed-back byte.
    CHECK_EQ(ftell(f), 5);  // not corrected on a memory stream
    CHECK_EQ(fgetc(f), 'q');
    CHECK_EQ(fgetc(f), -1);
    // A write to a stream opened for reading is refused.
    errno = 0;
    CHECK_EQ(fputc('x', f), -1);
    CHECK_EQ(errno, EBADF);
    fclose(f);
}

TEST(fixed_stream_refuses_writes_past_its_size)
{
    char block[4];
    FILE *f = fmemopen(block, 4, "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    for (int i = 0; i < 4; ++i)
        CHECK_EQ(fputc('a' + i, f), 'a' + i);
    errno = 0;
    // Position 4 equals the size, so the fifth byte has no room. The stream's error mark is set,
    // but errno stays untouched because no system call failed.
    CHECK_EQ(fputc('e', f), -1);
    CHECK_EQ(errno, 0);
    CHECK_EQ(f->error, 1);
    CHECK_MEM(block, "abcd", 4);
    fclose(f);

    f = fmemopen(block, 4, "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    // A write that fits only in part stores what it can and returns the short count, 4 of 6.
    CHECK_EQ(fwrite("123456", 1, 6, f), 4ul);
    CHECK_EQ(fputs("x", f), -1);
    fclose(f);
}

TEST(fixed_stream_writes_no_terminator)
{
    char block[8] = "oldtext";
    FILE *f = fmemopen(block, 8, "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    fputs("NE", f);
    fclose(f);
    // Only the two written bytes change. A terminator from the write or the close would have cut
    // the text to "NE".
    CHECK_STR(block, "NEdtext");

    char two[8] = "ab";
    f = fmemopen(two, 8, "a");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(ftell(f), 2);
    fputc('c', f);
    CHECK_EQ(two[2], 'c');
    fclose(f);
}

TEST(memory_seek_bounds)
{
    char block[16];
    FILE *f = fmemopen(block, 16, "w+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    fputs("hello", f);
    // The cases run in order, each from the position the last one left. The fill is 5 after
    // "hello", so -3 from the end gives 2, then +1 gives 3. From the end, 11 lands on 16, the
    // block size, which is still allowed, while 12 would give 17 and is refused without moving.
    struct {
        long offset;
        int whence;
        int result;
        unsigned long pos;  // afterwards
    } cases[] = {
        {16, SEEK_SET, 0, 16}, {17, SEEK_SET, -1, 16}, {-1, SEEK_SET, -1, 16},
        {-3, SEEK_END, 0, 2},  {1, SEEK_CUR, 0, 3},    {-4, SEEK_CUR, -1, 3},
        {0, 3, -1, 3},         {11, SEEK_END, 0, 16},  {12, SEEK_END, -1, 16},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        errno = 0;
        CHECK_EQ(fseek(f, cases[i].offset, cases[i].whence), cases[i].result);
        CHECK_EQ(errno, cases[i].result < 0 ? EINVAL : 0);
        CHECK_EQ(f->pos, cases[i].pos);
    }
    // A seek drops a pushed-back byte and clears end of file.
    fseek(f, 5, SEEK_SET);
    // Position 5 is the end of the written data, so nothing can be read there although the block
    // has 16 bytes.
    CHECK_EQ(fgetc(f), -1);
    CHECK_EQ(ungetc('z', f), 'z');
    // Set by hand, so that the seek is what clears it whatever ungetc did to the mark.
    f->eof = 1;
    CHECK_EQ(fseek(f, 0, SEEK_SET), 0);
    CHECK_EQ(f->unget, -1);
    CHECK_EQ(f->eof, 0);
    CHECK_EQ(fgetc(f), 'h');
    fpos_t p;
    CHECK_EQ(fgetpos(f, &p), 0);
    CHECK_EQ(p, 1);
    // Purging a memory stream drops its data as well as its position, because the buffer is the
    // only place the data lives.
    CHECK_EQ(fpurge(f), 0);
    CHECK_EQ(f->fill, 0ul);
    CHECK_EQ(ftell(f), 0);
    fclose(f);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(open_memstream_close_at_once_publishes_an_empty_string)
{
    // Both outputs start with junk, so the checks after the open show that opening already
    // publishes a buffer and a length of 0.
    char *buf = (char *)1;
    size_t size = 99;
    FILE *f = open_memstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK(buf == (char *)f->buf);
    CHECK_EQ(size, 0ul);
    CHECK_EQ(f->flags, 0x32u | STREAM_LISTED);
    CHECK_EQ(f->buf_size, 64ul);
    CHECK(stream_list == f);
    CHECK_EQ(fclose(f), 0);
    CHECK_EQ(size, 0ul);
    // The buffer is read after the close: it stays with the caller when the stream goes.
    CHECK_EQ(buf[0], '\0');
    errno = 0;
    CHECK(open_memstream(nullptr, &size) == nullptr);
    CHECK_EQ(errno, EINVAL);
    CHECK(open_memstream(&buf, nullptr) == nullptr);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(open_memstream_grows_by_doubling)
{
    char *buf = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    char *first = buf;
    // Exactly 64 bytes fit the first buffer, because no room for a terminator is needed until the
    // data is published.
    for (int i = 0; i < 64; ++i)
        fputc('a' + i % 26, f);
    CHECK_EQ(f->buf_size, 64ul);
    CHECK(f->buf == (unsigned char *)first);
    // The 65th byte finds the buffer full and doubles it from 64 to 128.
    CHECK_EQ(fputc('!', f), '!');
    CHECK_EQ(f->buf_size, 128ul);
    CHECK(buf == first);  // stale until published
    CHECK_EQ(fflush(f), 0);
    CHECK(buf == (char *)f->buf);
    CHECK_EQ(size, 65ul);
    CHECK_EQ(buf[64], '!');
    CHECK_EQ(buf[65], '\0');
    fclose(f);

    // Publishing exactly 64 bytes needs room for the terminator.
    f = open_memstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    first = buf;
    for (int i = 0; i < 64; ++i)
        fputc('x', f);
    // Flushing with null reaches the stream through the list. The terminator belongs at index 64,
    // one past the old capacity, so the publish itself has to grow the buffer.
    CHECK_EQ(fflush(nullptr), 0);
    CHECK_EQ(f->buf_size, 128ul);
    CHECK(buf != first);
    CHECK_EQ(size, 64ul);
    CHECK_EQ(buf[64], '\0');
    // Seek limits follow the capacity.
    CHECK_EQ(fseek(f, 128, SEEK_SET), 0);
    CHECK_EQ(fseek(f, 129, SEEK_SET), -1);
    fclose(f);
}

TEST(open_memstream_publishes_the_position_as_the_length)
{
    char *buf;
    size_t size;
    FILE *f = open_memstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fseek(f, 64, SEEK_SET), 0);
    // A seek may reach the capacity of 64 but not pass it. Only writing or publishing grows the
    // buffer, never a seek.
    CHECK_EQ(fseek(f, 65, SEEK_SET), -1);
    CHECK_EQ(fseek(f, 0, SEEK_SET), 0);
    fputs("hello", f);
    CHECK_EQ(fseek(f, 2, SEEK_SET), 0);
    CHECK_EQ(fflush(f), 0);
    // The length is the position 2, not the 5 bytes written, and the terminator lies over the
    // first 'l'.
    CHECK_EQ(size, 2ul);
    CHECK_STR(buf, "he");
    // The data can be read back after moving the position.
    CHECK_EQ(fseek(f, 0, SEEK_SET), 0);
    // Reading works although the stream was opened without the read flag.
    CHECK_EQ(fgetc(f), 'h');
    CHECK_EQ(fileno(f), -1);
    CHECK_EQ(fclose(f), 0);
}

TEST(open_memstream_keeps_the_byte_under_a_published_terminator)
{
    char *buf;
    size_t size;
    FILE *f = open_memstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fputs("hello", f), 5);
    CHECK_EQ(fseek(f, 2, SEEK_SET), 0);
    CHECK_EQ(fflush(f), 0);
    CHECK_EQ(size, 2ul);
    CHECK_STR(buf, "he");
    CHECK_EQ(fseek(f, 5, SEEK_SET), 0);
    CHECK_EQ(fputc('!', f), '!');
    CHECK_EQ(fflush(f), 0);
    CHECK_EQ(size, 6ul);
    // The publish at 2 had put a zero over the first 'l'. Had that byte not been put back, the
    // string would still stop at "he".
    CHECK_STR(buf, "hello!");

    // Publishing again elsewhere puts the earlier byte back first; reading
    // sees the data, not the terminator.
    CHECK_EQ(fseek(f, 3, SEEK_SET), 0);
    CHECK_EQ(fflush(f), 0);
    CHECK_EQ(fseek(f, 1, SEEK_SET), 0);
    CHECK_EQ(fflush(f), 0);
    CHECK_EQ(size, 1ul);
    // The zero from the publish at 3 is gone and only the one at index 1 remains.
    CHECK_MEM(buf, "h\0llo!", 7);
    CHECK_EQ(fgetc(f), 'e');
    // The close publishes at the current position, so without this seek the length would be 2.
    CHECK_EQ(fseek(f, 6, SEEK_SET), 0);
    CHECK_EQ(fclose(f), 0);
    CHECK_EQ(size, 6ul);
    CHECK_STR(buf, "hello!");
}

TEST(open_memstream_fills_a_gap_with_zero_bytes)
{
    char *buf;
    size_t size;
    FILE *f = open_memstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fputs("abc", f), 3);
    CHECK_EQ(fseek(f, 64, SEEK_SET), 0);
    CHECK_EQ(fputc('x', f), 'x');  // grows to 128
    CHECK_EQ(f->buf_size, 128ul);
    CHECK_EQ(fflush(f), 0);
    CHECK_EQ(size, 65ul);
    static const char zeros[64] = {};
    CHECK_MEM(buf, "abc", 3);
    // The data ended at 3 and the write went to 64, so bytes 3 to 63, 61 in all, must be zero.
    CHECK_MEM(buf + 3, zeros, 61);
    CHECK_EQ(buf[64], 'x');
    CHECK_EQ(buf[65], '\0');

    // Publishing after a seek forward shows zero bytes in the gap too.
    CHECK_EQ(fseek(f, 100, SEEK_SET), 0);
    CHECK_EQ(fflush(f), 0);
    CHECK_EQ(size, 100ul);
    CHECK_MEM(buf + 65, zeros, 35);
    // Publishing at 100 shows zeros from 65 to 99 but does not count them as data: the fill stays
    // at 65.
    CHECK_EQ(f->fill, 65ul);
    fclose(f);
}

TEST(buffering_calls_leave_a_memory_streams_memory_alone)
{
    char block[16];
    memset(block, '.', sizeof block);
    FILE *f = fmemopen(block, sizeof block, "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(setvbuf(f, nullptr, _IOFBF, 0), 0);
    CHECK(f->buf == (unsigned char *)block);
    CHECK_EQ(f->buf_size, 16ul);
    // The call above succeeded but changed nothing, so the block's 16 bytes are still the limit
    // for the 19 offered.
    CHECK_EQ(fwrite("0123456789abcdefXYZ", 1, 19, f), 16ul);
    CHECK_MEM(block, "0123456789abcdef", 16);
    errno = 0;
    // An unknown mode is refused on a memory stream too, even though the valid ones have no
    // effect.
    CHECK_EQ(setvbuf(f, nullptr, 3, 0), -1);
    CHECK_EQ(errno, EINVAL);
    fclose(f);

    char *buf;
    size_t size;
    static char mine[32];
    f = open_memstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fputs("abc", f), 3);
    unsigned char *memory = f->buf;
    CHECK_EQ(setvbuf(f, mine, _IOLBF, sizeof mine), 0);
    setbuf(f, mine);
    setbuffer(f, nullptr, 0);
    setlinebuf(f);
    CHECK(f->buf == memory);
    // The requests for line buffering and no buffering are accepted without changing the mode.
    CHECK_EQ(f->buf_mode, _IOFBF);
    CHECK_EQ(f->pos, 3ul);
    CHECK_EQ(size, 0ul);  // nothing published on the way
    CHECK_EQ(fputs("def", f), 3);
    CHECK_EQ(fclose(f), 0);
    CHECK_EQ(size, 6ul);
    // Bytes written before and after the buffering calls sit in the same memory, so "abc" must
    // survive.
    CHECK_STR(buf, "abcdef");
    CHECK_EQ(th::calls_count(), 0);
}

TEST(fgetc_on_a_write_memory_stream_reads_after_a_seek)
{
    char block[8];
    FILE *f = fmemopen(block, 8, "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    fputs("ok", f);
    // The position and the fill are both 2, so there is nothing to read yet. After the seek back
    // the written bytes can be read, even in mode "w".
    CHECK_EQ(fgetc(f), -1);
    CHECK_EQ(feof(f), 1);
    CHECK_EQ(fseek(f, 0, SEEK_SET), 0);
    CHECK_EQ(fgetc(f), 'o');
    fclose(f);
}

TEST(fcloseall_publishes_and_closes_memory_streams)
{
    char *buf;
    size_t size;
    FILE *f = open_memstream(&buf, &size);
    char block[4];
    FILE *g = fmemopen(block, 4, "w");
    CHECK(f && g);
    if (!(f && g))
        return;
    fputs("end", f);
    // One growing and one fixed stream are open, and the call has to publish the first before both
    // leave the list.
    CHECK_EQ(fcloseall(), 0);
    CHECK(stream_list == nullptr);
    CHECK_EQ(size, 3ul);
    CHECK_STR(buf, "end");
}
