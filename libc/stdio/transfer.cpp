// Moving bytes through streams: the put-character and get-character cores
// and the character, line and block functions built on them.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/stdio/stream.h"

namespace libc {

typedef char byte_block __attribute__((vector_size(16)));
typedef char byte_block_any __attribute__((vector_size(16), may_alias, aligned(1)));

// The first byte equal to b among the n bytes at p, or null; it reads
// those n bytes and no others, 16 at a time.
static const unsigned char *find_byte(const unsigned char *p, size_t n, unsigned char b)
{
    const char c = static_cast<char>(b);
    const byte_block wanted = {c, c, c, c, c, c, c, c, c, c, c, c, c, c, c, c};
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        byte_block block = *reinterpret_cast<const byte_block_any *>(p + i);
        int mask = __builtin_ia32_pmovmskb128(reinterpret_cast<byte_block>(block == wanted));
        if (mask != 0)
            return p + i + __builtin_ctz(static_cast<unsigned>(mask));
    }
    for (; i < n; ++i)
        if (p[i] == b)
            return p + i;
    return nullptr;
}

static const unsigned char *find_newline(const unsigned char *p, size_t n)
{
    return find_byte(p, n, '\n');
}

// A fixed memory stream in append mode writes at the end of its data.
static void memory_write_position(FILE *stream)
{
    if (stream->flags & STREAM_MEM_APPEND)
        stream->pos = stream->fill;
}

// Stores a byte at pos in a memory stream whose buffer has room for it.
static int memory_put(FILE *stream, unsigned char b)
{
    stream->buf[stream->pos] = b;
    stream->pos += 1;
    if (stream->fill < stream->pos)
        stream->fill = stream->pos;
    stream->last_op = 'w';
    return b;
}

// A flush that fails may still have taken a prefix of the pending bytes;
// whatever of the call's bytes remains is the tail of what is pending.
static int flush_keeping_count(FILE *stream, size_t &held)
{
    int result = stream_flush_buffer(stream);
    if (held > stream->pos)
        held = stream->pos;
    return result;
}

void step_back_over_pushed_byte(FILE *stream)
{
    if (stream->unget < 0 || stream->fd < 0 || stream_is_memory(stream))
        return;
    int saved_errno = errno;
    if (lseek(stream->fd, -1, SEEK_CUR) < 0) {
        errno = saved_errno;
        return;
    }
    stream->unget = -1;
}

// Readies the buffer to store written bytes: what a read left in it is
// dropped, the descriptor moving back to the position the program stands
// at, so the bytes land where ftell said (a descriptor that cannot seek
// just loses the read-ahead); and a full buffer is flushed.  False when
// that flush fails.
static inline bool ready_to_store(FILE *stream, size_t &held)
{
    if (stream->flags & STREAM_UNSETTLED)
        stream_settle(stream);
    if (stream->last_op == 'r' && !stream_drop_read_ahead(stream)) {
        stream->pos = 0;
        stream->fill = 0;
    } else if (stream->last_op == 0) {
        step_back_over_pushed_byte(stream);
    }
    return !(stream->pos >= stream->buf_size && flush_keeping_count(stream, held) != 0);
}

// Flushes after storing bytes ending in last where the buffering mode
// asks for it.  False when that flush fails with bytes still pending: the
// last byte is then taken back.
static inline bool flush_if_due(FILE *stream, unsigned char last, size_t &held)
{
    bool flush_now = false;
    if (stream->buf_mode == _IOLBF)
        flush_now = last == '\n';
    else if (stream->buf_mode == _IOFBF)
        flush_now = stream->pos >= stream->buf_size;
    else if (stream->buf_mode == _IONBF)
        flush_now = true;
    if (flush_now && flush_keeping_count(stream, held) != 0 && held > 0) {
        // The byte is reported as not put, so it must never be written:
        // it is the last one pending.
        stream->pos -= 1;
        held -= 1;
        return false;
    }
    return true;
}

static int buffered_put(FILE *stream, unsigned char b, size_t &held)
{
    if (!ready_to_store(stream, held))
        return -1;
    stream->buf[stream->pos] = b;
    stream->pos += 1;
    stream->last_op = 'w';
    held += 1;
    if (!flush_if_due(stream, b, held))
        return -1;
    return b;
}

