// The printf family: each entry point fills a sink for its destination and
// runs the format engine; the buffer forms terminate the text afterwards.
#include <errno.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "libc/format/format.h"
#include "libc/format/sink.h"
#include "libc/stdio/stream.h"

using namespace libc;

namespace {

format_sink descriptor_sink(int fd)
{
    format_sink sink = {};
    sink.kind = SINK_FD;
    sink.fd = fd;
    return sink;
}

// Writes on fd made for a stream: one that fails sets the stream's error
// indicator.
format_sink stream_descriptor_sink(FILE *stream, int fd)
{
    format_sink sink = descriptor_sink(fd);
    sink.stream = stream;
    return sink;
}

format_sink stream_sink(FILE *stream)
{
    format_sink sink = {};
    sink.kind = SINK_STREAM;
    sink.stream = stream;
    return sink;
}

// A stream with a buffer takes the characters through that buffer; one
// without goes straight to its descriptor, first stepping back over a byte
// the program pushed back, as fputc does, so the text lands where ftell
// said; a memory stream has no descriptor but takes them through
// stream_putc.
format_sink sink_for_stream(FILE *stream)
{
    if (stream == nullptr)
        return descriptor_sink(-1);
    if (stream_has_output_buffer(stream))
        return stream_sink(stream);
    if (stream->fd >= 0) {
        if (stream->flags & STREAM_WRITE)
            step_back_over_pushed_byte(stream);
        return stream_descriptor_sink(stream, stream->fd);
    }
    if ((stream->flags & STREAM_MEM_WRITABLE) != 0)
        return stream_sink(stream);
    return stream_descriptor_sink(stream, stream->fd);
}

// printf and vprintf take stdout's buffer once the program has given it
// one, as fprintf(stdout, ...) does; until then every character is a write
// of its own on descriptor 1.
format_sink standard_output_sink()
{
    if (stream_has_output_buffer(stdout))
        return stream_sink(stdout);
    return stream_descriptor_sink(stdout, 1);
}

}  // namespace

int libc::vformat_to_descriptor(FILE *stream, int fd, const char *format, va_list ap)
{
    format_sink sink = stream_descriptor_sink(stream, fd);
    return format_engine(&sink, format, ap);
}

int libc::format_to_descriptor(FILE *stream, int fd, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int count = vformat_to_descriptor(stream, fd, format, ap);
    va_end(ap);
    return count;
}

[[gnu::weak]] int vprintf(const char *format, va_list ap)
{
    format_sink sink = standard_output_sink();
    return format_engine(&sink, format, ap);
}

[[gnu::weak]] int printf(const char *format, ...)
{
    format_sink sink = standard_output_sink();
    va_list ap;
    va_start(ap, format);
    int count = format_engine(&sink, format, ap);
    va_end(ap);
    return count;
}

[[gnu::weak]] int vdprintf(int fd, const char *format, va_list ap)
{
    format_sink sink = descriptor_sink(fd);
    return format_engine(&sink, format, ap);
}

[[gnu::weak]] int dprintf(int fd, const char *format, ...)
{
    format_sink sink = descriptor_sink(fd);
    va_list ap;
    va_start(ap, format);
    int count = format_engine(&sink, format, ap);
    va_end(ap);
    return count;
}

[[gnu::weak]] int vfprintf(FILE *stream, const char *format, va_list ap)
{
    format_sink sink = sink_for_stream(stream);
    return format_engine(&sink, format, ap);
}

[[gnu::weak]] int fprintf(FILE *stream, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int count = vfprintf(stream, format, ap);
    va_end(ap);
    return count;
}

[[gnu::weak]] int vsprintf(char *str, const char *format, va_list ap)
{
    format_sink sink = buffer_sink(str, SIZE_MAX);
    int count = format_engine(&sink, format, ap);
    sink_terminate(sink, str, SIZE_MAX);
    return count;
}

[[gnu::weak]] int sprintf(char *str, const char *format, ...)
{
    format_sink sink = buffer_sink(str, SIZE_MAX);
    va_list ap;
    va_start(ap, format);
    int count = format_engine(&sink, format, ap);
    va_end(ap);
    sink_terminate(sink, str, SIZE_MAX);
    return count;
}

[[gnu::weak]] int vsnprintf(char *str, size_t size, const char *format, va_list ap)
{
    format_sink sink = buffer_sink(str, size);
    int count = format_engine(&sink, format, ap);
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

// Measures first, then allocates once at the exact size.
int libc::format_allocated(int (*engine)(format_sink *, const char *, va_list), char **strp,
                           const char *format, va_list ap)
{
    if (strp == nullptr) {
        errno = EINVAL;
        return -1;
    }
    format_sink measure = buffer_sink(nullptr, 0);
    va_list copy;
    va_copy(copy, ap);
    int n = engine(&measure, format, copy);
    va_end(copy);
    if (n < 0)
        return -1;
    size_t size = static_cast<size_t>(n) + 1;
    char *block = static_cast<char *>(malloc(size));
    if (block == nullptr) {
        errno = ENOMEM;
        return -1;
    }
    vsnprintf(block, size, format, ap);
    *strp = block;
    return n;
}

[[gnu::weak]] int vasprintf(char **strp, const char *format, va_list ap)
{
    return format_allocated(format_engine, strp, format, ap);
}

[[gnu::weak]] int asprintf(char **strp, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int count = vasprintf(strp, format, ap);
    va_end(ap);
    return count;
}
