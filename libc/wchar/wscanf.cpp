// The wide scanf forms on the scanf engine: the format, and a string's
// text, as multibyte text in the current locale; a stream's bytes are
// read as they are.  %n counts characters; widths count bytes, as the
// byte forms do, but those of %lc, %ls and %l[, which count characters.
#include <errno.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include "libc/locale/multibyte.h"
#include "libc/stdio/scan.h"
#include "libc/wchar/state.h"
#include "libc/wchar/wide_format.h"

namespace libc {
namespace {

constexpr size_t LOCAL_INPUT_BYTES = 1024;

// The input text as multibyte text, up to its first character that has
// no multibyte form (where the scan then meets the end): in local when it
// fits, else in a block from the arena, never given back.
char *narrow_input(const wchar_t *text, char *local)
{
    const bool utf8 = current_locale_is_utf8();
    size_t characters = 0;
    size_t bytes = 0;
    for (; text[characters] != L'\0'; ++characters) {
        char scratch[4];
        int n = encode_character(static_cast<uint32_t>(text[characters]), scratch, utf8);
        if (n == 0)
            break;
        bytes += static_cast<size_t>(n);
    }
    char *out = bytes < LOCAL_INPUT_BYTES ? local : static_cast<char *>(malloc(bytes + 1));
    if (out == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    const wchar_t *src = text;
    wide_to_multibyte(out, &src, characters, bytes);
    out[bytes] = '\0';
    return out;
}

// A wide character pushed back by ungetwc is the first the scan reads, as
// its multibyte form (one the locale cannot encode is dropped).
void take_pushed_back_character(scan_source &source, FILE *stream)
{
    if (stream->wide_unget == 0)
        return;
    uint32_t c = stream->wide_unget - 1;
    stream->wide_unget = 0;
    char bytes[4];
    int n = encode_character(c, bytes, current_locale_is_utf8());
    for (int i = 0; i < n; ++i)
        source.pending[i] = static_cast<unsigned char>(bytes[i]);
    source.pending_length = static_cast<unsigned char>(n);
}

// A pushed-back character the scan did not take stays pushed back.
void give_back_untouched_character(const scan_source &source, FILE *stream)
{
    if (source.pending_length == 0 || source.pending_taken != 0 || stream->wide_unget != 0)
        return;
    mbstate_t state = {0, 0};
    uint32_t c;
    if (decode_with_state(&c, reinterpret_cast<const char *>(source.pending), source.pending_length, &state,
                          current_locale_is_utf8()) == source.pending_length)
        stream->wide_unget = c + 1;
}

}  // namespace
}  // namespace libc

extern "C" {

[[gnu::weak]] int vswscanf(const wchar_t *ws, const wchar_t *format, va_list ap)
{
    if (ws == nullptr || format == nullptr) {
        errno = EINVAL;
        return EOF;
    }
    char local_format[libc::LOCAL_FORMAT_BYTES];
    char *narrow = libc::narrow_format(format, local_format);
    char local_input[libc::LOCAL_INPUT_BYTES];
    char *input = narrow != nullptr ? libc::narrow_input(ws, local_input) : nullptr;
    if (input == nullptr)
        return EOF;
    libc::scan_source source = libc::scan_string_source(input);
    source.count_characters = libc::current_locale_is_utf8();
    return libc::scan_engine(source, narrow, ap);
}

[[gnu::weak]] int vfwscanf(FILE *stream, const wchar_t *format, va_list ap)
{
    if (stream == nullptr || format == nullptr || fwide(stream, 1) <= 0) {
        errno = EINVAL;
        return EOF;
    }
    char local_format[libc::LOCAL_FORMAT_BYTES];
    char *narrow = libc::narrow_format(format, local_format);
    if (narrow == nullptr)
        return EOF;
    libc::scan_source source = libc::scan_stream_source(stream);
    source.count_characters = libc::current_locale_is_utf8();
    libc::take_pushed_back_character(source, stream);
    int result = libc::scan_engine(source, narrow, ap);
    libc::give_back_untouched_character(source, stream);
    return result;
}

[[gnu::weak]] int vwscanf(const wchar_t *format, va_list ap) { return vfwscanf(stdin, format, ap); }

[[gnu::weak]] int swscanf(const wchar_t *ws, const wchar_t *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int result = vswscanf(ws, format, ap);
    va_end(ap);
    return result;
}

[[gnu::weak]] int fwscanf(FILE *stream, const wchar_t *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int result = vfwscanf(stream, format, ap);
    va_end(ap);
    return result;
}

[[gnu::weak]] int wscanf(const wchar_t *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int result = vfwscanf(stdin, format, ap);
    va_end(ap);
    return result;
}

}  // extern "C"
