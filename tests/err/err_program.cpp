// err_program CASE: one err or warn call (descriptor 2 is a copy of 1 so
// the whole output is checked at once), then "after" if it returns.
#include <err.h>
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

void handler() { printf("[atexit]\n"); }

void through_vwarn(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    vwarn(format, ap);
    va_end(ap);
}

void through_verrx(int status, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    verrx(status, format, ap);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    dup2(1, 2);
    atexit(handler);
    const char *which = argv[1];
    errno = ENOENT;
    if (strcmp(which, "warn") == 0)
        warn("open %s", "x.txt");
    else if (strcmp(which, "warn_null") == 0)
        warn(nullptr);
    else if (strcmp(which, "warnx") == 0)
        warnx("%d items, %5.2f%%", 3, 12.5);
    else if (strcmp(which, "warnx_null") == 0)
        warnx(nullptr);
    else if (strcmp(which, "vwarn") == 0)
        through_vwarn("code %x", 255);
    else if (strcmp(which, "unknown_error") == 0) {
        errno = 4000;
        warn("big");
    } else if (strcmp(which, "err") == 0)
        err(3, "cannot %s", "go");
    else if (strcmp(which, "errx") == 0)
        errx(4, "plain");
    else if (strcmp(which, "verrx") == 0)
        through_verrx(5, "v%s", "errx");
    else if (strcmp(which, "buffered_stderr") == 0) {
        static char held[64];
        setvbuf(stderr, held, _IOFBF, sizeof held);
        fprintf(stderr, "held ");
        warnx("line");
        fprintf(stderr, "later ");
    } else if (strcmp(which, "setprogname") == 0) {
        setprogname("/opt/tools/renamed");
        warnx("%s", getprogname());
    }
    printf("after\n");
    return 0;
}
