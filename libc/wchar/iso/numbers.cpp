// The iso layer's wcstol and wcstoul: C's rules, as its strtol and strtoul
// follow them (saturation with ERANGE, EINVAL for a bad base, the end at
// nptr without digits), after the white space iswspace knows.  The other
// wide integer conversions forward to these two by their public names.
#include <wchar.h>

#include "libc/stdlib/iso/convert.h"
#include "libc/wchar/numbers.h"

extern "C" {

[[gnu::weak]] long wcstol(const wchar_t *nptr, wchar_t **endptr, int base)
{
    return libc::after_wide_space(nptr, endptr, libc::c_text_to_long<wchar_t>, base);
}

[[gnu::weak]] unsigned long wcstoul(const wchar_t *nptr, wchar_t **endptr, int base)
{
    return libc::after_wide_space(nptr, endptr, libc::c_text_to_unsigned<wchar_t>, base);
}

}  // extern "C"
