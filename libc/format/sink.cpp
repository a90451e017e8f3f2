#include "libc/format/sink.h"

#include <limits.h>
#include <unistd.h>

#include "libc/stdio/stream.h"

namespace libc {

// The count is an int; output longer than INT_MAX characters has no
// count, which is reported as -1 from then on.
static void count_one(format_sink *sink)
{
    if (sink->count < 0)
        return;
    sink->count = sink->count == INT_MAX ? -1 : sink->count + 1;
}

static void count_many(format_sink *sink, size_t n)
{
    if (sink->count < 0)
        return;
    size_t room = static_cast<size_t>(INT_MAX - sink->count);
    sink->count = n > room ? -1 : sink->count + static_cast<int>(n);
}

// A chunk sink's buffer, emptied whenever it is full.
static void chunk_write(format_sink *sink, const char *s, char c, size_t n)
{
    while (n != 0) {
        if (sink->len == sink->size)
            sink->flush(sink);
        size_t room = sink->size - sink->len;
        size_t part = n < room ? n : room;
        char *out = sink->buf + sink->len;
        if (s != nullptr) {
            for (size_t i = 0; i < part; ++i)
                out[i] = s[i];
            s += part;
        } else {
            for (size_t i = 0; i < part; ++i)
                out[i] = c;
        }
        sink->len += part;
        n -= part;
    }
}

void sink_putc(format_sink *sink, char c)
{
    if (sink->kind == SINK_CHUNK) {
        if (sink->len == sink->size)
            sink->flush(sink);
        sink->buf[sink->len++] = c;
    } else if (sink->kind == SINK_FD) {
        if (write(sink->fd, &c, 1) != 1 && sink->stream != nullptr)
            sink->stream->error = 1;
    } else if (sink->kind == SINK_BUFFER) {
        if (sink->buf == nullptr) {
            count_one(sink);
            return;
        }
        if (sink->size != 0 && sink->len + 1 < sink->size)
            sink->buf[sink->len] = c;
        sink->len += 1;
    } else if (!sink->stopped) {
        if (stream_put(sink->stream, static_cast<unsigned char>(c), sink->held) < 0) {
            stream_take_back(sink->stream, sink->held);
            sink->stopped = 1;
        }
    }
    count_one(sink);
}

void sink_repeat(format_sink *sink, char c, size_t n)
{
    if (sink->kind == SINK_CHUNK) {
        chunk_write(sink, nullptr, c, n);
        count_many(sink, n);
        return;
    }
    if (sink->kind != SINK_BUFFER) {
        for (size_t i = 0; i < n; ++i)
            sink_putc(sink, c);
        return;
    }
    if (sink->buf != nullptr) {
        // Stored while len + 1 < size, as sink_putc does one at a time.
        size_t stored = 0;
        if (sink->size != 0 && sink->len + 1 < sink->size) {
            size_t room = sink->size - 1 - sink->len;
            stored = n < room ? n : room;
        }
        for (size_t i = 0; i < stored; ++i)
            sink->buf[sink->len + i] = c;
        sink->len += n;
    }
    count_many(sink, n);
}

void sink_write(format_sink *sink, const char *s, size_t n)
{
    if (sink->kind == SINK_CHUNK) {
        chunk_write(sink, s, 0, n);
        count_many(sink, n);
        return;
    }
    if (sink->kind != SINK_BUFFER) {
        for (size_t i = 0; i < n; ++i)
            sink_putc(sink, s[i]);
        return;
    }
    if (sink->buf != nullptr) {
        if (sink->size != 0 && sink->len + 1 < sink->size) {
            size_t room = sink->size - 1 - sink->len;
            size_t stored = n < room ? n : room;
            for (size_t i = 0; i < stored; ++i)
                sink->buf[sink->len + i] = s[i];
        }
        sink->len += n;
    }
    count_many(sink, n);
}

}  // namespace libc
