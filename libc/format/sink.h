// Output sinks: where the characters of one formatting call go.
#ifndef LIBC_FORMAT_SINK_H
#define LIBC_FORMAT_SINK_H

#include <stddef.h>
#include <stdio.h>

namespace libc {

enum : int {
    SINK_FD = 0,      // one write() of one byte per character
    SINK_BUFFER = 1,  // a caller's buffer with a capacity
    SINK_STREAM = 2,  // a FILE, through stream_putc; any other kind acts as this
    SINK_CHUNK = 3,   // a caller's buffer that the caller's flush empties when full
};

// One per call, in the caller's frame, zeroed before the kind's fields are set.
struct format_sink {
    int kind;
    int fd;        // SINK_FD; negative: every write fails
    char *buf;     // SINK_BUFFER; null: count only
    size_t size;   // capacity of buf, terminator included
    size_t len;    // characters offered to buf, stored or not
    FILE *stream;  // SINK_STREAM; SINK_FD: the stream a failed write marks, or null
    int count;     // characters produced; -1 once the count passed INT_MAX
    size_t held;   // SINK_STREAM: this call's bytes pending in the stream's buffer
    int stopped;   // SINK_STREAM: a put failed; the rest is only counted
    // SINK_CHUNK: delivers buf[0 .. len) and sets len to 0; it may set
    // stopped to say the delivery failed.
    void (*flush)(format_sink *sink);
};

// Delivers one character and counts it, whether or not it arrived.  A
// descriptor sink writing for a stream sets that stream's error indicator
// when a write fails, so the loss shows in ferror.  A stream sink stops at
// the first character the stream refuses and takes back what it still
// holds of the call, so the stream never shows a part of the output with a
// hole in it and a retried call duplicates nothing.
void sink_putc(format_sink *sink, char c);

// Delivers n copies of c with the same effect as n calls of sink_putc; a
// buffer sink stores what fits and counts the rest in one step.
void sink_repeat(format_sink *sink, char c, size_t n);

// Delivers the n bytes at s with the same effect as n calls of sink_putc.
void sink_write(format_sink *sink, const char *s, size_t n);

// The sink of the sprintf and snprintf forms.
inline format_sink buffer_sink(char *buf, size_t size)
{
    format_sink sink = {};
    sink.kind = SINK_BUFFER;
    sink.buf = buf;
    sink.size = size;
    return sink;
}

// The NUL behind a buffer sink's text, or in the last byte when the text
// was cut.  The sink's untruncated length is used rather than the count,
// which has no room past INT_MAX.
inline void sink_terminate(const format_sink &sink, char *str, size_t size)
{
    if (str == nullptr || size == 0)
        return;
    str[sink.len < size ? sink.len : size - 1] = '\0';
}

}  // namespace libc

#endif