int stream_put(FILE *stream, int c, size_t &held)
{
    if (stream == nullptr) {
        errno = EINVAL;
        return -1;
    }
    unsigned char b = static_cast<unsigned char>(c);
    if (!(stream->flags & STREAM_WRITE)) {
        errno = EBADF;
        stream->error = 1;
        return -1;
    }
    if (stream->flags & STREAM_MEM_GROW) {
        if (memstream_make_room(stream) != 0)
            return -1;
        return memory_put(stream, b);
    }
    if (stream->flags & STREAM_MEM_WRITE) {
        memory_write_position(stream);
        if (stream->pos >= stream->buf_size) {
            stream->error = 1;
            return -1;
        }
        return memory_put(stream, b);
    }
    if (stream->buf == nullptr) {
        step_back_over_pushed_byte(stream);
        if (write(stream->fd, &b, 1) != 1) {
            stream->error = 1;
            return -1;
        }
        return b;
    }
    return buffered_put(stream, b, held);
}

int stream_putc(FILE *stream, int c)
{
    // The common case first: a descriptor stream that is writing through
    // its buffer and stores this byte without a flush, as buffered_put
    // would.
    if (stream != nullptr && stream->last_op == 'w' && stream->buf != nullptr && !stream_is_memory(stream) &&
        stream->pos + 1 < stream->buf_size) {
        unsigned char b = static_cast<unsigned char>(c);
        if (stream->buf_mode == _IOFBF || (stream->buf_mode == _IOLBF && b != '\n')) {
            stream->buf[stream->pos++] = b;
            return b;
        }
    }
    size_t held = 0;
    return stream_put(stream, c, held);
}

void stream_take_back(FILE *stream, size_t &held)
{
    stream->pos -= held;
    held = 0;
}

// How many of the next at most n bytes buffered_put stores before it must
// flush: up to the end of the buffer, up to and including a newline under
// line buffering, one byte without buffering.
static size_t buffered_run(const FILE *stream, const unsigned char *bytes, size_t n)
{
    size_t room = stream->buf_size - stream->pos;
    size_t run = n < room ? n : room;
    if (stream->buf_mode == _IONBF)
        return 1;
    if (stream->buf_mode == _IOLBF) {
        const unsigned char *newline = find_newline(bytes, run);
        if (newline != nullptr)
            run = static_cast<size_t>(newline - bytes) + 1;
    }
    return run;
}

// buffered_put for a run of bytes, storing them with one copy wherever
// the byte-at-a-time path would store them without a flush in between:
// the flushes, their writes and the bytes kept after a failure are the
// same.  Returns the number of bytes put.
static size_t buffered_put_run(FILE *stream, const unsigned char *bytes, size_t n, size_t &held)
{
    size_t put = 0;
    while (put < n) {
        if (!ready_to_store(stream, held))
            return put;
        size_t direct;
        if (stream->pos == 0 && stream_put_direct(stream, bytes + put, n - put, direct))
            return put + direct;
        size_t run = buffered_run(stream, bytes + put, n - put);
        memcpy(stream->buf + stream->pos, bytes + put, run);
        stream->pos += run;
        stream->last_op = 'w';
        held += run;
        put += run;
        if (!flush_if_due(stream, bytes[put - 1], held))
            return put - 1;
    }
    return put;
}

// A run of bytes into a memory stream, growing a growable one as the
// byte-at-a-time path would: by the same steps, so memory runs out at the
// same byte.  Returns the number of bytes put.
static size_t memory_put_run(FILE *stream, const unsigned char *bytes, size_t n)
{
    size_t put = 0;
    while (put < n) {
        if (stream->flags & STREAM_MEM_GROW) {
            if (memstream_make_room(stream) != 0)
                return put;
        } else {
            memory_write_position(stream);
            if (stream->pos >= stream->buf_size) {
                stream->error = 1;
                return put;
            }
        }
        size_t room = stream->buf_size - stream->pos;
        size_t run = n - put < room ? n - put : room;
        memcpy(stream->buf + stream->pos, bytes + put, run);
        stream->pos += run;
        if (stream->fill < stream->pos)
            stream->fill = stream->pos;
        stream->last_op = 'w';
        put += run;
    }
    return put;
}

