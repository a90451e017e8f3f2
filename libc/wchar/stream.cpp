// Wide characters on streams: each one read or written as its multibyte
// form in the current locale, through the byte functions.
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <wchar.h>

#include "libc/locale/multibyte.h"
#include "libc/stdio/stream.h"
#include "libc/wchar/state.h"

namespace libc {
namespace {

// Gives an unoriented stream wide orientation; false, with errno EINVAL,
// for a byte-oriented one.
bool oriented_wide(FILE *stream)
{
    if (stream->orientation == 0)
        stream->orientation = 1;
    if (stream->orientation > 0)
        return true;
    errno = EINVAL;
    return false;
}

// Reads the bytes of one character; WEOF at the end, after a read error
// or, with *invalid set and errno EILSEQ, when they form none.  A byte
// that cannot continue the character begun is given back to the stream
// when it could begin one.
wint_t read_wide(FILE *stream, bool *invalid)
{
    if (!oriented_wide(stream))
        return WEOF;
    if (stream->wide_unget != 0) {
        wint_t c = stream->wide_unget - 1;
        stream->wide_unget = 0;
        return c;
    }
    if (stream_is_wide_memory(stream)) {
        wchar_t c;
        return fread(&c, sizeof c, 1, stream) == 1 ? static_cast<wint_t>(c) : WEOF;
    }
    const bool utf8 = current_locale_is_utf8();
    mbstate_t state = {0, 0};
    for (;;) {
        int b = fgetc(stream);
        if (b == EOF) {
            if (!mbsinit(&state)) {
                errno = EILSEQ;
                *invalid = true;
            }
            return WEOF;
        }
        char byte = static_cast<char>(b);
        bool begun = !mbsinit(&state);
        uint32_t c;
        size_t r = decode_with_state(&c, &byte, 1, &state, utf8);
        if (r == DECODE_INCOMPLETE)
            continue;
        if (r == DECODE_INVALID) {
            *invalid = true;
            if (begun && utf8_sequence_length(static_cast<unsigned char>(b)) != 0)
                ungetc(b, stream);
            return WEOF;
        }
        return c;
    }
}

}  // namespace
}  // namespace libc

extern "C" {

[[gnu::weak]] int fwide(FILE *stream, int mode)
{
    if (stream->orientation == 0 && mode != 0)
        stream->orientation = mode > 0 ? 1 : -1;
    return stream->orientation;
}

[[gnu::weak]] wint_t fgetwc(FILE *stream)
{
    bool invalid = false;
    return libc::read_wide(stream, &invalid);
}

[[gnu::weak]] wint_t getwc(FILE *stream) { return fgetwc(stream); }

[[gnu::weak]] wint_t getwchar(void) { return fgetwc(stdin); }

// The character's bytes go as one element of fwrite, all or none; a wide
// memory stream takes the wchar_t itself.
[[gnu::weak]] wint_t fputwc(wchar_t c, FILE *stream)
{
    if (!libc::oriented_wide(stream))
        return WEOF;
    if (libc::stream_is_wide_memory(stream))
        return fwrite(&c, sizeof c, 1, stream) == 1 ? static_cast<wint_t>(c) : WEOF;
    char bytes[4];
    int n = libc::encode_character(static_cast<uint32_t>(c), bytes, libc::current_locale_is_utf8());
    if (n == 0) {
        errno = EILSEQ;
        return WEOF;
    }
    if (fwrite(bytes, static_cast<size_t>(n), 1, stream) != 1)
        return WEOF;
    return static_cast<wint_t>(c);
}

[[gnu::weak]] wint_t putwc(wchar_t c, FILE *stream) { return fputwc(c, stream); }

[[gnu::weak]] wint_t putwchar(wchar_t c) { return fputwc(c, stdout); }

[[gnu::weak]] wchar_t *fgetws(wchar_t *s, int n, FILE *stream)
{
    if (n <= 0) {
        errno = EINVAL;
        return nullptr;
    }
    int i = 0;
    while (i < n - 1) {
        bool invalid = false;
        wint_t c = libc::read_wide(stream, &invalid);
        if (c == WEOF) {
            if (i == 0 || ferror(stream) || invalid)
                return nullptr;
            break;
        }
        s[i++] = static_cast<wchar_t>(c);
        if (c == L'\n')
            break;
    }
    s[i] = L'\0';
    return s;
}

[[gnu::weak]] int fputws(const wchar_t *s, FILE *stream)
{
    for (; *s != L'\0'; ++s)
        if (fputwc(*s, stream) == WEOF)
            return -1;
    return 0;
}

// One character of push-back, kept apart from the stream's pushed-back byte.
[[gnu::weak]] wint_t ungetwc(wint_t c, FILE *stream)
{
    if (c == WEOF || !libc::oriented_wide(stream) || stream->wide_unget != 0)
        return WEOF;
    stream->wide_unget = c + 1;
    stream->eof = 0;
    return c;
}

}  // extern "C"
