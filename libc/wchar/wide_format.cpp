// The wide printf forms' work, for either engine (see wide_format.h).
#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <wchar.h>

#include "libc/locale/multibyte.h"
#include "libc/wchar/state.h"
#include "libc/wchar/wide_format.h"

namespace libc {
namespace {

constexpr size_t CHUNK_BYTES = 256;

// A chunk sink and what its flush needs; the sink comes first, so the
// flush finds the rest from the sink it is given.
struct wide_sink {
    format_sink sink;
    bool utf8;
    size_t characters;  // made so far
    // To a stream:
    FILE *stream;
    // To a buffer:
    wchar_t *out;
    size_t room;        // characters out may take, the null not counted
    mbstate_t state;
    bool invalid;
};

void flush_to_stream(format_sink *sink)
{
    auto *w = reinterpret_cast<wide_sink *>(sink);
    for (size_t i = 0; i < sink->len; ++i)
        if (!w->utf8 || (static_cast<unsigned char>(sink->buf[i]) & 0xC0) != 0x80)
            ++w->characters;
    if (sink->len != 0 && !sink->stopped && fwrite(sink->buf, 1, sink->len, w->stream) != sink->len)
        sink->stopped = 1;
    sink->len = 0;
}

void flush_to_buffer(format_sink *sink)
{
    auto *w = reinterpret_cast<wide_sink *>(sink);
    for (size_t i = 0; i < sink->len && !w->invalid; ++i) {
        uint32_t c;
        size_t r = decode_with_state(&c, sink->buf + i, 1, &w->state, w->utf8);
        if (r == DECODE_INCOMPLETE)
            continue;
        if (r == DECODE_INVALID) {
            w->invalid = true;
            break;
        }
        if (w->characters < w->room)
            w->out[w->characters] = static_cast<wchar_t>(c);
        ++w->characters;
    }
    sink->len = 0;
}

wide_sink new_wide_sink(char *chunk, void (*flush)(format_sink *))
{
    wide_sink w = {};
    w.sink.kind = SINK_CHUNK;
    w.sink.buf = chunk;
    w.sink.size = CHUNK_BYTES;
    w.sink.flush = flush;
    w.utf8 = current_locale_is_utf8();
    return w;
}

}  // namespace

char *narrow_format(const wchar_t *format, char *local)
{
    const wchar_t *src = format;
    size_t length = wide_to_multibyte(nullptr, &src, SIZE_MAX, 0);
    if (length == DECODE_INVALID)
        return nullptr;
    char *out = length < LOCAL_FORMAT_BYTES ? local : static_cast<char *>(malloc(length + 1));
    if (out == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    src = format;
    wide_to_multibyte(out, &src, SIZE_MAX, length + 1);
    return out;
}

int wide_format_to_stream(byte_engine engine, FILE *stream, const wchar_t *format, va_list ap)
{
    if (stream == nullptr || fwide(stream, 1) <= 0) {
        errno = EINVAL;
        return -1;
    }
    char local[LOCAL_FORMAT_BYTES];
    char *narrow = narrow_format(format, local);
    if (narrow == nullptr)
        return -1;
    char chunk[CHUNK_BYTES];
    wide_sink w = new_wide_sink(chunk, flush_to_stream);
    w.stream = stream;
    int bytes = engine(&w.sink, narrow, ap);
    w.sink.flush(&w.sink);
    if (bytes < 0 || w.sink.stopped)
        return -1;
    return static_cast<int>(w.characters);
}

int wide_format_to_buffer(byte_engine engine, wchar_t *s, size_t n, const wchar_t *format, va_list ap)
{
    char local[LOCAL_FORMAT_BYTES];
    char *narrow = narrow_format(format, local);
    if (narrow == nullptr)
        return -1;
    char chunk[CHUNK_BYTES];
    wide_sink w = new_wide_sink(chunk, flush_to_buffer);
    w.out = s;
    w.room = n > 0 ? n - 1 : 0;
    int bytes = engine(&w.sink, narrow, ap);
    w.sink.flush(&w.sink);
    if (n > 0)
        s[w.characters < w.room ? w.characters : w.room] = L'\0';
    if (bytes < 0)
        return -1;
    if (w.invalid || !mbsinit(&w.state)) {
        errno = EILSEQ;
        return -1;
    }
    if (w.characters >= n || w.characters > INT_MAX)
        return -1;
    return static_cast<int>(w.characters);
}

}  // namespace libc