// stream_put for each of n bytes in turn, stopping at the first failure;
// memory streams and buffered descriptor streams take runs of bytes in
// one copy.  Returns the number of bytes put.
static size_t stream_put_bytes(FILE *stream, const unsigned char *bytes, size_t n, size_t &held)
{
    if (n == 0)
        return 0;
    if (stream != nullptr && (stream->flags & STREAM_WRITE)) {
        if (stream->flags & STREAM_MEM_WRITABLE)
            return memory_put_run(stream, bytes, n);
        if (stream->buf != nullptr)
            return buffered_put_run(stream, bytes, n, held);
    }
    size_t put = 0;
    while (put < n && stream_put(stream, bytes[put], held) >= 0)
        ++put;
    return put;
}

// A failed read sets the error indicator, an empty one the end-of-file
// indicator; true when bytes arrived.
static bool read_arrived(FILE *stream, ssize_t got)
{
    if (got < 0) {
        stream->error = 1;
        return false;
    }
    if (got == 0) {
        stream->eof = 1;
        return false;
    }
    return true;
}

static int buffered_get(FILE *stream)
{
    if (stream->pos < stream->fill)
        return stream->buf[stream->pos++];
    if (!(stream->flags & STREAM_READ)) {
        errno = EBADF;
        return -1;
    }
    // A failed flush has set the error indicator; the refill goes ahead.
    if (stream->last_op == 'w')
        fflush(stream);
    if (stream->flags & STREAM_UNSETTLED)
        stream_settle(stream);
    stream_before_refill(stream);
    ssize_t got = read(stream->fd, stream->buf, stream->buf_size);
    if (!read_arrived(stream, got))
        return -1;
    stream->fill = static_cast<size_t>(got);
    stream->pos = 1;
    stream->last_op = 'r';
    return stream->buf[0];
}

// stream_getc past its common case, kept apart so that the common case
// stays small enough to be taken inline.
[[gnu::noinline]] static int stream_getc_rest(FILE *stream)
{
    if (stream == nullptr) {
        errno = EINVAL;
        return -1;
    }
    if (stream->unget >= 0) {
        int b = stream->unget;
        stream->unget = -1;
        return b;
    }
    if (stream->fd < 0) {
        if (stream->flags & STREAM_MEM_GROW)
            memstream_uncover(stream);
        if (stream->buf != nullptr && stream->pos < stream->fill)
            return stream->buf[stream->pos++];
        stream->eof = 1;
        return -1;
    }
    if (stream->buf == nullptr) {
        unsigned char b;
        stream_before_refill(stream);
        ssize_t got = read(stream->fd, &b, 1);
        if (!read_arrived(stream, got))
            return -1;
        return b;
    }
    return buffered_get(stream);
}

int stream_getc(FILE *stream)
{
    // The common case first: read-ahead of a descriptor stream.
    if (stream != nullptr && stream->unget < 0 && stream->fd >= 0 && stream->pos < stream->fill)
        return stream->buf[stream->pos++];
    return stream_getc_rest(stream);
}

// The bytes stream_getc would hand out next from memory, without a read:
// the rest of a memory stream's data or of a descriptor stream's
// read-ahead, none while a byte is pushed back.  Taking k of them is
// advancing pos by k.
static size_t ready_bytes(FILE *stream)
{
    if (stream->unget >= 0 || stream->buf == nullptr)
        return 0;
    if (stream->fd < 0 && (stream->flags & STREAM_MEM_GROW))
        memstream_uncover(stream);
    return stream->pos < stream->fill ? stream->fill - stream->pos : 0;
}

// Takes the ready bytes, at most limit of them, into out in one copy,
// ending behind the first byte equal to delim; a delim outside 0..255
// ends nothing.  Returns how many it took; found tells whether delim was
// the last of them.
static size_t take_ready_run(FILE *stream, size_t ready, unsigned char *out, size_t limit, int delim,
                             bool &found)
{
    const unsigned char *from = stream->buf + stream->pos;
    size_t run = limit < ready ? limit : ready;
    const unsigned char *end = nullptr;
    if (delim >= 0 && delim <= 255)
        end = find_byte(from, run, static_cast<unsigned char>(delim));
    found = end != nullptr;
    if (found)
        run = static_cast<size_t>(end - from) + 1;
    memcpy(out, from, run);
    stream->pos += run;
    return run;
}

constexpr int NO_DELIMITER = -1;

