// Internals shared by the stream functions and the formatted output that
// writes into streams.
#ifndef LIBC_STDIO_STREAM_H
#define LIBC_STDIO_STREAM_H

#include <stddef.h>
#include <stdio.h>

struct memstream_out {
    char **bufp;
    wchar_t **wide_bufp;  // open_wmemstream's, in place of bufp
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
    // A standard stream whose buffering is chosen at its first transfer
    // (stream_settle); none of the library's own records starts so.
    STREAM_UNSETTLED = 0x80,
    // A fixed memory stream whose every write goes to the end of its data.
    STREAM_MEM_APPEND = 0x100,
    // A growable memory stream of wide characters (open_wmemstream): its
    // buffer holds wchar_t values, and its positions count them.
    STREAM_MEM_WIDE = 0x200,
};

// buf_owned: 0 for a caller's buffer (or none), 1 for one the library
// took from the allocator, and this for a static buffer of the library's,
// which a change of buffering gives up and nothing frees.
constexpr int STREAM_BUFFER_STATIC = 2;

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
// read-ahead, no pushed-back byte or wide character.
inline void stream_forget_buffered(FILE *stream)
{
    stream->pos = 0;
    stream->fill = 0;
    stream->last_op = 0;
    stream->unget = -1;
    stream->wide_unget = 0;
}

// Moves a descriptor stream that was reading back to its logical position
// (over the read-ahead and a pushed-back byte) and forgets what its buffer
// held.  False, with everything kept, when the descriptor cannot seek.
bool stream_drop_read_ahead(FILE *stream);

// Before a write on a descriptor stream that holds no read-ahead: a byte
// pushed back puts the position one before the descriptor's offset, so the
// descriptor moves back over it and the byte is dropped, and the write
// lands where ftell said.  A descriptor that cannot seek keeps the byte.
void step_back_over_pushed_byte(FILE *stream);

inline bool stream_is_wide_memory(const FILE *stream) { return (stream->flags & STREAM_MEM_WIDE) != 0; }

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

// The internal forms of fseek, ftell, fmemopen and freopen, which the
// public ones forward to.
int stream_seek(FILE *stream, long offset, int whence);
long stream_tell(FILE *stream);
FILE *memstream_open_fixed(void *buf, size_t size, const char *mode);
FILE *stream_reopen(const char *path, const char *mode, FILE *stream);

// How streams buffer and move bytes.  These are replaceable (a link-time
// layer brings its own): each has the library's rule here.
//
// The buffer size and mode of a new descriptor stream on fd: BUFSIZ bytes,
// fully buffered.
void stream_pick_buffering(int fd, size_t &size, int &mode);
// Called at the first buffered transfer of a stream marked
// STREAM_UNSETTLED; clears the mark.
void stream_settle(FILE *stream);
// Called before a stream asks its descriptor for bytes.
void stream_before_refill(FILE *stream);
// Given the chance to move a run of n bytes between the caller's memory
// and the descriptor without the buffer: fread's bytes when nothing is
// ready in the buffer, fwrite's and fputs's when the buffer is empty.
// False when not taken; otherwise done holds the bytes moved and a failure
// or the end of the file is marked on the stream.  By the library's own
// rules neither is ever taken.
bool stream_get_direct(FILE *stream, unsigned char *out, size_t n, size_t &done);
bool stream_put_direct(FILE *stream, const unsigned char *bytes, size_t n, size_t &done);
// Gives back the byte the scanf family read last when the stream's buffer
// no longer holds it: ungetc.
void stream_unread(FILE *stream, int c);
// Gives back the n bytes of one character the scanf family read and did
// not take, when the stream's buffer no longer holds them; false when the
// stream cannot keep them.  By the library's own rules it never can: a
// stream keeps one pushed-back byte.
bool stream_unread_character(FILE *stream, const unsigned char *bytes, size_t n);

}  // namespace libc

#endif
