// The iso layer's wide printf forms: C's engine over the wide format.
#include <stdarg.h>
#include <stdio.h>
#include <wchar.h>

#include "libc/format/iso/engine.h"
#include "libc/wchar/wide_format.h"

extern "C" {

[[gnu::weak]] int vfwprintf(FILE *stream, const wchar_t *format, va_list ap)
{
    return libc::wide_format_to_stream(libc::iso_format_engine, libc::wide_layout::c_rules, stream, format, ap);
}

[[gnu::weak]] int vswprintf(wchar_t *s, size_t n, const wchar_t *format, va_list ap)
{
    return libc::wide_format_to_buffer(libc::iso_format_engine, libc::wide_layout::c_rules, s, n, format, ap);
}

}  // extern "C"