// stream_getc until n bytes are stored in out, -1 comes, or a byte equal
// to delim (NO_DELIMITER for none) is stored; runs of ready bytes go in
// one copy, and without a delimiter the rest may go straight from the
// descriptor.  Returns the number of bytes stored.
static size_t stream_get_bytes(FILE *stream, unsigned char *out, size_t n, int delim)
{
    size_t stored = 0;
    while (stored < n) {
        size_t ready = ready_bytes(stream);
        if (ready > 0) {
            bool found;
            stored += take_ready_run(stream, ready, out + stored, n - stored, delim, found);
            if (found)
                break;
            continue;
        }
        size_t direct;
        if (delim == NO_DELIMITER && stream->unget < 0 &&
            stream_get_direct(stream, out + stored, n - stored, direct))
            return stored + direct;
        int c = stream_getc(stream);
        if (c < 0)
            break;
        out[stored++] = static_cast<unsigned char>(c);
        if (c == delim)
            break;
    }
    return stored;
}

// fputs and fwrite hand a stream without a buffer their whole argument in
// one write.
static bool takes_direct_path(const FILE *stream)
{
    return stream->buf == nullptr && stream->fd >= 0 && !stream_is_memory(stream);
}

// One write of n bytes on fd made for stream; true when all of them went.
// Anything less is a failed write and sets the stream's error indicator:
// nothing retries the rest.
static bool write_all_for(FILE *stream, int fd, const void *bytes, size_t n)
{
    if (write(fd, bytes, n) == static_cast<ssize_t>(n))
        return true;
    stream->error = 1;
    return false;
}

// The bytes of s, then a newline when asked, through the core.  All or
// nothing: on a failure the bytes still pending are taken back.
static int put_string(FILE *stream, const char *s, bool newline)
{
    size_t held = 0;
    size_t length = strlen(s);
    if (stream_put_bytes(stream, reinterpret_cast<const unsigned char *>(s), length, held) < length) {
        stream_take_back(stream, held);
        return -1;
    }
    int count = static_cast<int>(length);
    if (newline) {
        if (stream_put(stream, '\n', held) < 0) {
            stream_take_back(stream, held);
            return -1;
        }
        ++count;
    }
    return count;
}

// A byte count that does not fit in size_t cannot be transferred.
static bool byte_count(FILE *stream, size_t size, size_t nmemb, size_t &count)
{
    if (!__builtin_mul_overflow(size, nmemb, &count))
        return true;
    stream->error = 1;
    errno = EOVERFLOW;
    return false;
}

}  // namespace libc

using namespace libc;

[[gnu::weak]] int fputc(int c, FILE *stream) { return stream_putc(stream, c); }
[[gnu::weak]] int putc(int c, FILE *stream) { return stream_putc(stream, c); }
[[gnu::weak]] int putc_unlocked(int c, FILE *stream) { return stream_putc(stream, c); }
[[gnu::weak]] int putchar_unlocked(int c) { return stream_putc(stdout, c); }

[[gnu::weak]] int fgetc(FILE *stream) { return stream_getc(stream); }
[[gnu::weak]] int getc(FILE *stream) { return stream_getc(stream); }
[[gnu::weak]] int getc_unlocked(FILE *stream) { return stream_getc(stream); }
[[gnu::weak]] int getchar(void) { return stream_getc(stdin); }
[[gnu::weak]] int getchar_unlocked(void) { return stream_getc(stdin); }

[[gnu::weak]] int ungetc(int c, FILE *stream)
{
    if (stream == nullptr || c == EOF || stream->unget >= 0)
        return -1;
    stream->eof = 0;
    stream->unget = static_cast<unsigned char>(c);
    return stream->unget;
}

[[gnu::weak]] int fputs(const char *s, FILE *stream)
{
    if (s == nullptr || stream == nullptr) {
        errno = EINVAL;
        return -1;
    }
    if (takes_direct_path(stream)) {
        step_back_over_pushed_byte(stream);
        size_t length = strlen(s);
        if (!write_all_for(stream, stream->fd, s, length))
            return -1;
        return static_cast<int>(length);
    }
    return put_string(stream, s, false);
}

