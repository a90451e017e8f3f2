// Wide text to numbers by the same scans as the byte forms: wcstol and
// its kin follow strtol's rules, wcstod and its kin strtod's, with the
// same correct rounding and range errors.
#include <inttypes.h>
#include <wchar.h>

#include "libc/stdlib/convert.h"
#include "libc/stdlib/strtod.h"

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

[[gnu::weak]] float wcstof(const wchar_t *nptr, wchar_t **endptr) { return libc::text_to_float(nptr, endptr); }

[[gnu::weak]] double wcstod(const wchar_t *nptr, wchar_t **endptr) { return libc::text_to_double(nptr, endptr); }

[[gnu::weak]] long double wcstold(const wchar_t *nptr, wchar_t **endptr)
{
    return libc::text_to_long_double(nptr, endptr);
}

}  // extern "C"
