// <stdlib.h>'s multibyte functions over the restartable conversions.  The
// encodings have no shift states, so each call starts afresh, and an
// incomplete character is as invalid as a malformed one.
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <wchar.h>

#include "libc/locale/multibyte.h"
#include "libc/wchar/state.h"

extern "C" {

[[gnu::weak]] int mbtowc(wchar_t *pwc, const char *s, size_t n)
{
    if (s == nullptr)
        return 0;
    mbstate_t state = {0, 0};
    uint32_t c;
    size_t r = libc::decode_with_state(&c, s, n, &state, libc::current_locale_is_utf8());
    if (r == libc::DECODE_INCOMPLETE) {
        errno = EILSEQ;
        return -1;
    }
    if (r == libc::DECODE_INVALID)
        return -1;
    if (pwc != nullptr)
        *pwc = static_cast<wchar_t>(c);
    return static_cast<int>(r);
}

[[gnu::weak]] int mblen(const char *s, size_t n) { return mbtowc(nullptr, s, n); }

[[gnu::weak]] int wctomb(char *s, wchar_t wc)
{
    if (s == nullptr)
        return 0;
    int n = libc::encode_character(static_cast<uint32_t>(wc), s, libc::current_locale_is_utf8());
    if (n == 0) {
        errno = EILSEQ;
        return -1;
    }
    return n;
}

[[gnu::weak]] size_t mbstowcs(wchar_t *dst, const char *src, size_t n)
{
    mbstate_t state = {0, 0};
    return libc::multibyte_to_wide(dst, &src, SIZE_MAX, n, &state);
}

[[gnu::weak]] size_t wcstombs(char *dst, const wchar_t *src, size_t n)
{
    return libc::wide_to_multibyte(dst, &src, SIZE_MAX, n);
}

}  // extern "C"
