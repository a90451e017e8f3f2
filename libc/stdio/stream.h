// Internals shared by the stream functions and the formatted output that
// writes into streams.
#ifndef LIBC_STDIO_STREAM_H
#define LIBC_STDIO_STREAM_H

#include <stddef.h>
#include <stdio.h>

struct memstream_out {
    char **bufp;
    size_t *sizep;
    // Publishing puts a terminator at the position; when that covers a
    // byte of the data, the byte waits here until the stream goes on.
    size_t covered_at;
    int covered;  // the byte, or -1 when the terminator covers none
};

namespace libc {

enum : unsigned {
    STREAM_READ = 0x01,
    STREAM_WRITE = 0x02,
    STREAM_APPEND = 0x04,
    STREAM_MEM_READ = 0x08,
    STREAM_MEM_WRITE = 0x10,
    STREAM_MEM_GROW = 0x20,
    STREAM_LISTED = 0x40,
};

// Any memory stream, and a writable one.
constexpr unsigned STREAM_MEM_ANY = STREAM_MEM_READ | STREAM_MEM_WRITE | STREAM_MEM_GROW;
constexpr unsigned STREAM_MEM_WRITABLE = STREAM_MEM_WRITE | STREAM_MEM_GROW;

// Head of the list of streams the library created, newest first.
extern FILE *stream_list;

int stream_parse_mode(const char *mode, int *plus, int *excl, int *cloexec);
int stream_flush_buffer(FILE *stream);
int stream_grow(FILE *stream);

// fflush(NULL): every listed stream, then stdout and stderr.
int stream_flush_all();

// A growable memory stream's data as the program wrote it: the byte under
// the last published terminator put back, and the bytes between the end of
// the data and the position (after a seek forward) zero.
void memstream_uncover(FILE *stream);
void memstream_fill_gap(FILE *stream);

// Readies a growable memory stream to store at its position: its data as
// the program wrote it, and room for a byte there.  -1 when growing fails.
// Each call is made only when it has something to do, since every write
// into such a stream passes here.
inline int memstream_make_room(FILE *stream)
{
    if (stream->mem_out != nullptr && stream->mem_out->covered >= 0)
        memstream_uncover(stream);
    if (stream->pos >= stream->buf_size && stream_grow(stream) != 0)
        return -1;
    if (stream->pos > stream->fill)
        memstream_fill_gap(stream);
    return 0;
}

// Forgets what the buffer holds for the stream: no pending output, no
// read-ahead, no pushed-back byte.
inline void stream_forget_buffered(FILE *stream)
{
    stream->pos = 0;
    stream->fill = 0;
    stream->last_op = 0;
    stream->unget = -1;
}

// A stream on memory (fmemopen, open_memstream) rather than a descriptor.
inline bool stream_is_memory(const FILE *stream) { return (stream->flags & STREAM_MEM_ANY) != 0; }

// A stream whose output goes through a buffer the program or the library
// gave it.
inline bool stream_has_output_buffer(const FILE *stream)
{
    return stream->buf != nullptr && (stream->flags & STREAM_WRITE) != 0;
}

// The record's access bits (STREAM_READ, STREAM_WRITE, STREAM_APPEND) for a
// descriptor stream opened with an accepted mode string.
unsigned stream_access_bits(const char *mode, int plus);

// A fresh unlisted record: zeroed, fully buffered, no pushed-back byte, on
// descriptor fd with the given flags.  Null when the allocator has no room.
FILE *stream_new_record(int fd, unsigned flags);

// Puts a record at the head of stream_list and marks it listed.
void stream_push(FILE *stream);

// The put-character and get-character cores.
int stream_putc(FILE *stream, int c);
int stream_getc(FILE *stream);

// An output call that fails reports nothing it has not delivered.
// stream_put is stream_putc keeping held, the count of the call's bytes
// still pending at the tail of a descriptor stream's buffer (start it at
// 0); stream_take_back removes those bytes, so they never reach the file.
// Bytes a successful flush already wrote cannot be taken back.
int stream_put(FILE *stream, int c, size_t &held);
void stream_take_back(FILE *stream, size_t &held);

}  // namespace libc

#endif
