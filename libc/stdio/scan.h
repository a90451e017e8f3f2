// The scanf engine and the input it reads: a string or a stream, taken a
// byte at a time, with one byte, or one character of a set, given back.
#ifndef LIBC_STDIO_SCAN_H
#define LIBC_STDIO_SCAN_H

#include <stdarg.h>
#include <stdio.h>

namespace libc {

struct scan_source {
    const unsigned char *text;  // a string's next byte; null for a stream
    FILE *stream;
    long consumed;              // bytes taken so far, for %n
    bool at_end;                // end of input or a read error was met
    bool from_buffer;           // the last byte taken is still in the stream's buffer
    // The wide scanf forms over UTF-8 text: consumed counts characters
    // (bytes that do not continue one).
    bool count_characters;
    // The multibyte form of a wide character pushed back on the stream
    // (ungetwc), read before the stream's own bytes.
    unsigned char pending[4];
    unsigned char pending_length;
    unsigned char pending_taken;
    bool from_pending;  // the last byte taken came from pending
};

inline scan_source scan_string_source(const char *text)
{
    return {reinterpret_cast<const unsigned char *>(text), nullptr, 0, false, false, false, {}, 0, 0, false};
}

inline scan_source scan_stream_source(FILE *stream)
{
    return {nullptr, stream, 0, false, false, false, {}, 0, 0, false};
}

// Runs format over the source: the number of assignments made, or EOF
// when the input failed before the first conversion completed.
int scan_engine(scan_source &source, const char *format, va_list ap);

}  // namespace libc

#endif
