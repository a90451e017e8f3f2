// C's transfers around the buffer: a run larger than a stream's buffer, met
// with the buffer empty, goes straight between the caller's memory and the
// descriptor, and so does every run of an unbuffered stream: fread asks for
// the whole rest of its request at each read, fwrite and fputs write theirs
// in one call.  A byte a scanf-family call leaves unread on a stream without
// a buffer, or the bytes of a character it leaves unread, wait in a buffer
// made for them, so the stream's one pushed-back byte stays free for the
// program.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "libc/stdio/stream.h"

namespace libc {

namespace {

bool is_descriptor_stream(const FILE *stream) { return stream->fd >= 0 && !stream_is_memory(stream); }

bool unbuffered(const FILE *stream) { return stream->buf == nullptr || stream->buf_mode == _IONBF; }

}  // namespace

[[gnu::weak]] bool stream_get_direct(FILE *stream, unsigned char *out, size_t n, size_t &done)
{
    if (!is_descriptor_stream(stream) || (!unbuffered(stream) && n < stream->buf_size))
        return false;
    if (stream->buf != nullptr && !(stream->flags & STREAM_READ))
        return false;  // the buffered path refuses it
    // Output still pending goes first; a failed flush has set the error
    // indicator, and the read goes ahead.
    if (stream->buf != nullptr && stream->last_op == 'w')
        fflush(stream);
    stream_before_refill(stream);
    done = 0;
    while (done < n) {
        ssize_t got = read(stream->fd, out + done, n - done);
        if (got < 0) {
            stream->error = 1;
            break;
        }
        if (got == 0) {
            stream->eof = 1;
            break;
        }
        done += static_cast<size_t>(got);
    }
    if (stream->buf != nullptr) {
        stream->pos = 0;
        stream->fill = 0;
        stream->last_op = 'r';
    }
    return true;
}

// Called with the buffer empty and ready for output.
[[gnu::weak]] bool stream_put_direct(FILE *stream, const unsigned char *bytes, size_t n, size_t &done)
{
    if (stream->fd < 0 || (stream->buf_mode != _IONBF && n < stream->buf_size))
        return false;
    ssize_t written = write(stream->fd, bytes, n);
    done = written > 0 ? static_cast<size_t>(written) : 0;
    if (done < n)
        stream->error = 1;
    stream->last_op = 'w';
    return true;
}

namespace {

// Gives a descriptor stream without a buffer one holding just these bytes,
// as if read ahead; false when it has a buffer or there is no memory.
bool wait_in_a_buffer(FILE *stream, const unsigned char *bytes, size_t n)
{
    if (stream->buf != nullptr || !is_descriptor_stream(stream))
        return false;
    unsigned char *held = static_cast<unsigned char *>(malloc(n));
    if (held == nullptr)
        return false;
    for (size_t i = 0; i < n; ++i)
        held[i] = bytes[i];
    stream->buf = held;
    stream->buf_size = n;
    stream->buf_owned = 1;
    stream->pos = 0;
    stream->fill = n;
    stream->last_op = 'r';
    return true;
}

}  // namespace

// Without memory for the one byte, it takes the push-back as before.
[[gnu::weak]] void stream_unread(FILE *stream, int c)
{
    unsigned char byte = static_cast<unsigned char>(c);
    if (!wait_in_a_buffer(stream, &byte, 1))
        ungetc(c, stream);
}

[[gnu::weak]] bool stream_unread_character(FILE *stream, const unsigned char *bytes, size_t n)
{
    return wait_in_a_buffer(stream, bytes, n);
}

}  // namespace libc
