// wcsftime over strftime: the format's own characters are copied as they
// are, and each conversion is handed to strftime on its own and its text
// decoded in the current locale.
#include <stdint.h>
#include <time.h>
#include <wchar.h>

#include "libc/locale/multibyte.h"
#include "libc/wchar/state.h"

namespace libc {
namespace {

// A conversion's text: strftime's longest without a width is well under
// 64 bytes; a width adds at most its own value.
constexpr size_t CONVERSION_TEXT_MAX = 4096;
constexpr size_t WIDTH_MAX = CONVERSION_TEXT_MAX - 64;

struct wide_output {
    wchar_t *s;
    size_t max;  // characters, the null included
    size_t len;
};

bool put_wide(wide_output &out, wchar_t c)
{
    if (out.len + 1 >= out.max)
        return false;
    out.s[out.len++] = c;
    return true;
}

bool is_ascii(wchar_t c) { return c > 0 && c < 0x80; }

// The conversion after a '%' at *format, as strftime reads it: flags
// '0' and '+', a width, an E or O modifier, a letter.  It goes to strftime
// when it is all ASCII; a non-ASCII letter, or the end, makes it an
// unknown conversion, copied as it stands.  False when it does not fit
// (or its width is beyond WIDTH_MAX, or its text cannot be decoded).
bool convert_one(wide_output &out, const wchar_t *&format, const struct tm *tm)
{
    // A leading space makes strftime's result non-zero whenever it fits.
    char spec[32] = " %";
    size_t used = 2;
    const wchar_t *p = format;
    size_t width = 0;
    for (; *p == L'0' || *p == L'+'; ++p)
        if (used < sizeof spec - 4)
            spec[used++] = static_cast<char>(*p);
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        if (width <= WIDTH_MAX)
            width = width * 10 + static_cast<size_t>(*p - L'0');
        if (used < sizeof spec - 4)
            spec[used++] = static_cast<char>(*p);
    }
    if (*p == L'E' || *p == L'O')
        spec[used++] = static_cast<char>(*p++);
    if (!is_ascii(*p) || used >= sizeof spec - 3) {
        // Unknown: '%' and what was read, the letter included.
        const wchar_t *end = *p != L'\0' ? p + 1 : p;
        if (!put_wide(out, L'%'))
            return false;
        for (const wchar_t *q = format; q < end; ++q)
            if (!put_wide(out, *q))
                return false;
        format = end;
        return true;
    }
    spec[used++] = static_cast<char>(*p++);
    spec[used] = '\0';
    format = p;
    if (width > WIDTH_MAX)
        return false;

    char text[CONVERSION_TEXT_MAX];
    size_t n = strftime(text, sizeof text, spec, tm);
    if (n == 0)
        return false;
    const char *bytes = text + 1;
    wchar_t *dst = out.s + out.len;
    mbstate_t state = {0, 0};
    size_t room = out.max - out.len - 1;
    size_t got = multibyte_to_wide(dst, &bytes, n - 1, room, &state);
    if (got == DECODE_INVALID || bytes != text + n)
        return false;
    out.len += got;
    return true;
}

}  // namespace
}  // namespace libc

// As strftime: the characters written, not counting the null, or 0 when
// they do not fit (the text is then null-terminated where it stopped).
extern "C" [[gnu::weak]] size_t wcsftime(wchar_t *s, size_t maxsize, const wchar_t *format,
                                         const struct tm *tm)
{
    if (maxsize == 0)
        return 0;
    libc::wide_output out = {s, maxsize, 0};
    bool fits = true;
    while (*format != L'\0' && fits) {
        if (*format != L'%')
            fits = libc::put_wide(out, *format++);
        else
            fits = libc::convert_one(out, ++format, tm);
    }
    s[out.len] = L'\0';
    return fits ? out.len : 0;
}
