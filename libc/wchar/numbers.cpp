// Wide text to numbers by the same scans as the byte forms: wcstol and
// its kin follow strtol's rules, wcstod and its kin strtod's, with the
// same correct rounding and range errors.  The floating forms also skip
// the locale's other white space (iswspace) ahead of the number.
#include <inttypes.h>
#include <wchar.h>

#include "libc/locale/multibyte.h"
#include "libc/stdlib/convert.h"
#include "libc/stdlib/strtod.h"
#include "libc/wctype/properties.h"

namespace libc {
namespace {

// Reads the number after any white space with convert; the end is nptr
// itself when nothing converts.
template <typename T>
T floating(const wchar_t *nptr, wchar_t **endptr, T (*convert)(const wchar_t *, wchar_t **))
{
    const bool utf8 = current_locale_is_utf8();
    const wchar_t *p = nptr;
    while (has_class(static_cast<uint32_t>(*p), CLASS_SPACE, utf8))
        ++p;
    wchar_t *end = nullptr;
    T value = convert(p, &end);
    if (endptr != nullptr)
        *endptr = end == p ? const_cast<wchar_t *>(nptr) : end;
    return value;
}

}  // namespace
}  // namespace libc

extern "C" {

[[gnu::weak]] unsigned long wcstoul(const wchar_t *nptr, wchar_t **endptr, int base)
{
    return libc::text_to_unsigned(nptr, endptr, base);
}

[[gnu::weak]] long wcstol(const wchar_t *nptr, wchar_t **endptr, int base)
{
    return static_cast<long>(libc::text_to_unsigned(nptr, endptr, base));
}

[[gnu::weak]] long long wcstoll(const wchar_t *nptr, wchar_t **endptr, int base) { return wcstol(nptr, endptr, base); }

[[gnu::weak]] unsigned long long wcstoull(const wchar_t *nptr, wchar_t **endptr, int base)
{
    return wcstoul(nptr, endptr, base);
}

[[gnu::weak]] intmax_t wcstoimax(const wchar_t *nptr, wchar_t **endptr, int base) { return wcstol(nptr, endptr, base); }

[[gnu::weak]] uintmax_t wcstoumax(const wchar_t *nptr, wchar_t **endptr, int base)
{
    return wcstoul(nptr, endptr, base);
}

[[gnu::weak]] float wcstof(const wchar_t *nptr, wchar_t **endptr)
{
    return libc::floating(nptr, endptr, libc::text_to_float<wchar_t>);
}

[[gnu::weak]] double wcstod(const wchar_t *nptr, wchar_t **endptr)
{
    return libc::floating(nptr, endptr, libc::text_to_double<wchar_t>);
}

[[gnu::weak]] long double wcstold(const wchar_t *nptr, wchar_t **endptr)
{
    return libc::floating(nptr, endptr, libc::text_to_long_double<wchar_t>);
}

}  // extern "C"
