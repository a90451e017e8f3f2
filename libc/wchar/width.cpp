// Column widths from the property tables: 0 for the null character and for
// marks that combine with the one before, 2 for East Asian wide and
// fullwidth characters, -1 for what is not printable, else 1.
#include <wchar.h>

#include "libc/locale/multibyte.h"
#include "libc/wctype/properties.h"

extern "C" {

[[gnu::weak]] int wcwidth(wchar_t c)
{
    return libc::properties_of(static_cast<uint32_t>(c), libc::current_locale_is_utf8()).width;
}

// The width of the first n characters, or of all before the null; -1 when
// one of them is not printable.
[[gnu::weak]] int wcswidth(const wchar_t *s, size_t n)
{
    const bool utf8 = libc::current_locale_is_utf8();
    int total = 0;
    for (size_t i = 0; i < n && s[i] != L'\0'; ++i) {
        int width = libc::properties_of(static_cast<uint32_t>(s[i]), utf8).width;
        if (width < 0)
            return -1;
        total += width;
    }
    return total;
}

}  // extern "C"
