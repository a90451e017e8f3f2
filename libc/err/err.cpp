// BSD's err and warn families: one line on descriptor 2,
// "NAME: message: error text", through the format engine as dprintf
// writes it.  The error text is perror's, and as with perror a failed write
// sets stderr's error indicator.
#include <err.h>
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include "libc/format/format.h"
#include "libc/string/errors.h"

namespace libc {

namespace {

// errno is read by the caller before anything is written.
void report(const char *format, va_list ap, bool with_error, int number)
{
    // What a stderr the program gave a buffer still holds comes first.
    if (stderr->buf != nullptr)
        fflush(stderr);
    format_to_descriptor(stderr, 2, "%s: ", getprogname());
    if (format != nullptr) {
        vformat_to_descriptor(stderr, 2, format, ap);
        if (with_error)
            format_to_descriptor(stderr, 2, ": ");
    }
    if (with_error)
        format_to_descriptor(stderr, 2, "%s", error_text(number));
    format_to_descriptor(stderr, 2, "\n");
}

}  // namespace

}  // namespace libc

using namespace libc;

[[gnu::weak]] void vwarn(const char *format, va_list ap) { report(format, ap, true, errno); }

[[gnu::weak]] void vwarnx(const char *format, va_list ap) { report(format, ap, false, 0); }

[[gnu::weak]] void verr(int status, const char *format, va_list ap)
{
    report(format, ap, true, errno);
    exit(status);
}

[[gnu::weak]] void verrx(int status, const char *format, va_list ap)
{
    report(format, ap, false, 0);
    exit(status);
}

[[gnu::weak]] void warn(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    vwarn(format, ap);
    va_end(ap);
}

[[gnu::weak]] void warnx(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    vwarnx(format, ap);
    va_end(ap);
}

[[gnu::weak]] void err(int status, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    verr(status, format, ap);
}

[[gnu::weak]] void errx(int status, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    verrx(status, format, ap);
}
