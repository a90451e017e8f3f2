// Changing how a stream buffers: setvbuf, setbuf, setbuffer, setlinebuf.
// Each writes pending output first and leaves the buffer empty.  A memory
// stream's buffer is its memory: on one they change nothing.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

#include "libc/stdio/stream.h"

namespace libc {

// setbuf's buffer, and a caller's buffer given without a size.
constexpr size_t STREAM_CALLERS_BUFFER = BUFSIZ;

// The size of a buffer the library takes for the stream.
static size_t library_buffer_size(const FILE *stream)
{
    size_t size;
    int mode;
    stream_pick_buffering(stream->fd, size, mode);
    return size;
}

// Flushes, hands a buffer the library allocated back to the allocator (a
// caller's buffer stays installed) and empties the buffer.  The program
// has now chosen how the stream buffers.
static void stream_release_buffer(FILE *stream)
{
    stream->flags &= ~STREAM_UNSETTLED;
    fflush(stream);
    if (stream->buf_owned && stream->buf != nullptr) {
        if (stream->buf_owned != STREAM_BUFFER_STATIC)
            free(stream->buf);
        stream->buf = nullptr;
        stream->buf_size = 0;
        stream->buf_owned = 0;
    }
    stream->pos = 0;
    stream->fill = 0;
}

static void install_callers_buffer(FILE *stream, char *buf, size_t size)
{
    stream->buf = reinterpret_cast<unsigned char *>(buf);
    stream->buf_size = size;
    stream->buf_owned = 0;
}

// Installs a new library buffer; without memory the stream is left with
// none and transfers directly.
static bool install_owned_buffer(FILE *stream, size_t size)
{
    unsigned char *block = static_cast<unsigned char *>(malloc(size));
    if (block == nullptr) {
        stream->buf = nullptr;
        stream->buf_size = 0;
        stream->buf_owned = 0;
        errno = ENOMEM;
        return false;
    }
    stream->buf = block;
    stream->buf_size = size;
    stream->buf_owned = 1;
    return true;
}

}  // namespace libc

using namespace libc;

[[gnu::weak]] int setvbuf(FILE *stream, char *buf, int mode, size_t size)
{
    if (stream == nullptr || static_cast<unsigned>(mode) > _IONBF) {
        errno = EINVAL;
        return -1;
    }
    if (stream_is_memory(stream))
        return 0;
    stream_release_buffer(stream);
    stream->buf_mode = mode;
    if (mode == _IONBF)
        return 0;
    if (buf != nullptr) {
        if (size == 0)
            size = STREAM_CALLERS_BUFFER;
        install_callers_buffer(stream, buf, size);
        return 0;
    }
    return install_owned_buffer(stream, size == 0 ? library_buffer_size(stream) : size) ? 0 : -1;
}

[[gnu::weak]] void setbuffer(FILE *stream, char *buf, size_t size)
{
    if (stream == nullptr) {
        errno = EINVAL;
        return;
    }
    if (stream_is_memory(stream))
        return;
    stream_release_buffer(stream);
    if (buf == nullptr) {
        stream->buf_mode = _IONBF;
        return;
    }
    install_callers_buffer(stream, buf, size == 0 ? STREAM_CALLERS_BUFFER : size);
    stream->buf_mode = _IOFBF;
}

[[gnu::weak]] void setbuf(FILE *stream, char *buf) { setbuffer(stream, buf, STREAM_CALLERS_BUFFER); }

[[gnu::weak]] void setlinebuf(FILE *stream)
{
    if (stream == nullptr) {
        errno = EINVAL;
        return;
    }
    if (stream_is_memory(stream))
        return;
    stream_release_buffer(stream);
    stream->buf_mode = _IOLBF;
    install_owned_buffer(stream, library_buffer_size(stream));
}
