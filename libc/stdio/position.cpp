// Stream positions and indicators: seeking, reporting the logical position,
// dropping buffered bytes, and the end-of-file and error indicators.
#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/stdio/stream.h"

namespace libc {

static bool is_memory_stream(const FILE *stream)
{
    return stream->fd < 0 && (stream->flags & STREAM_MEM_ANY) != 0;
}

// A wide memory stream's offsets count wide characters, and any position
// from the start on is a target (a write past the data fills the gap with
// null wide characters).  base is in bytes, target comes out in bytes.
static bool wide_memory_target(long base, long offset, long &target)
{
    long scaled;
    if (__builtin_mul_overflow(offset, static_cast<long>(sizeof(wchar_t)), &scaled))
        return false;
    return !__builtin_add_overflow(base, scaled, &target) && target >= 0;
}

// A memory stream's position as ftell and fgetpos report it.
static long memory_position(const FILE *stream)
{
    long bytes = static_cast<long>(stream->pos);
    return stream_is_wide_memory(stream) ? bytes / static_cast<long>(sizeof(wchar_t)) : bytes;
}

static int memory_seek(FILE *stream, long offset, int whence)
{
    long base;
    if (whence == SEEK_SET)
        base = 0;
    else if (whence == SEEK_CUR)
        base = static_cast<long>(stream->pos);
    else if (whence == SEEK_END)
        base = static_cast<long>(stream->fill);
    else {
        errno = EINVAL;
        return -1;
    }
    long target;
    if (stream_is_wide_memory(stream)) {
        if (!wide_memory_target(base, offset, target)) {
            errno = EINVAL;
            return -1;
        }
    } else if (__builtin_add_overflow(base, offset, &target) || target < 0 ||
               static_cast<unsigned long>(target) > stream->buf_size) {
        errno = EINVAL;
        return -1;
    }
    stream->pos = static_cast<unsigned long>(target);
    stream->eof = 0;
    stream->unget = -1;
    stream->wide_unget = 0;
    return 0;
}

static int descriptor_seek(FILE *stream, long offset, int whence)
{
    if (stream->last_op == 'w' && stream_flush_buffer(stream) != 0)
        return -1;
    // Relative to the logical position: the read-ahead not yet handed out
    // lies beyond it.  A correction past the range of an offset is a target
    // before the start, which the kernel would refuse the same way.
    if (whence == SEEK_CUR && stream->last_op == 'r' &&
        __builtin_sub_overflow(offset, static_cast<long>(stream->fill - stream->pos), &offset)) {
        errno = EINVAL;
        stream->error = 1;
        return -1;
    }
    if (lseek(stream->fd, offset, whence) < 0) {
        stream->error = 1;
        return -1;
    }
    stream->eof = 0;
    stream_forget_buffered(stream);
    return 0;
}

// Pending output of a stream in append mode lands at the end of the file,
// wherever the descriptor's offset stands.
static long end_of_file(int fd)
{
    struct stat st;
    if (fstat(fd, &st) < 0)
        return -1;
    return st.st_size;
}

// The descriptor's offset corrected by what the buffer holds and by a
// pushed-back byte.  False when the descriptor cannot report its offset.
static bool logical_position(FILE *stream, long &position)
{
    bool appending = (stream->flags & STREAM_APPEND) != 0 && stream->last_op == 'w';
    long offset = appending ? end_of_file(stream->fd) : lseek(stream->fd, 0, SEEK_CUR);
    if (offset < 0) {
        stream->error = 1;
        return false;
    }
    if (stream->last_op == 'r')
        offset = offset - static_cast<long>(stream->fill) + static_cast<long>(stream->pos);
    else if (stream->last_op == 'w')
        offset += static_cast<long>(stream->pos);
    if (stream->unget >= 0)
        offset -= 1;
    position = offset;
    return true;
}

int stream_seek(FILE *stream, long offset, int whence)
{
    if (stream == nullptr) {
        errno = EINVAL;
        return -1;
    }
    if (is_memory_stream(stream))
        return memory_seek(stream, offset, whence);
    return descriptor_seek(stream, offset, whence);
}

long stream_tell(FILE *stream)
{
    if (stream == nullptr) {
        errno = EINVAL;
        return -1;
    }
    if (stream->fd < 0)
        return memory_position(stream);
    long position;
    if (!logical_position(stream, position))
        return -1;
    return position;
}

}  // namespace libc

using namespace libc;

[[gnu::weak]] int fseek(FILE *stream, long offset, int whence) { return stream_seek(stream, offset, whence); }

[[gnu::weak]] int fseeko(FILE *stream, off_t offset, int whence) { return fseek(stream, offset, whence); }

[[gnu::weak]] long ftell(FILE *stream) { return stream_tell(stream); }

[[gnu::weak]] off_t ftello(FILE *stream) { return ftell(stream); }

[[gnu::weak]] int fgetpos(FILE *stream, fpos_t *position)
{
    if (stream == nullptr || position == nullptr) {
        errno = EINVAL;
        return -1;
    }
    if (stream->fd < 0) {
        *position = static_cast<fpos_t>(memory_position(stream));
        return 0;
    }
    long logical;
    if (!logical_position(stream, logical) || logical < 0)
        return -1;
    *position = logical;
    return 0;
}

[[gnu::weak]] int fsetpos(FILE *stream, const fpos_t *position)
{
    if (position == nullptr) {
        errno = EINVAL;
        return -1;
    }
    return fseek(stream, *position, SEEK_SET);
}

[[gnu::weak]] void rewind(FILE *stream)
{
    if (stream == nullptr)
        return;
    fseek(stream, 0, SEEK_SET);
    stream->error = 0;
}

[[gnu::weak]] int fpurge(FILE *stream)
{
    if (stream == nullptr) {
        errno = EINVAL;
        return -1;
    }
    stream_forget_buffered(stream);
    return 0;
}

[[gnu::weak]] int feof(FILE *stream) { return stream == nullptr ? 0 : stream->eof; }

[[gnu::weak]] int ferror(FILE *stream) { return stream == nullptr ? 0 : stream->error; }

[[gnu::weak]] void clearerr(FILE *stream)
{
    if (stream == nullptr)
        return;
    stream->eof = 0;
    stream->error = 0;
}

[[gnu::weak]] int fileno(FILE *stream) { return stream == nullptr ? -1 : stream->fd; }
