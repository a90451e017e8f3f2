// Stream records: the three standard streams, the list of streams the
// library made, mode strings, and creating, flushing and closing streams.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/stdio/stream.h"

namespace libc {

// The standard records start unbuffered with no buffer, so nothing needs
// setting up before main.
constinit FILE stdin_record = {0, STREAM_READ, 0, 0, nullptr, 0, 0, 0, _IONBF, 0, -1, 0, nullptr, nullptr, 0, 0};
constinit FILE stdout_record = {1, STREAM_WRITE, 0, 0, nullptr, 0, 0, 0, _IONBF, 0, -1, 0, nullptr, nullptr, 0, 0};
constinit FILE stderr_record = {2, STREAM_WRITE, 0, 0, nullptr, 0, 0, 0, _IONBF, 0, -1, 0, nullptr, nullptr, 0, 0};

constinit FILE *stream_list = nullptr;

constexpr mode_t STREAM_CREATE_MODE = 0644;

int stream_parse_mode(const char *mode, int *plus, int *excl, int *cloexec)
{
    *plus = 0;
    *excl = 0;
    *cloexec = 0;
    if (mode == nullptr)
        return -1;
    int flags;
    switch (mode[0]) {
    case 'r': flags = O_RDONLY; break;
    case 'w': flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case 'a': flags = O_WRONLY | O_CREAT | O_APPEND; break;
    default: return -1;  // also the empty string
    }
    for (const char *m = mode + 1; *m != '\0'; ++m) {
        if (*m == '+')
            *plus = 1;
        else if (*m == 'x')
            *excl = 1;
        else if (*m == 'e')
            *cloexec = 1;
    }
    if (*plus)
        flags = (flags & ~O_ACCMODE) | O_RDWR;
    if (*excl)
        flags |= O_EXCL;
    if (*cloexec)
        flags |= O_CLOEXEC;
    return flags;
}

unsigned stream_access_bits(const char *mode, int plus)
{
    unsigned bits = 0;
    if (mode[0] == 'r')
        bits = STREAM_READ;
    else if (mode[0] == 'w')
        bits = STREAM_WRITE;
    else if (mode[0] == 'a')
        bits = STREAM_WRITE | STREAM_APPEND;
    if (plus)
        bits |= STREAM_READ | STREAM_WRITE;
    return bits;
}

FILE *stream_new_record(int fd, unsigned flags)
{
    FILE *stream = static_cast<FILE *>(malloc(sizeof(FILE)));
    if (stream == nullptr)
        return nullptr;
    memset(stream, 0, sizeof(FILE));
    stream->unget = -1;
    stream->buf_mode = _IOFBF;
    stream->fd = fd;
    stream->flags = flags;
    return stream;
}

void stream_push(FILE *stream)
{
    stream->next = stream_list;
    stream_list = stream;
    stream->flags |= STREAM_LISTED;
}

// After a short write the bytes the kernel took are dropped and the rest
// moves to the front of the buffer, so a later flush sends each byte once.
int stream_flush_buffer(FILE *stream)
{
    if (stream->buf == nullptr || stream->pos == 0 || stream->fd < 0)
        return 0;
    ssize_t written = write(stream->fd, stream->buf, stream->pos);
    if (written == static_cast<ssize_t>(stream->pos)) {
        stream->pos = 0;
        return 0;
    }
    stream->error = 1;
    if (written > 0) {
        size_t taken = static_cast<size_t>(written);
        if (taken > stream->pos)
            taken = stream->pos;
        memmove(stream->buf, stream->buf + taken, stream->pos - taken);
        stream->pos -= taken;
    }
    return -1;
}

// Grows a growable memory stream's buffer to at least needed bytes.
static int stream_grow_to(FILE *stream, size_t needed)
{
    if (stream->buf_size >= needed)
        return 0;
    size_t capacity = stream->buf_size == 0 ? 64 : stream->buf_size * 2;
    while (capacity < needed)
        capacity *= 2;
    void *grown = realloc(stream->buf, capacity);
    if (grown == nullptr) {
        stream->error = 1;
        errno = ENOMEM;
        return -1;
    }
    stream->buf = static_cast<unsigned char *>(grown);
    stream->buf_size = capacity;
    return 0;
}

int stream_grow(FILE *stream) { return stream_grow_to(stream, stream->pos + 1); }

// Gives a descriptor stream its buffer and lists it.  On failure the
// record is released and the descriptor left to the caller.
static FILE *stream_open_on(int fd, unsigned flags)
{
    FILE *stream = stream_new_record(fd, flags);
    if (stream == nullptr)
        return nullptr;
    size_t size;
    stream_pick_buffering(fd, size, stream->buf_mode);
    stream->buf = static_cast<unsigned char *>(malloc(size));
    if (stream->buf == nullptr) {
        free(stream);
        return nullptr;
    }
    stream->buf_size = size;
    stream->buf_owned = 1;
    stream_push(stream);
    return stream;
}

// Puts a descriptor into append mode unless it is in it already; changed
// receives its status flags from before, or -1 when they stay.  False when
// fcntl fails (errno from fcntl).
static bool put_in_append_mode(int fd, int &changed)
{
    changed = -1;
    int status = fcntl(fd, F_GETFL);
    if (status < 0)
        return false;
    if (status & O_APPEND)
        return true;
    if (fcntl(fd, F_SETFL, status | O_APPEND) < 0)
        return false;
    changed = status;
    return true;
}

// Whichever records stdin, stdout and stderr point at (a layer may bring
// its own).
static bool is_standard_record(const FILE *stream)
{
    return stream == stdin || stream == stdout || stream == stderr;
}

// A standard record outlives its fclose.  It keeps no buffer and no
// pending bytes, so that nothing later (the flush at exit among them)
// writes what the final flush could not on a descriptor number the program
// may have reused.
static void drop_buffer_state(FILE *stream)
{
    stream->buf = nullptr;
    stream->buf_size = 0;
    stream->buf_owned = 0;
    stream_forget_buffered(stream);
}

static void stream_unlink(FILE *stream)
{
    for (FILE **link = &stream_list; *link != nullptr; link = &(*link)->next) {
        if (*link == stream) {
            *link = stream->next;
            break;
        }
    }
    stream->flags &= ~STREAM_LISTED;
    stream->next = nullptr;
}

void memstream_uncover(FILE *stream)
{
    memstream_out *out = stream->mem_out;
    if (out == nullptr || out->covered < 0)
        return;
    stream->buf[out->covered_at] = static_cast<unsigned char>(out->covered);
    out->covered = -1;
}

void memstream_fill_gap(FILE *stream)
{
    if (stream->pos > stream->fill)
        memset(stream->buf + stream->fill, 0, stream->pos - stream->fill);
}

// A wide memory stream's data ends with a null wide character at the end
// of the data, never at the position, so nothing is covered; the size
// published is the smaller of the data's length and the position, in wide
// characters.
static int memstream_publish_wide(FILE *stream)
{
    memstream_out *out = stream->mem_out;
    unsigned long end = stream->fill;
    if (stream_grow_to(stream, end + sizeof(wchar_t)) != 0)
        return -1;
    memset(stream->buf + end, 0, sizeof(wchar_t));
    *out->wide_bufp = reinterpret_cast<wchar_t *>(stream->buf);
    *out->sizep = (stream->pos < end ? stream->pos : end) / sizeof(wchar_t);
    return 0;
}

static int memstream_publish(FILE *stream)
{
    memstream_out *out = stream->mem_out;
    if (out == nullptr)
        return 0;
    if (stream_is_wide_memory(stream))
        return memstream_publish_wide(stream);
    if (memstream_make_room(stream) != 0)
        return -1;
    if (stream->pos < stream->fill) {
        out->covered_at = stream->pos;
        out->covered = stream->buf[stream->pos];
    }
    stream->buf[stream->pos] = 0;
    if (out->bufp != nullptr)
        *out->bufp = reinterpret_cast<char *>(stream->buf);
    if (out->sizep != nullptr)
        *out->sizep = stream->pos;
    return 0;
}

// After reading, the descriptor stands past the read-ahead; moving it back
// to the stream's position lets the next transfer, the stream's own or
// another user's of the descriptor, start where the program stands.  A
// descriptor that cannot seek keeps the read-ahead and the pushed-back byte.
bool stream_drop_read_ahead(FILE *stream)
{
    long back = static_cast<long>(stream->fill - stream->pos) + (stream->unget >= 0 ? 1 : 0);
    if (back != 0) {
        int saved_errno = errno;
        if (lseek(stream->fd, -back, SEEK_CUR) < 0) {
            errno = saved_errno;
            return false;
        }
    }
    stream_forget_buffered(stream);
    return true;
}

int stream_flush_all()
{
    int result = 0;
    for (FILE *s = stream_list; s != nullptr; s = s->next) {
        if (fflush(s) != 0)
            result = -1;
    }
    if (fflush(stdout) != 0)
        result = -1;
    if (fflush(stderr) != 0)
        result = -1;
    return result;
}

}  // namespace libc

