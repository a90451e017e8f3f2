// C's positions: ungetc moves a stream's position back by the byte it
// pushes, so fseek(..., SEEK_CUR) counts from there, and so does ftell of a
// memory stream.  fmemopen in an append mode writes at the end of the data.
// The error indicator records failed reads and writes only: a position the
// kernel refuses, or a descriptor without one, leaves it as it was.
#include <errno.h>
#include <stdio.h>

#include "libc/stdio/stream.h"

using namespace libc;

[[gnu::weak]] int fseek(FILE *stream, long offset, int whence)
{
    if (stream != nullptr && whence == SEEK_CUR && stream->unget >= 0 && __builtin_sub_overflow(offset, 1, &offset)) {
        errno = EINVAL;
        return -1;
    }
    if (stream == nullptr)
        return stream_seek(stream, offset, whence);
    // Pending output goes first: a failed write sets the indicator.
    if (stream->last_op == 'w' && stream_flush_buffer(stream) != 0)
        return -1;
    int error = stream->error;
    int result = stream_seek(stream, offset, whence);
    if (result != 0)
        stream->error = error;
    return result;
}

// A descriptor stream's position already counts the pushed-back byte.
[[gnu::weak]] long ftell(FILE *stream)
{
    int error = stream != nullptr ? stream->error : 0;
    long position = stream_tell(stream);
    if (position < 0 && stream != nullptr)
        stream->error = error;
    if (position >= 0 && stream->fd < 0 && stream->unget >= 0)
        position -= 1;
    return position;
}

[[gnu::weak]] int fgetpos(FILE *stream, fpos_t *position)
{
    if (stream == nullptr || position == nullptr) {
        errno = EINVAL;
        return -1;
    }
    long logical = ftell(stream);
    if (logical < 0)
        return -1;
    *position = logical;
    return 0;
}

[[gnu::weak]] FILE *fmemopen(void *buf, size_t size, const char *mode)
{
    FILE *stream = memstream_open_fixed(buf, size, mode);
    if (stream != nullptr && mode[0] == 'a')
        stream->flags |= STREAM_MEM_APPEND;
    return stream;
}