[[gnu::weak]] size_t fwrite(const void *ptr, size_t size, size_t nmemb, FILE *stream)
{
    if (ptr == nullptr || stream == nullptr || size == 0 || nmemb == 0)
        return 0;
    size_t count;
    if (!byte_count(stream, size, nmemb, count))
        return 0;
    if (takes_direct_path(stream)) {
        step_back_over_pushed_byte(stream);
        ssize_t written = write(stream->fd, ptr, count);
        if (written < 0) {
            stream->error = 1;
            return 0;
        }
        if (static_cast<size_t>(written) < count)
            stream->error = 1;
        return static_cast<size_t>(written) / size;
    }
    const unsigned char *bytes = static_cast<const unsigned char *>(ptr);
    size_t held = 0;
    size_t put = stream_put_bytes(stream, bytes, count, held);
    if (put < count) {
        // Only whole elements count as written: the pending bytes of a
        // partial one go back too.
        size_t partial = put % size;
        held = partial < held ? partial : held;
        stream_take_back(stream, held);
    }
    return put / size;
}

[[gnu::weak]] char *fgets(char *s, int n, FILE *stream)
{
    if (n <= 0 || stream == nullptr || s == nullptr)
        return nullptr;
    size_t stored = stream_get_bytes(stream, reinterpret_cast<unsigned char *>(s), size_t(n) - 1, '\n');
    if (stored == 0 && n > 1)
        return nullptr;
    s[stored] = '\0';
    return s;
}

[[gnu::weak]] size_t fread(void *ptr, size_t size, size_t nmemb, FILE *stream)
{
    if (ptr == nullptr || stream == nullptr || size == 0 || nmemb == 0)
        return 0;
    size_t count;
    if (!byte_count(stream, size, nmemb, count))
        return 0;
    size_t stored = stream_get_bytes(stream, static_cast<unsigned char *>(ptr), count, NO_DELIMITER);
    return stored / size;
}

[[gnu::weak]] ssize_t getdelim(char **lineptr, size_t *n, int delim, FILE *stream)
{
    if (lineptr == nullptr || n == nullptr || stream == nullptr) {
        errno = EINVAL;
        return -1;
    }
    if (*lineptr == nullptr || *n == 0) {
        char *block = static_cast<char *>(malloc(128));
        if (block == nullptr) {
            errno = ENOMEM;
            return -1;
        }
        *lineptr = block;
        *n = 128;
    }
    size_t i = 0;
    for (;;) {
        // Ready bytes that fit before the buffer must grow go in one copy;
        // the byte that needs the growth takes the path below.
        size_t ready = ready_bytes(stream);
        size_t room = *n - 1 - i;
        if (ready > 0 && room > 0) {
            bool found;
            i += take_ready_run(stream, ready, reinterpret_cast<unsigned char *>(*lineptr) + i, room, delim, found);
            if (found)
                break;
            continue;
        }
        int c = stream_getc(stream);
        if (c < 0) {
            if (i == 0)
                return -1;
            break;
        }
        if (i + 1 >= *n) {
            char *grown = static_cast<char *>(realloc(*lineptr, 2 * *n));
            if (grown == nullptr) {
                errno = ENOMEM;
                return -1;
            }
            *lineptr = grown;
            *n *= 2;
        }
        (*lineptr)[i] = static_cast<char>(c);
        ++i;
        if (c == delim)
            break;
    }
    (*lineptr)[i] = '\0';
    return static_cast<ssize_t>(i);
}

[[gnu::weak]] ssize_t getline(char **lineptr, size_t *n, FILE *stream) { return getdelim(lineptr, n, '\n', stream); }

// putchar and puts take stdout's buffer once the program has given it one;
// until then each is a write of its own on descriptor 1.
[[gnu::weak]] int putchar(int c)
{
    if (stream_has_output_buffer(stdout))
        return stream_putc(stdout, c);
    unsigned char b = static_cast<unsigned char>(c);
    if (!write_all_for(stdout, 1, &b, 1))
        return -1;
    return b;
}

[[gnu::weak]] int puts(const char *s)
{
    if (s == nullptr) {
        errno = EINVAL;
        return -1;
    }
    if (stream_has_output_buffer(stdout))
        return put_string(stdout, s, true);
    size_t length = strlen(s);
    if (!write_all_for(stdout, 1, s, length))
        return -1;
    if (!write_all_for(stdout, 1, "\n", 1))
        return -1;
    return static_cast<int>(length + 1);
}

[[gnu::weak]] void flockfile(FILE *) {}
[[gnu::weak]] void funlockfile(FILE *) {}
[[gnu::weak]] int ftrylockfile(FILE *) { return 0; }
