// C's buffering.  Standard input and output are fully buffered when they
// are not a terminal and line buffered when they are, standard error is
// unbuffered; a stream's buffer holds at least 4 KiB, or the file's
// st_blksize when that is more; input that must come from the descriptor
// on a line-buffered or unbuffered stream first sends out what a
// line-buffered stdout holds.
//
// The standard input and output records start with a static buffer and
// marked unsettled: their first buffered transfer settles the mode (and a
// larger buffer when the file asks for one).  A program that chooses first
// (setvbuf ...) keeps its choice.  freopen opens its file as fopen does:
// the stream buffers by what the new file is, with a buffer of its own if
// it was left without one.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/stdio/stream.h"

namespace libc {

namespace {

constexpr size_t LEAST_BUFFER = 4096;
// A larger st_blksize than this is taken as this.
constexpr size_t MOST_BUFFER = 1 << 20;

constinit unsigned char stdin_buffer[LEAST_BUFFER] = {};
constinit unsigned char stdout_buffer[LEAST_BUFFER] = {};

constexpr FILE unsettled_record(int fd, unsigned access, unsigned char *buffer)
{
    return {.fd = fd,
            .flags = access | STREAM_UNSETTLED,
            .eof = 0,
            .error = 0,
            .buf = buffer,
            .buf_size = LEAST_BUFFER,
            .pos = 0,
            .fill = 0,
            .buf_mode = _IOFBF,
            .last_op = 0,
            .unget = -1,
            .buf_owned = STREAM_BUFFER_STATIC,
            .mem_out = nullptr,
            .next = nullptr,
            .orientation = 0,
            .wide_unget = 0};
}

constinit FILE stdin_record = unsettled_record(0, STREAM_READ, stdin_buffer);
constinit FILE stdout_record = unsettled_record(1, STREAM_WRITE, stdout_buffer);

}  // namespace

// One fstat, and for a character device the terminal test.
[[gnu::weak]] void stream_pick_buffering(int fd, size_t &size, int &mode)
{
    size = LEAST_BUFFER;
    mode = _IOFBF;
    struct stat st;
    if (fstat(fd, &st) != 0)
        return;
    if (st.st_blksize > 0 && static_cast<size_t>(st.st_blksize) > size)
        size = static_cast<size_t>(st.st_blksize) < MOST_BUFFER ? static_cast<size_t>(st.st_blksize) : MOST_BUFFER;
    if (S_ISCHR(st.st_mode) && isatty(fd))
        mode = _IOLBF;
}

// Without memory for a larger buffer the static one serves.
[[gnu::weak]] void stream_settle(FILE *stream)
{
    stream->flags &= ~STREAM_UNSETTLED;
    size_t size;
    stream_pick_buffering(stream->fd, size, stream->buf_mode);
    if (size <= stream->buf_size)
        return;
    unsigned char *larger = static_cast<unsigned char *>(malloc(size));
    if (larger == nullptr)
        return;
    stream->buf = larger;
    stream->buf_size = size;
    stream->buf_owned = 1;
}

[[gnu::weak]] void stream_before_refill(FILE *stream)
{
    bool asks_at_once = stream->buf == nullptr || stream->buf_mode != _IOFBF;
    FILE *out = stdout;
    if (asks_at_once && stream != out && out->buf_mode == _IOLBF && out->last_op == 'w' && out->pos > 0)
        fflush(out);
}

}  // namespace libc

[[gnu::weak]] FILE *freopen(const char *path, const char *mode, FILE *stream)
{
    using namespace libc;
    FILE *reopened = stream_reopen(path, mode, stream);
    if (reopened == nullptr)
        return nullptr;
    size_t size;
    stream_pick_buffering(reopened->fd, size, reopened->buf_mode);
    if (reopened->buf == nullptr) {
        unsigned char *buffer = static_cast<unsigned char *>(malloc(size));
        if (buffer != nullptr) {
            reopened->buf = buffer;
            reopened->buf_size = size;
            reopened->buf_owned = 1;
        }
    }
    return reopened;
}

[[gnu::weak]] extern FILE *const stdin = &libc::stdin_record;
[[gnu::weak]] extern FILE *const stdout = &libc::stdout_record;
