// The wide printf forms on the library's own format engine; the iso layer
// brings vfwprintf and vswprintf on C's, and the rest follow by their
// public names.
#include <stdarg.h>
#include <stdio.h>
#include <wchar.h>

#include "libc/format/format.h"
#include "libc/wchar/wide_format.h"

extern "C" {

[[gnu::weak]] int vfwprintf(FILE *stream, const wchar_t *format, va_list ap)
{
    return libc::wide_format_to_stream(libc::format_engine, libc::wide_layout::engine, stream, format, ap);
}

[[gnu::weak]] int vswprintf(wchar_t *s, size_t n, const wchar_t *format, va_list ap)
{
    return libc::wide_format_to_buffer(libc::format_engine, libc::wide_layout::engine, s, n, format, ap);
}

[[gnu::weak]] int vwprintf(const wchar_t *format, va_list ap) { return vfwprintf(stdout, format, ap); }

[[gnu::weak]] int fwprintf(FILE *stream, const wchar_t *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int count = vfwprintf(stream, format, ap);
    va_end(ap);
    return count;
}

[[gnu::weak]] int wprintf(const wchar_t *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int count = vfwprintf(stdout, format, ap);
    va_end(ap);
    return count;
}

[[gnu::weak]] int swprintf(wchar_t *s, size_t n, const wchar_t *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int count = vswprintf(s, n, format, ap);
    va_end(ap);
    return count;
}

}  // extern "C"