using namespace libc;

[[gnu::weak]] extern FILE *const stdin = &stdin_record;
[[gnu::weak]] extern FILE *const stdout = &stdout_record;
[[gnu::weak]] extern FILE *const stderr = &stderr_record;

[[gnu::weak]] FILE *fopen(const char *path, const char *mode)
{
    int plus, excl, cloexec;
    if (path == nullptr || mode == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    int open_flags = stream_parse_mode(mode, &plus, &excl, &cloexec);
    if (open_flags < 0) {
        errno = EINVAL;
        return nullptr;
    }
    int fd = open(path, open_flags, STREAM_CREATE_MODE);
    if (fd < 0)
        return nullptr;
    FILE *stream = stream_open_on(fd, stream_access_bits(mode, plus));
    if (stream == nullptr) {
        close(fd);
        errno = ENOMEM;
    }
    return stream;
}

[[gnu::weak]] FILE *fdopen(int fd, const char *mode)
{
    int plus, excl, cloexec;
    if (fd < 0 || mode == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    if (stream_parse_mode(mode, &plus, &excl, &cloexec) < 0) {
        errno = EINVAL;
        return nullptr;
    }
    int status_before = -1;
    if (mode[0] == 'a' && !put_in_append_mode(fd, status_before))
        return nullptr;
    FILE *stream = stream_open_on(fd, stream_access_bits(mode, plus));
    if (stream == nullptr) {
        if (status_before >= 0)
            fcntl(fd, F_SETFL, status_before);  // the caller's descriptor as it came
        errno = ENOMEM;
    }
    return stream;
}

FILE *libc::stream_reopen(const char *path, const char *mode, FILE *stream)
{
    if (stream == nullptr || mode == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    fflush(stream);
    if (stream->fd >= 0) {
        close(stream->fd);
        stream->fd = -1;
    }
    stream->flags &= STREAM_LISTED;
    stream_forget_buffered(stream);
    stream->eof = 0;
    stream->error = 0;
    stream->orientation = 0;

    int plus, excl, cloexec;
    int open_flags = stream_parse_mode(mode, &plus, &excl, &cloexec);
    if (open_flags < 0 || path == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    int fd = open(path, open_flags, STREAM_CREATE_MODE);
    if (fd < 0)
        return nullptr;
    stream->fd = fd;
    stream->flags |= stream_access_bits(mode, plus);
    return stream;
}

[[gnu::weak]] FILE *freopen(const char *path, const char *mode, FILE *stream)
{
    return stream_reopen(path, mode, stream);
}

[[gnu::weak]] int fflush(FILE *stream)
{
    if (stream == nullptr)
        return stream_flush_all();
    if (stream->flags & STREAM_MEM_GROW)
        return memstream_publish(stream);
    if (stream->last_op == 'w')
        return stream_flush_buffer(stream);
    if (stream->last_op == 'r')
        stream_drop_read_ahead(stream);
    return 0;
}

[[gnu::weak]] int fclose(FILE *stream)
{
    if (stream == nullptr) {
        errno = EINVAL;
        return -1;
    }
    // Output the final flush could not deliver is lost: that is reported,
    // with the flush's errno, and the stream is closed all the same.
    int flushed = fflush(stream);
    int flush_errno = errno;
    int result = flushed == 0 ? 0 : -1;
    if (stream->fd >= 0 && close(stream->fd) < 0)
        result = -1;
    if (flushed != 0)
        errno = flush_errno;
    if (stream->flags & STREAM_LISTED)
        stream_unlink(stream);
    if (stream->buf_owned == 1 && !(stream->flags & STREAM_MEM_GROW) && stream->buf != nullptr)
        free(stream->buf);
    if (stream->mem_out != nullptr)
        free(stream->mem_out);
    if (is_standard_record(stream))
        drop_buffer_state(stream);
    else
        free(stream);
    return result;
}

[[gnu::weak]] int fcloseall(void)
{
    int result = 0;
    FILE *stream = stream_list;
    while (stream != nullptr) {
        FILE *next = stream->next;
        if (fclose(stream) != 0)
            result = EOF;
        stream = next;
    }
    if (fflush(stdin) != 0)
        result = EOF;
    if (fflush(stdout) != 0)
        result = EOF;
    if (fflush(stderr) != 0)
        result = EOF;
    return result;
}
