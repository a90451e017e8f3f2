// The scanf family: each entry point makes a source of its string or
// stream and runs the scan engine.
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>

#include "libc/stdio/scan.h"

using namespace libc;

extern "C" {

[[gnu::weak]] int vsscanf(const char *str, const char *format, va_list ap)
{
    if (str == nullptr || format == nullptr) {
        errno = EINVAL;
        return EOF;
    }
    scan_source source = scan_string_source(str);
    return scan_engine(source, format, ap);
}

[[gnu::weak]] int sscanf(const char *str, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int result = vsscanf(str, format, ap);
    va_end(ap);
    return result;
}

[[gnu::weak]] int vfscanf(FILE *stream, const char *format, va_list ap)
{
    if (stream == nullptr || format == nullptr) {
        errno = EINVAL;
        return EOF;
    }
    scan_source source = scan_stream_source(stream);
    return scan_engine(source, format, ap);
}

[[gnu::weak]] int fscanf(FILE *stream, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int result = vfscanf(stream, format, ap);
    va_end(ap);
    return result;
}

[[gnu::weak]] int vscanf(const char *format, va_list ap) { return vfscanf(stdin, format, ap); }

[[gnu::weak]] int scanf(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int result = vfscanf(stdin, format, ap);
    va_end(ap);
    return result;
}

}  // extern "C"
