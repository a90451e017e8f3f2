// Wide text to numbers by the same scans as the byte forms: wcstol and
// its kin follow strtol's rules, wcstod and its kin strtod's, with the
// same correct rounding and range errors.  The floating forms also skip
// the locale's other white space (iswspace) ahead of the number; the
// integer forms skip only what strtol does (the iso layer's follow C).
#include <inttypes.h>
#include <wchar.h>

#include "libc/stdlib/convert.h"
#include "libc/stdlib/strtod.h"
#include "libc/wchar/numbers.h"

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
    return libc::after_wide_space(nptr, endptr, libc::text_to_float<wchar_t>);
}

[[gnu::weak]] double wcstod(const wchar_t *nptr, wchar_t **endptr)
{
    return libc::after_wide_space(nptr, endptr, libc::text_to_double<wchar_t>);
}

[[gnu::weak]] long double wcstold(const wchar_t *nptr, wchar_t **endptr)
{
    return libc::after_wide_space(nptr, endptr, libc::text_to_long_double<wchar_t>);
}

}  // extern "C"
