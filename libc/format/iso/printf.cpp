// The printf family under C's rules: the same destinations as the
// library's own forms, formatted by the ISO engine.  Output for a stream
// or a descriptor is gathered in a chunk on the stack and handed over a
// chunk at a time (fwrite for a stream, so the stream's buffering decides
// when the bytes reach its descriptor; write for dprintf), and a failed
// delivery makes the call return -1.
#include <errno.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>

#include "libc/format/format.h"
#include "libc/format/iso/engine.h"
#include "libc/format/sink.h"

using namespace libc;

namespace {

constexpr size_t CHUNK_SIZE = 512;

void flush_to_stream(format_sink *sink)
{
    if (sink->len != 0 && !sink->stopped &&
        fwrite(sink->buf, 1, sink->len, sink->stream) != sink->len)
        sink->stopped = 1;
    sink->len = 0;
}

void flush_to_descriptor(format_sink *sink)
{
    size_t done = 0;
    while (done < sink->len && !sink->stopped) {
        ssize_t n = write(sink->fd, sink->buf + done, sink->len - done);
        if (n <= 0)
            sink->stopped = 1;
        else
            done += static_cast<size_t>(n);
    }
    sink->len = 0;
}

format_sink chunk_sink(char *chunk, void (*flush)(format_sink *))
{
    format_sink sink = {};
    sink.kind = SINK_CHUNK;
    sink.buf = chunk;
    sink.size = CHUNK_SIZE;
    sink.flush = flush;
    return sink;
}

// The engine's result, or -1 when part of the output was not delivered.
int run_chunked(format_sink &sink, const char *format, va_list ap)
{
    int count = iso_format_engine(&sink, format, ap);
    sink.flush(&sink);
    if (sink.stopped)
        return -1;
    return count;
}

}  // namespace

[[gnu::weak]] int vfprintf(FILE *stream, const char *format, va_list ap)
{
    if (stream == nullptr) {
        errno = EINVAL;
        return -1;
    }
    char chunk[CHUNK_SIZE];
    format_sink sink = chunk_sink(chunk, flush_to_stream);
    sink.stream = stream;
    return run_chunked(sink, format, ap);
}

[[gnu::weak]] int fprintf(FILE *stream, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int count = vfprintf(stream, format, ap);
    va_end(ap);
    return count;
}

[[gnu::weak]] int vprintf(const char *format, va_list ap)
{
    return vfprintf(stdout, format, ap);
}

[[gnu::weak]] int printf(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int count = vfprintf(stdout, format, ap);
    va_end(ap);
    return count;
}

[[gnu::weak]] int vdprintf(int fd, const char *format, va_list ap)
{
    char chunk[CHUNK_SIZE];
    format_sink sink = chunk_sink(chunk, flush_to_descriptor);
    sink.fd = fd;
    return run_chunked(sink, format, ap);
}

[[gnu::weak]] int dprintf(int fd, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int count = vdprintf(fd, format, ap);
    va_end(ap);
    return count;
}

[[gnu::weak]] int vsnprintf(char *str, size_t size, const char *format, va_list ap)
{
    format_sink sink = buffer_sink(str, size);
    int count = iso_format_engine(&sink, format, ap);
    sink_terminate(sink, str, size);
    return count;
}

[[gnu::weak]] int snprintf(char *str, size_t size, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int count = vsnprintf(str, size, format, ap);
    va_end(ap);
    return count;
}

[[gnu::weak]] int vsprintf(char *str, const char *format, va_list ap)
{
    return vsnprintf(str, SIZE_MAX, format, ap);
}

[[gnu::weak]] int sprintf(char *str, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int count = vsnprintf(str, SIZE_MAX, format, ap);
    va_end(ap);
    return count;
}

[[gnu::weak]] int vasprintf(char **strp, const char *format, va_list ap)
{
    return format_allocated(iso_format_engine, strp, format, ap);
}

[[gnu::weak]] int asprintf(char **strp, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int count = vasprintf(strp, format, ap);
    va_end(ap);
    return count;
}
