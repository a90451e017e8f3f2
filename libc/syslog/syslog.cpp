// The system log: to standard error with LOG_PERROR, dropped otherwise.
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <syslog.h>
#include <unistd.h>

#include "libc/string/errors.h"

namespace libc {

constinit const char *syslog_ident = nullptr;
constinit int syslog_options = 0;
constinit int syslog_mask = 0xff;

}  // namespace libc

using namespace libc;

namespace {

constexpr size_t MESSAGE_MAX = 1024;

// format with each %m replaced by perror's text for error (its % doubled), so the
// formatting functions, which do not know %m, can take it.
void expand_error_text(const char *format, int error, char *out, size_t size)
{
    const char *text = libc::error_text(error);
    size_t at = 0;
    for (const char *p = format; *p != '\0' && at + 2 < size; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            out[at++] = *p++;
            out[at++] = *p;
        } else if (p[0] == '%' && p[1] == 'm') {
            for (const char *t = text; *t != '\0' && at + 2 < size; ++t) {
                if (*t == '%')
                    out[at++] = '%';
                out[at++] = *t;
            }
            ++p;
        } else {
            out[at++] = *p;
        }
    }
    out[at] = '\0';
}

}  // namespace

extern "C" {

[[gnu::weak]] void openlog(const char *ident, int option, int)
{
    syslog_ident = ident;
    syslog_options = option;
}

[[gnu::weak]] void closelog(void)
{
    syslog_ident = nullptr;
    syslog_options = 0;
}

[[gnu::weak]] int setlogmask(int mask)
{
    int old = syslog_mask;
    if (mask != 0)
        syslog_mask = mask;
    return old;
}

[[gnu::weak]] void vsyslog(int priority, const char *format, va_list ap)
{
    int error = errno;
    if ((syslog_options & LOG_PERROR) == 0 || (syslog_mask & LOG_MASK(LOG_PRI(priority))) == 0)
        return;
    char expanded[MESSAGE_MAX];
    expand_error_text(format, error, expanded, sizeof expanded);
    char message[MESSAGE_MAX];
    vsnprintf(message, sizeof message, expanded, ap);
    char line[MESSAGE_MAX + 64];
    const char *ident = syslog_ident != nullptr ? syslog_ident : getprogname();
    size_t n = strlen(message);
    bool newline = n > 0 && message[n - 1] == '\n';
    int length = (syslog_options & LOG_PID)
                     ? snprintf(line, sizeof line, "%s[%d]: %s%s", ident, static_cast<int>(getpid()),
                                message, newline ? "" : "\n")
                     : snprintf(line, sizeof line, "%s: %s%s", ident, message, newline ? "" : "\n");
    if (length > 0)
        write(2, line, static_cast<size_t>(length) < sizeof line ? static_cast<size_t>(length) : sizeof line - 1);
    errno = error;
}

[[gnu::weak]] void syslog(int priority, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    vsyslog(priority, format, ap);
    va_end(ap);
}

}  // extern "C"
