// What the wide numeric conversions share: C's wcstod and wcstol skip the
// white space iswspace knows, which in C.UTF-8 is more than the byte
// scans skip, and leave the end at nptr when nothing converts.
#ifndef LIBC_WCHAR_NUMBERS_H
#define LIBC_WCHAR_NUMBERS_H

#include <stdint.h>
#include <wchar.h>

#include "libc/locale/multibyte.h"
#include "libc/wctype/properties.h"

namespace libc {

// Runs convert on the text after nptr's white space; the end it gives,
// or nptr itself when it converted nothing.
template <typename T, typename... Extra>
T after_wide_space(const wchar_t *nptr, wchar_t **endptr, T (*convert)(const wchar_t *, wchar_t **, Extra...),
                   Extra... extra)
{
    const bool utf8 = current_locale_is_utf8();
    const wchar_t *p = nptr;
    while (has_class(static_cast<uint32_t>(*p), CLASS_SPACE, utf8))
        ++p;
    wchar_t *end = nullptr;
    T value = convert(p, &end, extra...);
    if (endptr != nullptr)
        *endptr = end == p ? const_cast<wchar_t *>(nptr) : end;
    return value;
}

}  // namespace libc

#endif
